#include "tin/predicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace dtm {
namespace {

int sign(double v)
{
    return (v > 0) - (v < 0);
}

// Near-collinear points a few ulps off the line y = x: the plain double
// formula gets many of these wrong; integers scaled by 2^-53 give the truth.
TEST(Orient2d, MatchesExactIntegerArithmeticNearTheLine)
{
    const double ulp = std::ldexp(1.0, -53);
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) {
            const double ax = 0.5 + i * ulp, ay = 0.5 + j * ulp;
            const __int128 s = static_cast<__int128>(1) << 53;
            const __int128 AX = s / 2 + i, AY = s / 2 + j, B = 12 * s, C = 24 * s;
            const __int128 exact = (AX - C) * (B - C) - (AY - C) * (B - C);
            EXPECT_EQ(sign(orient2d(ax, ay, 12, 12, 24, 24)), (exact > 0) - (exact < 0))
                << i << "," << j;
        }
}

TEST(InCircle, CocircularAndNearlyCocircularIntegerPoints)
{
    // Circle through (0,0), (10,0), (0,10): centre (5,5).
    EXPECT_EQ(incircle(0, 0, 10, 0, 0, 10, 10, 10), 0); // fourth corner of the square: on it
    EXPECT_GT(incircle(0, 0, 10, 0, 0, 10, 5, 5), 0);
    EXPECT_LT(incircle(0, 0, 10, 0, 0, 10, 11, 11), 0);
    EXPECT_LT(incircle(0, 0, 0, 10, 10, 0, 5, 5), 0); // clockwise: the sign flips
    // Large offsets, where squares of coordinates lose the low bits in double.
    const double o = 7196000.0;
    EXPECT_EQ(incircle(o, o, o + 10, o, o, o + 10, o + 10, o + 10), 0);
    EXPECT_GT(incircle(o, o, o + 10, o, o, o + 10, o + 10, std::nextafter(o + 10, 0.0)), 0);
    EXPECT_LT(incircle(o, o, o + 10, o, o, o + 10, o + 10, std::nextafter(o + 10, 1e9)), 0);
    // Any rectangle of doubles is exactly cocircular; millimetre values are no
    // binary fractions, so the products are not exact and the expansions decide.
    const double x1 = 660123.457, x2 = 660123.557, y1 = 7196000.1, y2 = 7196000.3;
    EXPECT_EQ(incircle(x1, y1, x2, y1, x1, y2, x2, y2), 0);
    EXPECT_GT(incircle(x1, y1, x2, y1, x1, y2, x2, std::nextafter(y2, 0.0)), 0);
    EXPECT_LT(incircle(x1, y1, x2, y1, x1, y2, std::nextafter(x2, 1e9), y2), 0);
}

TEST(InCircle, AgreesWithIntegerArithmeticOnRandomSmallPoints)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> c(-20, 20);
    for (int k = 0; k < 20000; ++k) {
        const long long ax = c(rng), ay = c(rng), bx = c(rng), by = c(rng), cx = c(rng),
                        cy = c(rng), dx = c(rng), dy = c(rng);
        const long long adx = ax - dx, ady = ay - dy, bdx = bx - dx, bdy = by - dy, cdx = cx - dx,
                        cdy = cy - dy;
        const long long det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) +
                              (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
                              (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
        ASSERT_EQ(sign(incircle(ax, ay, bx, by, cx, cy, dx, dy)), (det > 0) - (det < 0));
    }
}

} // namespace
} // namespace dtm
