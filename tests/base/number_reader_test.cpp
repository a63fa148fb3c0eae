/*
 * Checks number parsing at two levels: the functions that judge a single token, and the
 * NumberReader that takes tokens from a whole file. The token functions return an empty optional
 * for bad input, while the reader throws an IoError with file, line and token. Rounding is
 * compared with the standard library over random decimals. The reader tests call its methods in
 * sequence on one object, so each expected value depends on the reads before it.
 */
#include "base/error.h"
#include "base/number_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

namespace dtm {
namespace {

TEST(ParseNumber, AcceptsTheFormsOfTheExchangeFiles)
{
    const struct {
        const char* text;
        // The coordinates are written as a quotient of two exact integers, so 660123456 / 1000
        // rounds once, to the long double nearest 660123.456.
        long double value;
    } cases[] = {
        {"12.5", 12.5L},
        {"-3", -3.0L},
        {"+7.", 7.0L},
        {".5", 0.5L},
        {"1e5", 1e5L},
        {"1.5E-3", 1.5e-3L},
        {"-0", 0.0L},
        {"000123", 123.0L},
        {"660123.456", 660123456.0L / 1000.0L},
        {"7196000.001", 7196000001.0L / 1000.0L},
    };
    for (const auto& c : cases) {
        const auto v = parseNumber(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
    }
}

TEST(ParseNumber, RefusesWhatIsNotANumber)
{
    // Blanks are refused here, although numberFromText trims them. An exponent out of range is
    // refused too, not turned into infinity.
    for (const char* text : {"", "abc", "1.2.3", "1e", "--1", "1,5", "nan", "inf", "12a.3", ".",
                             "+", " 1", "1 ", "0x10", "1e99999"})
        EXPECT_FALSE(parseNumber(text).has_value()) << '"' << text << '"';
}

// The library's reader is the oracle for correct rounding: on MinGW its
// strtold, since its from_chars reads a long double through double.
long double libraryReading(const std::string& s)
{
#if defined(__MINGW32__)
    return __mingw_strtold(s.c_str(), nullptr);
#else
    long double value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
#endif
}

TEST(ParseNumber, RoundsLikeTheLibraryReader)
{
    std::mt19937_64 rng(42);
    // Up to 24 digits exceed what 64 bits can hold, so long mantissas are covered, while the
    // exponents keep every value within range.
    std::uniform_int_distribution<int> digitCount(1, 24), digit(0, 9), exponent(-40, 40);
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        const int n = digitCount(rng);
        for (int k = 0; k < n; ++k)
            s += static_cast<char>('0' + digit(rng));
        // The point goes in before the exponent is added: 12345 becomes 12.345, and a single digit
        // 7 becomes .7.
        if (i % 3 == 0)
            s.insert(s.size() / 2, 1, '.');
        if (i % 5 == 0) {
            s += 'e';
            s += std::to_string(exponent(rng));
        }
        const long double expected = libraryReading(s);
        const auto v = parseNumber(s);
        ASSERT_TRUE(v.has_value()) << s;
        ASSERT_EQ(*v, expected) << s;
    }
}

TEST(ParseInteger, TakesThirtyTwoBitDecimals)
{
    // Both ends of the 32-bit range are taken; 2147483648, one past the upper end, is refused
    // rather than wrapped.
    EXPECT_EQ(parseInteger("42"), 42);
    EXPECT_EQ(parseInteger("-7"), -7);
    EXPECT_EQ(parseInteger("+2147483647"), 2147483647);
    EXPECT_EQ(parseInteger("-2147483648"), -2147483648L);
    for (const char* bad : {"", "-", "2147483648", "1.0", "3a", "99999999999999999999"})
        EXPECT_FALSE(parseInteger(bad).has_value()) << bad;
}

TEST(NumberReader, ReadsAStreamAcrossBlanksTabsAndLineEnds)
{
    for (const char* lineEnd : {"\r\n", "\n"}) {
        const std::string data = std::string("15 header") + lineEnd + "1000" + lineEnd + "1 2\t3" +
                                 lineEnd + "  4" + lineEnd + lineEnd + "5 6" + lineEnd;
        NumberReader r(data, "dtm.dat");
        EXPECT_EQ(r.readLine(), "15 header");
        EXPECT_EQ(r.readNumber(), 1000);
        for (int expected = 1; expected <= 6; ++expected)
            EXPECT_EQ(r.readNumber(), expected);
        EXPECT_FALSE(r.eof());        // the final line end is still unread
        // End of data is no error: eof() turns true only with the read that finds nothing, so a
        // loop that tests eof() first receives one extra 0.
        EXPECT_EQ(r.readNumber(), 0); // the empty read at the end
        EXPECT_TRUE(r.eof());
        EXPECT_EQ(r.readNumber(), 0);
    }
}

TEST(NumberReader, ErrorsNameFileLineAndToken)
{
    const std::string data = "15\r\n1000\r\n1 2 3\r\n4 5 x6\r\n";
    NumberReader r(data, "dtm.dat");
    r.readLine();
    // The six reads take 1000 and then 1 to 5, which leaves x6 on the fourth line as the next
    // token.
    for (int i = 0; i < 6; ++i)
        r.readNumber();
    try {
        r.readNumber();
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.file(), "dtm.dat");
        EXPECT_EQ(e.line(), 4);
        EXPECT_EQ(e.text(), "x6");
        EXPECT_STREQ(e.what(), "dtm.dat, linha 4: \"x6\" não é um número válido.");
    }
}

TEST(NumberReader, LineReadsSkipTheRestOfTheLine)
{
    // The empty first line is passed over to find the 3. The words after it must go with their
    // line, or the next read would fail on "trailing".
    const std::string data = "\r\n  3 trailing words\r\n1.5 x\r\n-2\r\n";
    NumberReader r(data, "dtm.obg");
    EXPECT_EQ(r.readIntegerLine(), 3);
    EXPECT_EQ(r.readNumberLine(), 1.5L);
    EXPECT_EQ(r.readNumberLine(), -2.0L);
    EXPECT_FALSE(r.seekToken());
    EXPECT_TRUE(r.eof());
}

TEST(NumberReader, TextConversionsTrimBlanksAndNameTheLine)
{
    // The reader has no data of its own here: the text and line number come with the call, and
    // only the file name comes from the reader.
    NumberReader r("", "dtm.dat");
    EXPECT_EQ(r.numberFromText("  15     ", 1), 15);
    try {
        r.numberFromText("AutoCAD 15", 1);
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.line(), 1);
        EXPECT_EQ(e.text(), "AutoCAD 15");
    }
}

} // namespace
} // namespace dtm
