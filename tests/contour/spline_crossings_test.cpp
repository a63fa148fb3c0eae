#include "contour/spline_crossings.h"

#include "base/progress.h"
#include "contour/spline_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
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

// The Bézier form of each knot interval is the curve itself: Bernstein
// polynomials of its four points against de Boor's evaluation, in both kinds,
// with a held corner (three equal control points) passed through exactly.
TEST(SplineCurve, BezierPiecesAreTheCurve)
{
    std::vector<SplinePoint> points;
    for (int i = 0; i < 9; ++i)
        points.push_back({660000.0L + i * 3.5L, 7196000.0L + (i % 3) * 2.25L + i * 0.5L, i});
    std::vector<SplinePoint> held = points;
    held.insert(held.begin() + 4, 2, held[4]);
    for (const CubicBSpline& curve :
         {ControlPointSpline(points), FitPointSpline(points), ControlPointSpline(held)}) {
        std::vector<CubicPiece> pieces;
        BezierPieces(curve, pieces);
        const std::vector<std::int32_t> spans = curve.spans();
        ASSERT_EQ(pieces.size(), spans.size());
        for (std::size_t k = 0; k < spans.size(); ++k) {
            const double a = curve.knots[static_cast<std::size_t>(spans[k])];
            const double b = curve.knots[static_cast<std::size_t>(spans[k]) + 1];
            for (const double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
                const double s = 1 - t;
                const double w[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
                Vec2 bernstein;
                for (int i = 0; i < 4; ++i) {
                    bernstein.x += w[i] * pieces[k].p[i].x;
                    bernstein.y += w[i] * pieces[k].p[i].y;
                }
                const Vec2 deBoor = curve.at(spans[k], a + (b - a) * t);
                EXPECT_NEAR(bernstein.x, deBoor.x, 1e-8) << k << " " << t;
                EXPECT_NEAR(bernstein.y, deBoor.y, 1e-8) << k << " " << t;
            }
            if (k > 0) { // one joint, bit for bit
                EXPECT_EQ(pieces[k].p[0].x, pieces[k - 1].p[3].x);
                EXPECT_EQ(pieces[k].p[0].y, pieces[k - 1].p[3].y);
            }
        }
        EXPECT_EQ(pieces.front().p[0].x, curve.control.front().x);
        EXPECT_EQ(pieces.back().p[3].y, curve.control.back().y);
    }
    // The held corner is a joint of two pieces, exactly the corner.
    std::vector<CubicPiece> pieces;
    BezierPieces(ControlPointSpline(held), pieces);
    const auto corner = std::count_if(pieces.begin(), pieces.end(), [&](const CubicPiece& p) {
        return p.p[3].x == static_cast<double>(held[4].X) &&
               p.p[3].y == static_cast<double>(held[4].Y);
    });
    EXPECT_EQ(corner, 1);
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
// Given `touch`, meetings within 1e-4 of it (where curves may only touch) and
// of a closed curve's end are left out.
int bruteForceCrossings(const std::vector<std::vector<Vec2>>& curves,
                        std::optional<Vec2> touch = std::nullopt)
{
    const auto orientation = [](Vec2 a, Vec2 b, Vec2 c) {
        const double v = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        return (v > 0) - (v < 0);
    };
    const auto near = [](Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-4; };
    int found = 0;
    for (std::size_t a = 0; a < curves.size(); ++a)
        for (std::size_t b = a; b < curves.size(); ++b)
            for (std::size_t i = 0; i + 1 < curves[a].size(); ++i)
                for (std::size_t j = a == b ? i + 2 : 0; j + 1 < curves[b].size(); ++j) {
                    const Vec2 p1 = curves[a][i], p2 = curves[a][i + 1];
                    const Vec2 q1 = curves[b][j], q2 = curves[b][j + 1];
                    if (orientation(p1, p2, q1) * orientation(p1, p2, q2) >= 0 ||
                        orientation(q1, q2, p1) * orientation(q1, q2, p2) >= 0)
                        continue;
                    if (touch) {
                        const double rx = p2.x - p1.x, ry = p2.y - p1.y;
                        const double sx = q2.x - q1.x, sy = q2.y - q1.y;
                        const double t =
                            ((q1.x - p1.x) * sy - (q1.y - p1.y) * sx) / (rx * sy - ry * sx);
                        const Vec2 at{p1.x + t * rx, p1.y + t * ry};
                        if (near(at, *touch) || near(at, curves[a].front()))
                            continue;
                    }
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
                // A held curve gets a few points, not its polyline (and fit
                // curves at most one more at each end to start forwards).
                EXPECT_LE(report.extraPoints, controlPoints ? 8 : 24 + 6);
                // The curve far away keeps the points it always had, all of
                // them in their order; fit curves may get one at each end.
                const auto& far = (*levels[1])[1].Pontos;
                const auto design = SplinePoints(LengthenedForSpline(far, form), form);
                const std::vector<SplinePoint>& kept = splines[1][1].points;
                EXPECT_LE(kept.size(), design.size() + (controlPoints ? 0 : 2));
                std::size_t j = 0;
                for (std::size_t i = 0; i < kept.size() && j < design.size(); ++i)
                    if (kept[i].X == design[j].X && kept[i].Y == design[j].Y)
                        ++j;
                EXPECT_EQ(j, design.size());
            }
}

// A reader starts a fit-point curve in the direction (3 q1 - q2) / 2 of its
// first two steps: after a short step to the 5 % point and a longer one, that
// points back, and the curve would begin with a hook over its own end.
TEST(CrossingFreeSplines, FitCurvesStartForwardsAtBothEnds)
{
    const tCurveList level = {curve({{0, 0}, {10, 3}, {20, 1}, {31, 6}, {40, 2}}),
                              curve({{0, 50}, {10, 50.5}, {20, 51}, {30, 51.5}})};
    const std::vector<const tCurveList*> levels = {&level};
    const std::vector<std::vector<bool>> drawn = {{true, true}};
    for (int degree = kFinestSmoothing; degree <= kSmoothestSmoothing; ++degree) {
        SCOPED_TRACE("degree " + std::to_string(degree));
        const SplineForm form = SplineFormFor(false, degree);
        std::vector<std::vector<SplineCurve>> splines;
        MakeCrossingFreeSplines(levels, drawn, form, splines);
        for (std::size_t i = 0; i < level.size(); ++i) {
            const std::vector<tPonto>& traced = level[i].Pontos;
            const std::vector<Vec2> flat = Flatten(FitPointSpline(splines[0][i].points), 64);
            // Along the first and the last traced segment, the drawn curve
            // moves away from its end from the first piece on.
            const auto movesAway = [](Vec2 end, Vec2 next, Vec2 along) {
                return (next.x - end.x) * along.x + (next.y - end.y) * along.y > 0;
            };
            const Vec2 first{traced[1].X - traced[0].X, traced[1].Y - traced[0].Y};
            const tPonto& a = traced[traced.size() - 1];
            const tPonto& b = traced[traced.size() - 2];
            const Vec2 last{b.X - a.X, b.Y - a.Y};
            EXPECT_TRUE(movesAway(flat[0], flat[1], first));
            EXPECT_TRUE(movesAway(flat[flat.size() - 1], flat[flat.size() - 2], last));
        }
    }
}

double distanceToPolyline(Vec2 p, const std::vector<tPonto>& polyline)
{
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 1; i < polyline.size(); ++i) {
        const Vec2 a{polyline[i - 1].X, polyline[i - 1].Y}, b{polyline[i].X, polyline[i].Y};
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t =
            len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

// Levels for the check, every curve of them drawn.
struct DrawnLevels {
    std::vector<const tCurveList*> levels;
    std::vector<std::vector<bool>> drawn;

    void add(const tCurveList& level)
    {
        levels.push_back(&level);
        drawn.emplace_back(level.size(), true);
    }
};

// Closed contours of a knoll around a star of ridges, as a coarse TIN traces
// them: every other one has its tips cut flat, and the smooth curve of the
// sharp one outside it cuts its tips deeper, through the flat ones.
std::vector<tCurveList> knollRings()
{
    constexpr int kTips = 7;
    std::vector<tCurveList> rings(10);
    for (std::size_t k = 0; k < rings.size(); ++k) {
        std::vector<Vec2> star;
        for (int i = 0; i < 2 * kTips; ++i) {
            const double angle = 3.14159265358979 * i / kTips + 0.01 * (i % 3);
            const double radius = 10 + 0.3 * static_cast<double>(k) + (i % 2 ? 0 : 2.0);
            star.push_back({500 + radius * std::cos(angle), 800 + radius * std::sin(angle)});
        }
        std::vector<tPonto> points;
        for (std::size_t i = 0; i < star.size(); ++i) {
            const Vec2 v = star[i];
            if (k % 2 == 1 || i % 2 == 1) {
                points.push_back({v.x, v.y});
                continue;
            }
            const Vec2 before = star[(i + star.size() - 1) % star.size()];
            const Vec2 after = star[(i + 1) % star.size()];
            constexpr double kCut = 0.05;
            points.push_back({v.x + kCut * (before.x - v.x), v.y + kCut * (before.y - v.y)});
            points.push_back({v.x + kCut * (after.x - v.x), v.y + kCut * (after.y - v.y)});
        }
        points.push_back(points.front());
        rings[k].push_back(curve(points));
    }
    return rings;
}

// Held, no curve of the knoll crosses, and none strays farther from its
// polyline than the curve a reader draws through the unheld points.
TEST(CrossingFreeSplines, HeldCurvesStayAsCloseToTheirPolylines)
{
    const std::vector<tCurveList> rings = knollRings();
    DrawnLevels all;
    for (const tCurveList& ring : rings)
        all.add(ring);
    const auto& [levels, drawn] = all;
    std::int64_t found[2] = {0, 0};
    for (const bool controlPoints : {true, false})
        for (int degree = kFinestSmoothing; degree <= kSmoothestSmoothing; ++degree) {
            SCOPED_TRACE((controlPoints ? "control points, degree " : "fit points, degree ") +
                         std::to_string(degree));
            const SplineForm form = SplineFormFor(controlPoints, degree);
            std::vector<std::vector<SplineCurve>> splines;
            const CrossingFreeSplinesReport report =
                MakeCrossingFreeSplines(levels, drawn, form, splines);
            const auto flat = [&](const std::vector<SplinePoint>& points) {
                return Flatten(controlPoints ? ControlPointSpline(points) : FitPointSpline(points),
                               64);
            };
            std::vector<std::vector<Vec2>> drawnAs;
            for (std::size_t k = 0; k < rings.size(); ++k) {
                const std::vector<tPonto>& traced = rings[k][0].Pontos;
                const SplineCurve& out = splines[k][0];
                ASSERT_FALSE(out.asPolyline);
                drawnAs.push_back(flat(out.points));
                double design = 0, held = 0;
                for (const Vec2& p : flat(SplinePoints(LengthenedForSpline(traced, form), form)))
                    design = std::max(design, distanceToPolyline(p, traced));
                for (const Vec2& p : drawnAs.back())
                    held = std::max(held, distanceToPolyline(p, traced));
                EXPECT_LE(held, design + 1e-3) << "level " << k;
            }
            found[controlPoints] += report.crossingsFound;
            for (std::size_t k = 0; k + 1 < drawnAs.size(); ++k)
                EXPECT_EQ(bruteForceCrossings({drawnAs[k], drawnAs[k + 1]}), 0) << "level " << k;
        }
    // The smoother degrees of both kinds cross before they are held.
    EXPECT_GT(found[true], 0);
    EXPECT_GT(found[false], 0);
}

// At a saddle the level's curves meet at a corner on the level and go on
// apart: two curves (west and north arms, east and south arms), or one curve
// through the point twice. Fit-point curves pass through the point and would
// meet there almost tangentially; the touch must not become a crossing.
TEST(CrossingFreeSplines, CurvesTouchingAtASaddleStayApart)
{
    const tCurveList twoCurves = {
        curve({{0, 10}, {5, 10}, {10, 10}, {10, 15}, {10, 20}}),
        curve({{20, 10}, {15, 10}, {10, 10}, {10, 5}, {10, 0}}),
    };
    const tCurveList oneCurve = {curve({{0, 10},
                                        {5, 10},
                                        {10, 10},
                                        {10, 15},
                                        {10, 20},
                                        {20, 20},
                                        {20, 15},
                                        {20, 10},
                                        {15, 10},
                                        {10, 10},
                                        {10, 5},
                                        {10, 0},
                                        {0, 0},
                                        {0, 5},
                                        {0, 10}})};
    for (const tCurveList* level : {&twoCurves, &oneCurve})
        for (const bool controlPoints : {true, false})
            for (int degree = kFinestSmoothing; degree <= kSmoothestSmoothing; ++degree) {
                SCOPED_TRACE(
                    std::string(level == &twoCurves ? "two curves" : "one curve") +
                    (controlPoints ? ", control points, degree " : ", fit points, degree ") +
                    std::to_string(degree));
                DrawnLevels one;
                one.add(*level);
                const SplineForm form = SplineFormFor(controlPoints, degree);
                std::vector<std::vector<SplineCurve>> splines;
                const CrossingFreeSplinesReport report =
                    MakeCrossingFreeSplines(one.levels, one.drawn, form, splines);
                EXPECT_EQ(report.crossingsLeft, 0);
                EXPECT_EQ(report.curvesAsPolylines, 0);
                std::vector<std::vector<Vec2>> drawnAs;
                for (const SplineCurve& out : splines[0])
                    drawnAs.push_back(Flatten(controlPoints ? ControlPointSpline(out.points)
                                                            : FitPointSpline(out.points),
                                              512));
                EXPECT_EQ(bruteForceCrossings(drawnAs, Vec2{10, 10}), 0);
            }
}

// Retesting only the knot intervals that changed finds what retesting whole
// curves finds: the same points, curve for curve.
TEST(CrossingFreeSplines, IncrementalCheckMatchesTheReference)
{
    const std::vector<tCurveList> rings = knollRings();
    DrawnLevels all;
    for (const tCurveList& ring : rings)
        all.add(ring);
    const auto& [levels, drawn] = all;
    for (const Scene& scene : kScenes) {
        all.add(scene.lower);
        all.add(scene.upper);
    }
    for (const bool controlPoints : {true, false})
        for (int degree = kFinestSmoothing; degree <= kSmoothestSmoothing; ++degree) {
            SCOPED_TRACE((controlPoints ? "control points, degree " : "fit points, degree ") +
                         std::to_string(degree));
            const SplineForm form = SplineFormFor(controlPoints, degree);
            std::vector<std::vector<SplineCurve>> fast, reference;
            const CrossingFreeSplinesReport a = MakeCrossingFreeSplines(levels, drawn, form, fast);
            const CrossingFreeSplinesReport b =
                MakeCrossingFreeSplines(levels, drawn, form, reference, true);
            EXPECT_EQ(a.crossingsFound, b.crossingsFound);
            EXPECT_EQ(a.curvesHeld, b.curvesHeld);
            EXPECT_EQ(a.extraPoints, b.extraPoints);
            EXPECT_EQ(a.curvesAsPolylines, b.curvesAsPolylines);
            for (std::size_t k = 0; k < levels.size(); ++k)
                for (std::size_t i = 0; i < levels[k]->size(); ++i) {
                    const SplineCurve& p = fast[k][i];
                    const SplineCurve& q = reference[k][i];
                    EXPECT_EQ(p.asPolyline, q.asPolyline);
                    ASSERT_EQ(p.points.size(), q.points.size()) << k << " " << i;
                    for (std::size_t j = 0; j < p.points.size(); ++j) {
                        EXPECT_EQ(p.points[j].X, q.points[j].X);
                        EXPECT_EQ(p.points[j].Y, q.points[j].Y);
                    }
                }
        }
}

// "Cancelar" during the check: it polls as it makes the curves and before
// every round, and stops at the first poll that says the run is cancelled.
TEST(CrossingFreeSplines, StopsWhenTheRunIsCancelled)
{
    struct CountingProgress final : Progress {
        int polls = 0, cancelAt = 0;
        void status(const std::string&) override {}
        void range(int, int) override {}
        void position(int) override {}
        bool poll() override { return ++polls == cancelAt; }
    };
    const std::vector<tCurveList> rings = knollRings();
    DrawnLevels all;
    for (const tCurveList& ring : rings)
        all.add(ring);
    const auto& [levels, drawn] = all;
    const SplineForm form = SplineFormFor(true, kSmoothestSmoothing);
    std::vector<std::vector<SplineCurve>> splines;
    CountingProgress whole;
    const CrossingFreeSplinesReport done =
        MakeCrossingFreeSplines(levels, drawn, form, splines, false, &whole);
    EXPECT_FALSE(done.cancelled);
    EXPECT_GT(done.crossingsFound, 0);
    // Once per curve, then once per round: cancel in the first round.
    ASSERT_GT(whole.polls, static_cast<int>(rings.size()));
    for (const int at : {1, static_cast<int>(rings.size()) + 1}) {
        CountingProgress cancelling;
        cancelling.cancelAt = at;
        const CrossingFreeSplinesReport report =
            MakeCrossingFreeSplines(levels, drawn, form, splines, false, &cancelling);
        EXPECT_TRUE(report.cancelled) << at;
        EXPECT_EQ(cancelling.polls, at);
        EXPECT_EQ(report.curvesHeld, 0);
    }
}

} // namespace
} // namespace dtm
