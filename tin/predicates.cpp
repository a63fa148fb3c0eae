// Error bounds after J. R. Shewchuk, "Adaptive Precision Floating-Point
// Arithmetic and Fast Robust Geometric Predicates" (1997); the exact stage is
// his expansion arithmetic without the intermediate adaptive stages, which the
// rare undecided cases of survey data do not need.
#include "tin/predicates.h"

#include <cmath>
#include <limits>
#include <vector>

namespace dtm {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon() / 2; // 2^-53
// These factors belong to the exact sequence of operations in orient2d and incircle; reordering
// those expressions would invalidate the bounds.
constexpr double kOrientBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kInCircleBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;

using Expansion = std::vector<double>; // non-overlapping, increasing magnitude

// Afterwards x + y equals a + b exactly, whichever of the two is larger, y being the rounding
// error of x. With a = 1 and b = 2^-60: x = 1, bv = 0, av = 1, so y = 2^-60. Simplifying the terms
// as algebra allows would turn y into 0.
void twoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bv = x - a;
    const double av = x - bv;
    y = (a - av) + (b - bv);
}

void twoProduct(double a, double b, double& x, double& y)
{
    x = a * b;
    // fma rounds once, after subtracting x from the full product, so y is exactly what x lost, as
    // long as nothing underflows.
    y = std::fma(a, b, -x);
}

Expansion difference(double a, double b)
{
    double x, y;
    twoSum(a, -b, x, y);
    Expansion e;
    if (y != 0)
        e.push_back(y);
    if (x != 0)
        e.push_back(x);
    return e;
}

// e + b, zero components dropped.
Expansion grow(const Expansion& e, double b)
{
    Expansion h;
    h.reserve(e.size() + 1);
    // q carries the running sum upwards while the errors fall out smallest first, which keeps h in
    // increasing magnitude.
    double q = b;
    for (double component : e) {
        double sum, err;
        twoSum(q, component, sum, err);
        if (err != 0)
            h.push_back(err);
        q = sum;
    }
    // Total cancellation leaves a single 0 rather than an empty expansion, so sign has to pass
    // over zeros.
    if (q != 0 || h.empty())
        h.push_back(q);
    return h;
}

Expansion sum(Expansion e, const Expansion& f)
{
    for (double component : f)
        e = grow(e, component);
    return e;
}

// q carries the high part from one component to the next, so the low parts come out in increasing
// magnitude. A zero factor or an empty e gives an empty expansion, the other form of zero.
Expansion scale(const Expansion& e, double b)
{
    Expansion h;
    if (e.empty() || b == 0)
        return h;
    h.reserve(2 * e.size());
    double q, low;
    twoProduct(e[0], b, q, low);
    if (low != 0)
        h.push_back(low);
    for (std::size_t i = 1; i < e.size(); ++i) {
        double product, productLow, s, sLow;
        twoProduct(e[i], b, product, productLow);
        twoSum(q, productLow, s, sLow);
        if (sLow != 0)
            h.push_back(sLow);
        twoSum(product, s, q, sLow);
        if (sLow != 0)
            h.push_back(sLow);
    }
    if (q != 0)
        h.push_back(q);
    return h;
}

Expansion product(const Expansion& e, const Expansion& f)
{
    Expansion result;
    for (double component : f)
        result = sum(std::move(result), scale(e, component));
    return result;
}

// Flipping each component keeps their order and non-overlap, so a subtraction can be done as sum
// with a negated operand.
Expansion negate(Expansion e)
{
    for (double& c : e)
        c = -c;
    return e;
}

// Components do not overlap, so the largest nonzero one outweighs the smaller ones together and
// its sign is that of the whole value. The result is that component, not plus or minus 1.
double sign(const Expansion& e)
{
    for (auto it = e.rbegin(); it != e.rend(); ++it)
        if (*it != 0)
            return *it;
    return 0;
}

// Repeats the determinant of orient2d with the coordinate differences themselves kept exact, since
// rounding them may already have lost the sign.
double orientExact(double ax, double ay, double bx, double by, double cx, double cy)
{
    const Expansion acx = difference(ax, cx), bcx = difference(bx, cx);
    const Expansion acy = difference(ay, cy), bcy = difference(by, cy);
    return sign(sum(product(acx, bcy), negate(product(acy, bcx))));
}

double incircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                     double dy)
{
    const Expansion adx = difference(ax, dx), ady = difference(ay, dy);
    const Expansion bdx = difference(bx, dx), bdy = difference(by, dy);
    const Expansion cdx = difference(cx, dx), cdy = difference(cy, dy);
    const auto lift = [](const Expansion& x, const Expansion& y) {
        return sum(product(x, x), product(y, y));
    };
    const auto cross = [](const Expansion& x1, const Expansion& y1, const Expansion& x2,
                          const Expansion& y2) {
        return sum(product(x1, y2), negate(product(y1, x2)));
    };
    Expansion det = product(lift(adx, ady), cross(bdx, bdy, cdx, cdy));
    // The corners advance cyclically, a b c to b c a to c a b, so that all three terms enter with
    // a plus sign.
    det = sum(std::move(det), product(lift(bdx, bdy), cross(cdx, cdy, adx, ady)));
    det = sum(std::move(det), product(lift(cdx, cdy), cross(adx, ady, bdx, bdy)));
    return sign(det);
}

// The determinant of incircle when each rounding step of its plain
// evaluation turns out exact; NaN when one does not.
double incircleIfExact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                       double dy)
{
    // One inexact step clears the flag for good. Whole-metre differences up to 1000 give lifts and
    // cross terms up to 2e6 and products up to 4e12, well below 2^53, so each step is exact.
    bool exact = true;
    const auto sub = [&](double a, double b) {
        double x, y;
        twoSum(a, -b, x, y);
        exact = exact && y == 0;
        return x;
    };
    const auto add = [&](double a, double b) {
        double x, y;
        twoSum(a, b, x, y);
        exact = exact && y == 0;
        return x;
    };
    const auto mul = [&](double a, double b) {
        double x, y;
        twoProduct(a, b, x, y);
        exact = exact && y == 0;
        return x;
    };
    const double adx = sub(ax, dx), bdx = sub(bx, dx), cdx = sub(cx, dx);
    const double ady = sub(ay, dy), bdy = sub(by, dy), cdy = sub(cy, dy);
    const double alift = add(mul(adx, adx), mul(ady, ady));
    const double blift = add(mul(bdx, bdx), mul(bdy, bdy));
    const double clift = add(mul(cdx, cdx), mul(cdy, cdy));
    const double a = mul(alift, sub(mul(bdx, cdy), mul(cdx, bdy)));
    const double b = mul(blift, sub(mul(cdx, ady), mul(adx, cdy)));
    const double c = mul(clift, sub(mul(adx, bdy), mul(bdx, ady)));
    const double det = add(add(a, b), c);
    return exact ? det : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

double orient2d(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double left = (ax - cx) * (by - cy);
    const double right = (ay - cy) * (bx - cx);
    const double det = left - right;
    const double bound = kOrientBound * (std::fabs(left) + std::fabs(right));
    // The strict comparison sends det = 0 to the exact stage, even when both products and so the
    // bound are 0. With left = 6 and right = 2, det = 4 stands far above a bound of about 2.7e-15.
    if (det > bound || -det > bound)
        return det;
    return orientExact(ax, ay, bx, by, cx, cy);
}

double incircle(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                double dy)
{
    const double adx = ax - dx, bdx = bx - dx, cdx = cx - dx;
    const double ady = ay - dy, bdy = by - dy, cdy = cy - dy;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double det =
        alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    // The same determinant with its products made positive: cancellation can shrink det but not
    // this sum, so the bound follows the size of the terms that were rounded.
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    const double bound = kInCircleBound * permanent;
    if (det > bound || -det > bound)
        return det;
    // Points on a grid of binary fractions (whole metres, half metres) are
    // often exactly on one circle: there every step above is often exact,
    // which error-free transformations confirm at a fraction of the cost of
    // the expansions.
    if (const double exact = incircleIfExact(ax, ay, bx, by, cx, cy, dx, dy); !std::isnan(exact))
        return exact;
    return incircleExact(ax, ay, bx, by, cx, cy, dx, dy);
}

} // namespace dtm
