/*
 * Checks that an IoError message quotes the offending text in readable form, while text() keeps it
 * unchanged.
 */
#include "base/error.h"

#include <gtest/gtest.h>

namespace dtm {
namespace {

TEST(IoError, TheQuotedTextIsShownReadably)
{
    const std::string longText(100, 'x');
    const struct {
        std::string text;
        // The quote holds at most 60 bytes before the dots: 59 x and the two-byte ç would make 61,
        // so the ç is dropped whole.
        std::string shown;
    } cases[] = {
        {"9,5", "dtm.dat, linha 5: \"9,5\" não é válido."},
        {"15\r1000\r66", "dtm.dat, linha 5: \"15\\r1000\\r66\" não é válido."},
        {std::string("a\x01\tb\x7F", 5), "dtm.dat, linha 5: \"a\\x01\\tb\\x7F\" não é válido."},
        {longText, "dtm.dat, linha 5: \"" + std::string(60, 'x') + "...\" não é válido."},
        // A cut never splits a character.
        {std::string(59, 'x') + "ção",
         "dtm.dat, linha 5: \"" + std::string(59, 'x') + "...\" não é válido."},
    };
    for (const auto& c : cases) {
        const IoError e("dtm.dat", 5, c.text, "não é válido.");
        EXPECT_EQ(e.what(), c.shown);
        EXPECT_EQ(e.text(), c.text); // the text itself stays as read
    }
}

} // namespace
} // namespace dtm
