/*
 * Compares the number formatters with exact expected texts, mostly through tables that one loop
 * walks, so that a failure shows the value concerned. The tables aim at rounding, the sign of zero
 * and the points where the notation changes. The locale test repeats some of this under a decimal
 * comma. It changes process-wide state, so it has to put the C and C++ locales back before it
 * ends.
 */
#include "base/number_forms.h"
#include "base/number_reader.h"

#include "dxf/group_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>

namespace dtm {
namespace {

TEST(General, ShortestTextWithFifteenDigits)
{
    const struct {
        long double value;
        // The table holds both sides of each switch of notation: 999999999999999 stays plain while
        // 1e15 turns to an exponent, and 0.00001 stays plain while 0.000001 becomes 1E-6. A
        // negative zero loses its sign.
        const char* text;
    } cases[] = {
        {720, "720"},
        {722.5L, "722.5"},
        {1000, "1000"},
        {0.1L, "0.1"},
        {-12.25L, "-12.25"},
        {-0.0L, "0"},
        {1.0L / 3, "0.333333333333333"},
        {2.0L / 3, "0.666666666666667"},
        {9.9999999999999999L, "10"},
        {999999999999999.0L, "999999999999999"},
        {1e15L, "1E15"},
        {9999999999999999.0L, "1E16"}, // rounding carries into the exponent form
        {123456789012345678.0L, "1.23456789012346E17"},
        {0.00001L, "0.00001"},
        {0.000001L, "1E-6"},
        {-0.0000025L, "-2.5E-6"},
        {93750000.09375L, "93750000.09375"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(General(c.value), c.text) << static_cast<double>(c.value);
}

TEST(SciReal, TwentyThreeCharactersWithFifteenDigits)
{
    const struct {
        long double value;
        // The width is fixed: a sign or blank, one digit, the point, 14 decimals, E, the
        // exponent's sign and four exponent digits, 23 in all.
        const char* text;
    } cases[] = {
        {663884.717L, " 6.63884717000000E+0005"},
        {-12.5L, "-1.25000000000000E+0001"},
        {0, " 0.00000000000000E+0000"},
        {-0.0L, " 0.00000000000000E+0000"}, // no "-0" in a drawing
        {7196453.043565546L, " 7.19645304356555E+0006"},
        {1.0L / 3, " 3.33333333333333E-0001"},
        {-2.0L / 3, "-6.66666666666667E-0001"},
        {9.9999999999999999L, " 1.00000000000000E+0001"}, // carries into the exponent
        {-999999999999999.9L, "-1.00000000000000E+0015"},
        {0.00099999999999999999L, " 1.00000000000000E-0003"},
        {1e-20L, " 1.00000000000000E-0020"},
        {1.5e300L, " 1.50000000000000E+0300"},
        {1e4000L, " 1.00000000000000E+4000"}, // extended range still fits four digits
        {3.14159265358979323846L, " 3.14159265358979E+0000"},
    };
    for (const auto& c : cases) {
        const std::string text = SciReal(c.value);
        EXPECT_EQ(text, c.text) << static_cast<double>(c.value);
        EXPECT_EQ(text.size(), 23u);
    }
}

TEST(Integer, PlainDecimal)
{
    EXPECT_EQ(Integer(0), "0");
    EXPECT_EQ(Integer(32768), "32768");
    EXPECT_EQ(Integer(-7), "-7");
    EXPECT_EQ(Integer(2147483647), "2147483647");
}

TEST(Handle, UpperCaseHexWithAtLeastFiveDigits)
{
    const struct {
        std::int64_t value;
        // Short values are padded with zeros, so 47 (2F) gives 0002F. 1048575 is the last to fit
        // five digits; 1048576 grows to six instead of being cut.
        const char* text;
    } cases[] = {
        {0, "00000"},       {47, "0002F"},       {101, "00065"},           {500001, "7A121"},
        {1048575, "FFFFF"}, {1048576, "100000"}, {2147483647, "7FFFFFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Handle(c.value), c.text) << c.value;
}

// Qt sets the C locale from the environment, so a Portuguese user runs the
// writers with "," as the decimal separator.
TEST(NumberForms, IgnoreACommaDecimalLocale)
{
    // Copied into a string, because later setlocale calls may overwrite what the returned pointer
    // refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* found = nullptr;
    // Read before the locale changes, to serve as the reference for the same token later.
    const long double longToken = *parseNumber("663884.71700000000000000000001");
    for (const char* name :
         {"pt_BR.UTF-8", "pt_BR.utf8", "pt_PT.UTF-8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8",
          "es_ES.UTF-8", "pt_BR", "de_DE", "Portuguese_Brazil.1252"}) {
        // A locale that is not installed gives null and changes nothing. One that is installed may
        // still use a point, so the separator itself is checked.
        if (std::setlocale(LC_ALL, name) &&
            std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            found = name;
            break;
        }
    }
    if (!found) {
        // The loop may have left a locale without a comma set, and GTEST_SKIP returns at once, so
        // the restore has to come first.
        std::setlocale(LC_ALL, before.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    // MinGW's C++ library knows the "C" locale only: there the C locale alone
    // has the decimal comma, which is what its formatting would follow.
    std::optional<std::locale> previousGlobal;
    try {
        previousGlobal = std::locale::global(std::locale(found));
    } catch (const std::runtime_error&) {
    }

    // These are EXPECT checks because a failed ASSERT would return here and leave the comma locale
    // set for later tests.
    EXPECT_EQ(SciReal(-12.5L), "-1.25000000000000E+0001");
    EXPECT_EQ(SciReal(663884.717L), " 6.63884717000000E+0005");
    EXPECT_EQ(General(722.5L), "722.5");
    EXPECT_EQ(General(0.000001L), "1E-6");
    EXPECT_EQ(Integer(-1234567), "-1234567");
    EXPECT_EQ(Handle(500001), "7A121");
    GroupWriter w;
    w.real(gc::kTextHeight, 2.5L);
    w.general(gc::kText, 722.5L);
    // Group codes are right-aligned to three columns, and code and value each end with CR LF.
    EXPECT_EQ(w.memory(), " 40\r\n 2.50000000000000E+0000\r\n  1\r\n722.5\r\n");
    // Reading too: tokens too long for the program's own reader go to the library's.
    EXPECT_EQ(parseNumber("663884.71700000000000000000001"), longToken);
    EXPECT_EQ(parseNumber("12.5"), 12.5L);

    if (previousGlobal)
        std::locale::global(*previousGlobal);
    // The C locale is restored last, since setting a named global C++ locale also sets the C one.
    std::setlocale(LC_ALL, before.c_str());
}

TEST(NumberForms, Fixed3)
{
    const struct {
        long double value;
        // A value that rounds to zero drops its minus sign, and 1e12 is already too large for the
        // fixed form.
        const char* text;
    } cases[] = {
        {663884.717L, "663884.717"}, {7196000, "7196000.000"}, {-0.5L, "-0.500"},
        {-0.0001L, "0.000"},         {800.0205L, "800.021"},   {1e12L, "1E12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fixed3(c.value), c.text) << static_cast<double>(c.value);
}

} // namespace
} // namespace dtm
