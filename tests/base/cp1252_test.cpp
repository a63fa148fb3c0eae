/*
 * Pins the conversion between code page 1252 and UTF-8 both ways, including all 256 byte values
 * and text without an exact counterpart.
 */
#include "base/cp1252.h"

#include <gtest/gtest.h>

namespace dtm {
namespace {

TEST(Cp1252, ConvertsThePortugueseAndSpanishLetters)
{
    EXPECT_EQ(cp1252::toUtf8("Cota \xE9 N\xCDVEL \x80"), "Cota é NÍVEL €");
    EXPECT_EQ(cp1252::fromUtf8("ÁREAS DE EXCLUSAO ção ñ €"),
              "\xC1REAS DE EXCLUSAO \xE7\xE3o \xF1 \x80");
}

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(cp1252::fromUtf8(cp1252::toUtf8(all)), all);
}

TEST(Cp1252, UnrepresentableAndMalformedText)
{
    // One question mark replaces each character, not each of its three UTF-8 bytes.
    EXPECT_EQ(cp1252::fromUtf8("日本"), "??");
    EXPECT_EQ(cp1252::fromUtf8("a\xC3"), "a\xC3"); // a cut sequence is taken as it stands
}

} // namespace
} // namespace dtm
