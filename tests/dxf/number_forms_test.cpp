/*
 * Tables the short number form used for levels and labels: up to 15 significant digits, no
 * trailing zeros, no sign on zero. Rounding comes before the choice of form, so 9999999999999999
 * turns into 1E16. Plain digits end below 1E15, and 0.00001 is still plain while 0.000001 becomes
 * 1E-6.
 */
#include "dxf/number_forms.h"

#include <gtest/gtest.h>

namespace dtm {
namespace {

TEST(General, ShortestTextWithFifteenDigits)
{
    const struct {
        long double value;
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

} // namespace
} // namespace dtm
