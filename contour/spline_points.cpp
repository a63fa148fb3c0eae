/*
 * Turns a traced curve into the denser point list its spline is built on. SplineFormFor fixes the
 * ratio threshold and the pieces per segment; the same form then goes to LengthenedForSpline, so
 * that short curves have enough points, and with its result to SplinePoints. SplinePoints walks
 * the segments once, and nothing is kept between calls.
 */
#include "contour/spline_points.h"

#include <algorithm>
#include <cmath>

namespace dtm {
namespace {

constexpr long double kSameCoordinate = 0.001L; // drawing units: axis-parallel segments
constexpr long double kControlRatioThreshold = 0.001L;
constexpr long double kFitRatioThreshold = 0.25L;
constexpr long double kNearEnd = 0.05L; // fraction of a segment held by the extra points

long double length(const tPonto& a, const tPonto& b)
{
    return std::hypot(static_cast<long double>(b.X) - a.X, static_cast<long double>(b.Y) - a.Y);
}

// Shorter over longer, so lengths 2 and 8 give 0.25. A zero length gives 1, which avoids dividing
// by zero and makes a repeated point count as no abrupt change.
long double lengthRatio(long double a, long double b)
{
    return a != 0 && b != 0 ? std::min(a, b) / std::max(a, b) : 1;
}

} // namespace

SplineForm SplineFormFor(bool controlPoints, int smoothingDegree)
{
    SplineForm form;
    form.controlPoints = controlPoints;
    form.threshold = controlPoints ? kControlRatioThreshold : kFitRatioThreshold;
    // Clamping keeps subdivisions within 1 to 6: degree 9 becomes 6 and gives one piece, degree 2
    // gives five.
    smoothingDegree = std::clamp(smoothingDegree, kFinestSmoothing, kSmoothestSmoothing);
    form.subdivisions = kSmoothestSmoothing + 1 - smoothingDegree;
    return form;
}

std::vector<tPonto> LengthenedForSpline(const std::vector<tPonto>& curve, const SplineForm& form)
{
    std::vector<tPonto> Q = curve;
    if (form.controlPoints && (Q.size() == 2 || Q.size() == 3)) {
        Q.insert(Q.begin(), Q.front());
        Q.push_back(Q.back());
    }
    return Q;
}

std::vector<SplinePoint> SplinePoints(const std::vector<tPonto>& Q, const SplineForm& form)
{
    std::vector<SplinePoint> points;
    if (Q.empty())
        return points;
    points.reserve(Q.size() * static_cast<std::size_t>(form.subdivisions + 1));
    const std::size_t L = Q.size() - 1;
    long double px = Q[0].X, py = Q[0].Y;
    for (std::size_t i = 0; i <= L; ++i) {
        const long double x = Q[i].X, y = Q[i].Y;
        const long double dx = x - px, dy = y - py;
        const auto end = static_cast<std::int32_t>(i);
        long double ratio;
        if (i == 0) {
            ratio = 1;
        } else if (i + 1 < L) {
            // Q[i + 2] exists because i + 1 < L. Lengths 10, 2, 8 give min(0.25, 0.2) = 0.2, below
            // the fit threshold but far above the control one.
            const long double d1 = length(Q[i - 1], Q[i]);
            const long double d2 = length(Q[i], Q[i + 1]);
            const long double d3 = length(Q[i + 1], Q[i + 2]);
            ratio = std::min(lengthRatio(d2, d3), lengthRatio(d1, d2));
        } else {
            ratio = 0.9L * form.threshold; // the last two segments always get the extra points
        }
        // Both components, not either: a segment nearly parallel to an axis is
        // left as it is.
        if (form.subdivisions > 1 && std::fabs(dx) > kSameCoordinate &&
            std::fabs(dy) > kSameCoordinate) {
            const bool holdEnds = ratio < form.threshold;
            if (holdEnds)
                points.push_back({px + kNearEnd * dx, py + kNearEnd * dy, end});
            // With at most six pieces, f stays between 1/6 and 5/6, so the 5 % and 95 % points
            // remain outermost and the order along the segment holds.
            for (int k = 1; k < form.subdivisions; ++k) {
                const long double f = static_cast<long double>(k) / form.subdivisions;
                points.push_back({px + f * dx, py + f * dy, end});
            }
            if (holdEnds)
                points.push_back({px + (1 - kNearEnd) * dx, py + (1 - kNearEnd) * dy, end});
        }
        points.push_back({x, y, end});
        px = x;
        py = y;
    }
    return points;
}

} // namespace dtm
