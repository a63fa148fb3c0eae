#include "contour/spline_crossings.h"

#include "contour/spline_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace dtm {
namespace {

std::vector<SplinePoint> asSplinePoints(const std::vector<Vec2>& points)
{
    std::vector<SplinePoint> out;
    for (const Vec2& p : points)
        out.push_back({p.x, p.y, 0});
    return out;
}

TEST(SplineCurve, ControlPointKnotsAreTheDrawingsKnots)
{
    std::vector<SplinePoint> points(11);
    const CubicBSpline curve = ControlPointSpline(points);
    EXPECT_EQ(curve.knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 5, 5}));
}

TEST(SplineCurve, FitPointCurvePassesThroughItsPointsWithItsEndDirections)
{
    const std::vector<Vec2> fit = {{0, 0}, {3, 1}, {4, 4}, {8, 5}, {9, 9}, {12, 9.5}};
    const CubicBSpline curve = FitPointSpline(asSplinePoints(fit));
    ASSERT_EQ(curve.control.size(), fit.size() + 2);
    // Chord-length parameters are the knots: the curve meets each fit point at one.
    double total = 0;
    for (std::size_t i = 1; i < fit.size(); ++i)
        total += std::hypot(fit[i].x - fit[i - 1].x, fit[i].y - fit[i - 1].y);
    double run = 0;
    for (std::size_t i = 0; i < fit.size(); ++i) {
        if (i > 0)
            run += std::hypot(fit[i].x - fit[i - 1].x, fit[i].y - fit[i - 1].y);
        const double u = i + 1 == fit.size() ? 1.0 : run / total;
        std::int32_t span = 3;
        while (span + 1 < static_cast<std::int32_t>(curve.control.size()) &&
               curve.knots[static_cast<std::size_t>(span + 1)] <= u)
            ++span;
        const Vec2 p = curve.at(span, u);
        EXPECT_NEAR(p.x, fit[i].x, 1e-9) << i;
        EXPECT_NEAR(p.y, fit[i].y, 1e-9) << i;
    }
    // The first derivative at the start: (3 q1 - q2) / 2, as long as the whole chord.
    const double h = 1e-7;
    const Vec2 a = curve.at(3, 0), b = curve.at(3, h);
    const double dx = (b.x - a.x) / h, dy = (b.y - a.y) / h;
    Vec2 start, end;
    FitEndDirections(fit, start, end);
    const double scale = total / std::hypot(start.x, start.y);
    EXPECT_NEAR(dx, start.x * scale, 1e-3 * total);
    EXPECT_NEAR(dy, start.y * scale, 1e-3 * total);
}

// Every piece of every curve against every other: the brute-force oracle.
int bruteForceCrossings(const std::vector<std::vector<Vec2>>& curves)
{
    const auto orientation = [](Vec2 a, Vec2 b, Vec2 c) {
        const double v = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        return (v > 0) - (v < 0);
    };
    int found = 0;
    for (std::size_t a = 0; a < curves.size(); ++a)
        for (std::size_t b = a; b < curves.size(); ++b)
            for (std::size_t i = 0; i + 1 < curves[a].size(); ++i)
                for (std::size_t j = a == b ? i + 2 : 0; j + 1 < curves[b].size(); ++j) {
                    const Vec2 p1 = curves[a][i], p2 = curves[a][i + 1];
                    const Vec2 q1 = curves[b][j], q2 = curves[b][j + 1];
                    if (orientation(p1, p2, q1) * orientation(p1, p2, q2) < 0 &&
                        orientation(q1, q2, p1) * orientation(q1, q2, p2) < 0)
                        ++found;
                }
    return found;
}

tPontos curve(const std::vector<tPonto>& points)
{
    return tPontos{points};
}

struct Scene {
    const char* name;
    tCurveList lower, upper;                 // two neighbouring levels
    bool controlPointsCross, fitPointsCross; // with the smoothest degree
};

// Curves whose polylines keep apart while smooth curves through their points
// do not: a sharp apex over a flat top (a control-point curve cuts the corner
// down through the top), and a sharp turn over a straight neighbour (a curve
// through the points swings out below the turn).
const Scene kScenes[] = {
    {"sharp apex over a flat top",
     {curve({{0, -1}, {9, 8.5}, {11, 8.5}, {20, -1}})},
     {curve({{0, 0}, {10, 10}, {20, 0}}), curve({{100, 100}, {110, 105}, {120, 100}, {130, 107}})},
     true,
     false},
    {"sharp turn over a straight neighbour",
     {curve({{2, -0.5}, {18, -0.5}})},
     {curve({{0, 0}, {10, 0}, {10.2, 10}, {20, 10}}),
      curve({{100, 100}, {110, 105}, {120, 100}, {130, 107}})},
     false,
     true},
};

TEST(CrossingFreeSplines, CornersAreHeldUntilNothingCrosses)
{
    for (const Scene& scene : kScenes)
        for (const bool controlPoints : {true, false})
            for (int degree = kFinestSmoothing; degree <= kSmoothestSmoothing; ++degree) {
                SCOPED_TRACE(
                    std::string(scene.name) +
                    (controlPoints ? ", control points, degree " : ", fit points, degree ") +
                    std::to_string(degree));
                const std::vector<const tCurveList*> levels = {&scene.lower, &scene.upper};
                const std::vector<std::vector<bool>> drawn = {{true}, {true, true}};
                const SplineForm form = SplineFormFor(controlPoints, degree);
                std::vector<std::vector<SplineCurve>> splines;
                const CrossingFreeSplinesReport report =
                    MakeCrossingFreeSplines(levels, drawn, form, splines);

                std::vector<std::vector<Vec2>> drawnAs, designAs;
                for (std::size_t k = 0; k < levels.size(); ++k)
                    for (std::size_t i = 0; i < levels[k]->size(); ++i) {
                        const std::vector<tPonto>& traced = (*levels[k])[i].Pontos;
                        const auto flat = [&](const std::vector<SplinePoint>& points) {
                            return Flatten(controlPoints ? ControlPointSpline(points)
                                                         : FitPointSpline(points),
                                           64);
                        };
                        designAs.push_back(
                            flat(SplinePoints(LengthenedForSpline(traced, form), form)));
                        const SplineCurve& out = splines[k][i];
                        ASSERT_FALSE(out.asPolyline);
                        drawnAs.push_back(flat(out.points));
                    }
                const int before = bruteForceCrossings(designAs);
                if (degree == kSmoothestSmoothing) {
                    EXPECT_EQ(before > 0,
                              controlPoints ? scene.controlPointsCross : scene.fitPointsCross);
                }
                EXPECT_EQ(report.crossingsFound > 0, before > 0);
                EXPECT_EQ(bruteForceCrossings(drawnAs), 0);
                // A held curve gets a few points, not its polyline.
                EXPECT_LE(report.extraPoints, controlPoints ? 8 : 24);
                // The curve far away keeps exactly the points it always had.
                const auto& far = (*levels[1])[1].Pontos;
                const auto design = SplinePoints(LengthenedForSpline(far, form), form);
                ASSERT_EQ(splines[1][1].points.size(), design.size());
                for (std::size_t j = 0; j < design.size(); ++j) {
                    EXPECT_EQ(splines[1][1].points[j].X, design[j].X);
                    EXPECT_EQ(splines[1][1].points[j].Y, design[j].Y);
                }
            }
}

} // namespace
} // namespace dtm
