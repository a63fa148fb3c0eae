#include "run/result_check.h"

#include "run/program.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

namespace dtm {
namespace {

// A 4 x 4 grid of points one metre apart on the plane z = x, cut into 18
// clockwise triangles; a test spoils it and sees which checks notice.
struct Grid4 : test::ProgramFixture {
    Grid4()
    {
        TDelaunay& s = program->store;
        s.AllocateArrays(40);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                s.AddPoint(x, y, x);
        s.MaxDistance = 1000;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const int a = point(x, y), b = point(x + 1, y), c = point(x, y + 1),
                          d = point(x + 1, y + 1);
                add(a, c, b); // clockwise: up, then right and down
                add(b, c, d);
            }
    }
    static int point(int x, int y) { return 1 + y * 4 + x; }
    // A constraint piece forced in between points a and b.
    void line(int a, int b, std::int32_t owner = kBreakLineOwner)
    {
        TDelaunay& s = program->store;
        s.EnforceLines = true;
        s.AddLine(s.Vertex[a].X, s.Vertex[a].Y, s.Vertex[b].X, s.Vertex[b].Y);
        s.Linhas[s.NextLine - 1].V1 = a;
        s.Linhas[s.NextLine - 1].V2 = b;
        s.Linhas[s.NextLine - 1].Owner = owner;
    }
    // A polygon through grid points, drawn in dtm.arr (kLimitOwner) or as the
    // one area of dtm.exc, and switched on; `forced`: its sides are pieces
    // forced in too, whole, as with break lines.
    void polygon(std::int32_t owner, const std::vector<std::pair<int, int>>& corners,
                 bool forced = true)
    {
        std::string text = std::to_string(corners.size()) + "\n";
        for (const auto& [x, y] : corners)
            text += std::to_string(x) + "\n" + std::to_string(y) + "\n";
        suite.write(owner == kLimitOwner ? "dtm.arr" : "dtm.exc", text);
        (owner == kLimitOwner ? program->Settings.UseLimit : program->Settings.UseExclusionAreas) =
            true;
        for (std::size_t i = 0; forced && i + 1 < corners.size(); ++i)
            line(point(corners[i].first, corners[i].second),
                 point(corners[i + 1].first, corners[i + 1].second), owner);
    }
    // Takes out the triangles whose centre `out` holds for, as a trimming would.
    void trim(const std::function<bool(double x, double y)>& out)
    {
        TDelaunay& s = program->store;
        for (int t = 1; t <= s.TriangleCount; ++t) {
            const TTriangle& tri = s.Triangle[t];
            const TVertex &a = s.Vertex[tri.P1], &b = s.Vertex[tri.P2], &c = s.Vertex[tri.P3];
            if (out((a.X + b.X + c.X) / 3, (a.Y + b.Y + c.Y) / 3))
                s.Triangle[t].Removed = 1;
        }
    }
    // Cell (1, 1) cut along its other diagonal, (1, 1) to (2, 2).
    void flipMiddleCell()
    {
        TDelaunay& s = program->store;
        s.Triangle[9] = {point(1, 1), point(1, 2), point(2, 2), 0};
        s.Triangle[10] = {point(1, 1), point(2, 2), point(2, 1), 0};
    }
    void add(int a, int b, int c)
    {
        TDelaunay& s = program->store;
        s.Triangle[++s.TriangleCount] = {a, b, c, 0};
    }
    // The failed checks' names.
    std::vector<std::string> failures(const ResultCheck& check) const
    {
        std::vector<std::string> names;
        for (const ResultCheck::Line& l : check.lines())
            if (!l.ok)
                names.push_back(l.what);
        return names;
    }
};

tCurveList curve(std::initializer_list<tPonto> points)
{
    return {tPontos{points}};
}

using Names = std::vector<std::string>;

// The surface check of grid `g` once `spoil` has planted its fault.
ResultCheck checkedSurface(Grid4& g, const std::function<void(Grid4&)>& spoil)
{
    spoil(g);
    ResultCheck check;
    check.checkSurface(*g.program);
    return check;
}

TEST(ResultCheck, FindsEachFaultOfTheSurface)
{
    const struct {
        const char* name;
        std::function<void(Grid4&)> spoil;
        Names failed;
    } cases[] = {
        {"sound", [](Grid4&) {}, {}},
        {"a triangle twice",
         [](Grid4& g) { g.add(Grid4::point(1, 1), Grid4::point(1, 2), Grid4::point(2, 1)); },
         {"triângulos sem sobreposição"}},
        {"a triangle over two others",
         [](Grid4& g) { g.add(Grid4::point(0, 0), Grid4::point(1, 2), Grid4::point(2, 0)); },
         {"triângulos sem sobreposição"}},
        {"a flat triangle",
         [](Grid4& g) { g.add(Grid4::point(0, 0), Grid4::point(1, 0), Grid4::point(2, 0)); },
         {"triângulos com área"}},
        {"a hole inside",
         [](Grid4& g) { g.program->store.Triangle[9].Removed = 1; },
         {"superfície sem buracos inexplicados"}},
        {"a hole that meets the border at two corners only",
         [](Grid4& g) { g.program->store.Triangle[2].Removed = 1; },
         {"superfície sem buracos inexplicados"}},
        {"a hole where a side longer than the filter keeps was",
         [](Grid4& g) {
             g.program->store.Triangle[9].Removed = 1;
             g.program->store.MaxDistance = 1;
         },
         {}},
        {"a bay off the border", [](Grid4& g) { g.program->store.Triangle[1].Removed = 1; }, {}},
        // Break lines: the diagonals run from (x + 1, y) to (x, y + 1).
        {"a break line along a diagonal",
         [](Grid4& g) { g.line(Grid4::point(1, 0), Grid4::point(0, 1)); },
         {}},
        {"a break line across a diagonal",
         [](Grid4& g) { g.line(Grid4::point(0, 0), Grid4::point(1, 1)); },
         {"linhas de quebra como arestas"}},
        {"a break line ending on a duplicate the triangulation left out",
         [](Grid4& g) {
             TDelaunay& s = g.program->store;
             s.AddPoint(3e-7, 1, 0); // a third of a micrometre from (0, 1)
             g.line(Grid4::point(1, 0), s.NextPoint - 1);
         },
         {}},
        // Pieces are split at points within 0.1 mm of them before they are
        // forced in: a piece that passes one by is held to it exactly.
        {"a break line along two diagonals, split at a corner moved by 0.05 mm",
         [](Grid4& g) {
             g.program->store.Vertex[Grid4::point(1, 1)].X += 5e-5;
             g.line(Grid4::point(2, 0), Grid4::point(1, 1));
             g.line(Grid4::point(1, 1), Grid4::point(0, 2));
         },
         {}},
        {"a break line along two diagonals, unsplit past a corner moved by 0.05 mm",
         [](Grid4& g) {
             g.program->store.Vertex[Grid4::point(1, 1)].X += 5e-5;
             g.line(Grid4::point(2, 0), Grid4::point(0, 2));
         },
         {"linhas de quebra como arestas"}},
        {"a break line along two diagonals, past a corner moved by a millimetre",
         [](Grid4& g) {
             g.program->store.Vertex[Grid4::point(1, 1)].X += 1e-3;
             g.line(Grid4::point(2, 0), Grid4::point(0, 2));
         },
         {"linhas de quebra como arestas"}},
        {"a break line ending a millimetre from the diagonal's end",
         [](Grid4& g) {
             TDelaunay& s = g.program->store;
             s.AddPoint(0.001, 1.001, 0);
             g.line(Grid4::point(1, 0), s.NextPoint - 1);
         },
         {"linhas de quebra como arestas"}},
    };
    for (const auto& c : cases) {
        Grid4 g;
        const ResultCheck check = checkedSurface(g, c.spoil);
        EXPECT_EQ(g.failures(check), c.failed) << c.name;
        EXPECT_EQ(check.failed(), !c.failed.empty()) << c.name;
    }
}

// With break lines the limit and the exclusion areas are their pieces in
// Linhas, forced in as edges: a side through a triangle is a fault wherever
// it runs, and a piece is a chain of edges along its whole length unless it
// runs where the surface was trimmed away.
TEST(ResultCheck, HoldsTheSurfaceToTheSidesForcedIn)
{
    using P = std::vector<std::pair<int, int>>;
    const P square{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    // Its top side runs from (3, 3) to (0, 2), across the triangles of the top row.
    const P slanted{{0, 0}, {3, 0}, {3, 3}, {0, 2}, {0, 0}};
    const auto aboveSlant = [](double x, double y) { return y > 2 + x / 3; };
    const P corner{{3, 0}, {0, 3}, {3, 3}, {3, 0}};
    const auto inCorner = [](double x, double y) { return x + y > 3; };
    const struct {
        const char* name;
        std::function<void(Grid4&)> spoil;
        Names failed;
        const char* breakLines; // the detail of the break-line check, when it passes
    } cases[] = {
        {"a square limit along grid points, trimmed to it",
         [&](Grid4& g) {
             g.polygon(kLimitOwner, square);
             g.trim([](double x, double y) { return x > 2 || y > 2; });
         },
         {},
         "4 segmentos"},
        {"the square limit, untrimmed",
         [&](Grid4& g) { g.polygon(kLimitOwner, square); },
         {"nada fora do limite"},
         ""},
        {"a limit side through kept triangles",
         [&](Grid4& g) {
             g.polygon(kLimitOwner, slanted);
             g.trim(aboveSlant);
         },
         {"linhas de quebra como arestas", "nada fora do limite"},
         ""},
        {"a break line whose middle is no edge",
         [](Grid4& g) {
             g.flipMiddleCell();
             g.line(Grid4::point(3, 0), Grid4::point(0, 3));
         },
         {"linhas de quebra como arestas"},
         ""},
        {"an exclusion side whose middle is no edge",
         [&](Grid4& g) {
             g.flipMiddleCell();
             g.polygon(ExclusionOwner(1), corner);
             g.trim(inCorner);
         },
         {"linhas de quebra como arestas", "nada dentro das áreas de exclusão"},
         ""},
        {"an exclusion area trimmed along its sides",
         [&](Grid4& g) {
             g.polygon(ExclusionOwner(1), corner);
             g.trim(inCorner);
         },
         {},
         "3 segmentos, 2 fora da superfície"},
        {"a break line on into the trimmed corner",
         [](Grid4& g) {
             g.trim([](double x, double y) { return x > 1 && y > 2; });
             g.line(Grid4::point(3, 1), Grid4::point(1, 3));
         },
         {},
         "1 segmento, 1 fora da superfície"},
        {"a break line the engine could not force in",
         [](Grid4& g) {
             g.line(Grid4::point(1, 0), Grid4::point(0, 1));
             g.program->store.LineOutcome.Unenforced = {1};
         },
         {"linhas de quebra como arestas"},
         ""},
        // Without break lines the trimming goes triangle by triangle, and a
        // side may run through the triangles it keeps.
        {"a limit side through kept triangles, without break lines",
         [&](Grid4& g) {
             g.polygon(kLimitOwner, slanted, false);
             g.trim(aboveSlant);
         },
         {},
         ""},
        // A limit left open is closed by a side back to its first vertex: the
        // triangles beyond that side are outside.
        {"an open limit, closed across the surface",
         [](Grid4& g) {
             g.polygon(kLimitOwner, P{{0, 0}, {3, 0}, {3, 3}}, false);
         },
         {"nada fora do limite"},
         ""},
        {"the limit closed",
         [](Grid4& g) {
             g.polygon(kLimitOwner, P{{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}}, false);
         },
         {},
         ""},
    };
    for (const auto& c : cases) {
        Grid4 g;
        const ResultCheck check = checkedSurface(g, c.spoil);
        EXPECT_EQ(g.failures(check), c.failed) << c.name;
        for (const ResultCheck::Line& l : check.lines()) {
            if (*c.breakLines && l.what == "linhas de quebra como arestas") {
                EXPECT_EQ(l.detail, c.breakLines) << c.name;
            }
        }
    }
}

TEST(ResultCheck, FindsEachFaultOfTheCurves)
{
    const struct {
        const char* name;
        long double level;
        tCurveList curves;
        Names failed;
    } cases[] = {
        {"across the surface", 1.5L, curve({{1.5, 0}, {1.5, 1.2}, {1.5, 3}}), {}},
        {"on a vertical edge", 1, curve({{1, 0}, {1, 3}}), {}},
        {"closed within a millimetre", 1.5L, curve({{1.5, 1}, {1.5, 2}, {1.5, 1.0004}}), {}},
        {"a point off its level",
         1.5L,
         curve({{1.5, 0}, {1.7, 1.5}, {1.5, 3}}),
         {"curvas no seu nível"}},
        {"a point off the surface",
         1.5L,
         curve({{1.5, 0}, {1.5, 3.5}, {1.5, 3}}),
         {"curvas no seu nível"}},
        {"an end inside the surface",
         1.5L,
         curve({{1.5, 0}, {1.5, 1.5}}),
         {"curvas fechadas ou terminando na borda"}},
        {"two curves of one level crossing",
         1.5L,
         {tPontos{{{1.5, 0}, {1.5, 3}}}, tPontos{{{1.4, 0}, {1.6, 3}}}},
         {"curvas no seu nível", "curvas sem cruzamentos"}},
        // Traced curves are held to never crossing, with no touch near a
        // point they share: one crosses the other 20 micrometres above it.
        {"two curves of one level crossing beside a point they share",
         1.5L,
         {tPontos{{{1.5, 0}, {1.5, 1.5}, {1.5, 3}}},
          tPontos{
              {{1.50002, 0}, {1.5, 1.5}, {1.50001, 1.50001}, {1.49999, 1.50003}, {1.49998, 3}}}},
         {"curvas sem cruzamentos"}},
    };
    for (const auto& c : cases) {
        Grid4 g;
        ResultCheck check;
        check.checkSurface(*g.program);
        check.recordLevel(c.level, c.curves);
        check.checkCurves(*g.program);
        EXPECT_EQ(g.failures(check), c.failed) << c.name;
    }
}

// On a slope of 10 km a metre a point a tenth of a micrometre off in plan is
// a millimetre off in height: rounding, not a fault; a hundredth of a
// millimetre off in plan is.
TEST(ResultCheck, SteepTrianglesAllowAMicrometreInPlan)
{
    for (const auto& [x, failed] :
         {std::pair{1.5 + 1e-7, Names{}}, std::pair{1.5 + 1e-5, Names{"curvas no seu nível"}}}) {
        Grid4 g;
        TDelaunay& s = g.program->store;
        for (int p = 1; p < s.NextPoint; ++p)
            s.Vertex[p].Z = 10000 * s.Vertex[p].X;
        ResultCheck check;
        check.checkSurface(*g.program);
        check.recordLevel(15000, curve({{1.5, 0}, {x, 1.5}, {1.5, 3}}));
        check.checkCurves(*g.program);
        EXPECT_EQ(g.failures(check), failed) << x;
    }
}

TEST(ResultCheck, CurvesOfTwoLevelsMustNotCross)
{
    Grid4 g;
    ResultCheck check;
    check.checkSurface(*g.program);
    check.recordLevel(1, curve({{1, 0}, {1, 3}}));
    check.recordLevel(2, curve({{2, 0}, {2, 3}}));
    check.recordLevel(2, curve({{0, 1.5}, {3, 1.5}})); // not on its level either
    check.checkCurves(*g.program);
    EXPECT_EQ(g.failures(check), (Names{"curvas no seu nível", "curvas sem cruzamentos"}));
    const std::vector<std::string> report = check.report();
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.front(), "Verificação: triângulos com área: ok (18 triângulos)");
    EXPECT_EQ(report.back(), "Verificação: curvas fechadas ou terminando na borda: ok");
}

using Points = std::vector<std::pair<double, double>>;

SplineCurve splineOf(const Points& points, bool asPolyline = false)
{
    SplineCurve c;
    for (const auto& [x, y] : points)
        c.points.push_back({x, y, 0});
    c.asPolyline = asPolyline;
    return c;
}

// The largest x of the clamped cubic `s`, at `perSpan` points a knot
// interval, by a de Boor recursion of the test's own.
double farthestX(const CubicBSpline& s, int perSpan)
{
    const std::vector<double>& t = s.knots;
    double most = -std::numeric_limits<double>::infinity();
    for (std::size_t k = 3; k < s.control.size(); ++k) {
        if (!(t[k + 1] > t[k]))
            continue;
        for (int i = 0; i <= perSpan; ++i) {
            const double u = t[k] + (t[k + 1] - t[k]) * i / perSpan;
            double x[4];
            for (std::size_t j = 0; j < 4; ++j)
                x[j] = s.control[k - 3 + j].x;
            for (std::size_t r = 1; r <= 3; ++r)
                for (std::size_t j = 3; j >= r; --j) {
                    const double alpha = (u - t[k - 3 + j]) / (t[k + 1 + j - r] - t[k - 3 + j]);
                    x[j] = (1 - alpha) * x[j - 1] + alpha * x[j];
                }
            most = std::max(most, x[3]);
        }
    }
    return most;
}

// Splines are judged by their true curves. On the plane z = x the traced
// polylines of levels 1 and 1.2 lie side by side (the level is checked at
// them); the splines drawn for them may bow across one another, or pass
// through one point and only touch there, as curves of one level do at a
// saddle, within a tenth of a millimetre of a knot point of each.
TEST(ResultCheck, SplinesAreCheckedAsDrawn)
{
    // One knot interval, x = 1 + 1.3500405 u (1 - u)^2, y = 3 u: past level
    // 1.2 by at most 6 micrometres (at u = 1/3) over 13 mm, between two of any
    // 16 evenly spaced points of the interval, and away from the points that
    // halving it a few times gives.
    const Points betweenSamples{{1, 0}, {1.4500135, 1}, {1, 2}, {1, 3}};
    {
        std::vector<SplinePoint> points;
        for (const auto& [x, y] : betweenSamples)
            points.push_back({x, y, 0});
        const CubicBSpline drawn = ControlPointSpline(points);
        ASSERT_LT(farthestX(drawn, 16), 1.2);
        ASSERT_GT(farthestX(drawn, 4096), 1.2); // from x = 1 and back: across x = 1.2
    }
    // Through (1, 1.5): ">" from the left, "<" from the right with its tip
    // at `tip`, as control points (the corner three times takes the curve
    // straight through it) or as fit points held near it.
    const auto fromLeft = [](bool controlPoints) {
        return controlPoints ? Points{{0.5, 0}, {1, 1.5}, {1, 1.5}, {1, 1.5}, {0.5, 3}}
                             : Points{{0.5, 0},         {0.75, 0.75}, {0.9997, 1.4991}, {1, 1.5},
                                      {0.9997, 1.5009}, {0.75, 2.25}, {0.5, 3}};
    };
    const auto fromRight = [](bool controlPoints, double tip) {
        return controlPoints ? Points{{1.5, 0}, {tip, 1.5}, {tip, 1.5}, {tip, 1.5}, {1.5, 3}}
                             : Points{{1.5, 0},         {1.25, 0.75}, {1.0003, 1.4991}, {tip, 1.5},
                                      {1.0003, 1.5009}, {1.25, 2.25}, {1.5, 3}};
    };
    // A ring closed at (1, 0.5), its last point `gap` past its first.
    const auto ring = [](double gap) {
        return Points{{1, 0.5}, {1.5, 1}, {1.5, 2}, {1, 2.5}, {0.5, 2}, {0.5, 1}, {1 + gap, 0.5}};
    };
    struct Drawn {
        long double level;
        SplineCurve curve;
    };
    const Drawn straight{1.2L, splineOf({{1.2, 0}, {1.2, 1}, {1.2, 2}, {1.2, 3}})};
    const struct {
        const char* name;
        bool controlPoints;
        std::vector<Drawn> curves;
        Names failed;
    } cases[] = {
        {"control points close to the other curve",
         true,
         {{1, splineOf({{1, 0}, {1, 1}, {1.05, 1.5}, {1, 2}, {1, 3}})}, straight},
         {}},
        {"control points drawing it across the other curve",
         true,
         {{1, splineOf({{1, 0}, {1, 1}, {1.6, 1.5}, {1, 2}, {1, 3}})}, straight},
         {"curvas sem cruzamentos"}},
        {"the same curve written as its polyline",
         true,
         {{1, splineOf({{1, 0}, {1, 1}, {1.6, 1.5}, {1, 2}, {1, 3}}, true)}, straight},
         {}},
        {"fit points across the other curve",
         false,
         {{1, splineOf({{1, 0}, {1, 1}, {1.25, 1.5}, {1, 2}, {1, 3}})}, straight},
         {"curvas sem cruzamentos"}},
        {"fit points that keep the curve apart",
         false,
         {{1, splineOf({{1, 0}, {1, 1}, {1.05, 1.5}, {1, 2}, {1, 3}})}, straight},
         {}},
        {"an end drawn inside the surface",
         true,
         {{1, splineOf({{1, 0}, {1, 1}, {1, 2}, {1, 2.5}})}, straight},
         {"curvas fechadas ou terminando na borda"}},
        {"control points across the other curve between 16 points a knot interval",
         true,
         {{1, splineOf(betweenSamples)}, straight},
         {"curvas sem cruzamentos"}},
        {"control points through one point, the tips half a micrometre past each other",
         true,
         {{1, splineOf(fromLeft(true))}, {1, splineOf(fromRight(true, 1 - 5e-7))}},
         {}},
        {"fit points through one point, the tips half a micrometre past each other",
         false,
         {{1, splineOf(fromLeft(false))}, {1, splineOf(fromRight(false, 1 - 5e-7))}},
         {}},
        {"control points whose tips are two micrometres past each other",
         true,
         {{1, splineOf(fromLeft(true))}, {1, splineOf(fromRight(true, 1 - 2e-6))}},
         {"curvas sem cruzamentos"}},
        {"fit points whose tips are two micrometres past each other",
         false,
         {{1, splineOf(fromLeft(false))}, {1, splineOf(fromRight(false, 1 - 2e-6))}},
         {"curvas sem cruzamentos"}},
        {"a spline touching a curve written as traced at one of its points",
         true,
         {{1, splineOf({}, true)}, {1, splineOf(fromRight(true, 1 - 5e-7))}},
         {}},
        // Crossing again 0.56 mm above the shared point: straight up to
        // (1, 1.5005), then left across the other to (0.5, 1.6).
        {"control points through one point, crossing again 0.56 mm from it",
         true,
         {{1, splineOf(fromLeft(true))},
          {1, splineOf({{1.5, 0},
                        {1, 1.5},
                        {1, 1.5},
                        {1, 1.5},
                        {1, 1.5005},
                        {1, 1.5005},
                        {1, 1.5005},
                        {0.5, 1.6},
                        {0.5, 1.6},
                        {0.5, 1.6},
                        {0.2, 3}})}},
         {"curvas sem cruzamentos"}},
        {"fit points through one point, one swinging across the other below it",
         false,
         {{1, splineOf(fromLeft(false))},
          {1, splineOf({{1.5, 0},
                        {0.3, 0.75},
                        {1.0003, 1.4991},
                        {1, 1.5},
                        {1.0003, 1.5009},
                        {1.25, 2.25},
                        {1.5, 3}})}},
         {"curvas sem cruzamentos"}},
        // A corner held by three control points is a knot point; the curve
        // passes it once, so a crossing 50 micrometres from it is no touch.
        {"control points crossing their own corner 50 micrometres beside it",
         true,
         {{1, splineOf({{1, 0},
                        {1, 1.5},
                        {1, 1.5},
                        {1, 1.5},
                        {1.3, 1.6},
                        {1.3, 1.6},
                        {1.3, 1.6},
                        {0.4, 1.29985},
                        {0.4, 1.29985},
                        {0.4, 1.29985},
                        {0.4, 0}})}},
         {"curvas sem cruzamentos"}},
        {"control points looping within their one knot interval",
         true,
         {{1, splineOf({{1, 0}, {3, 2.5}, {0, 2.5}, {2, 0}})}},
         {"curvas sem cruzamentos"}},
        {"two curves from one point of the border, crossing above it",
         true,
         {{1, splineOf({{1, 0}, {1, 1}, {1, 2}, {1, 3}})},
          {1, splineOf({{1, 0}, {1.5, 1}, {0.5, 2}, {0.5, 3}})}},
         {"curvas sem cruzamentos"}},
        // Five micrometres, the least the spline maker keeps curves apart.
        {"two curves of one level five micrometres apart",
         true,
         {{1, splineOf({{1, 0}, {1.1, 1}, {1.1, 2}, {1, 3}})},
          {1, splineOf({{1 - 5e-6, 0}, {1.1 - 5e-6, 1}, {1.1 - 5e-6, 2}, {1 - 5e-6, 3}})}},
         {}},
        {"control points closed, the last point 0.4 micrometres past the first",
         true,
         {{1, splineOf(ring(4e-7))}},
         {}},
        {"fit points closed, the last point 0.4 micrometres past the first",
         false,
         {{1, splineOf(ring(4e-7))}},
         {}},
        {"closed within a millimetre, the last point 2 micrometres past the first",
         true,
         {{1, splineOf(ring(2e-6))}},
         {"curvas sem cruzamentos"}},
    };
    for (const auto& c : cases) {
        Grid4 g;
        ResultCheck check;
        check.checkSurface(*g.program);
        std::vector<long double> levels;
        for (const Drawn& d : c.curves)
            if (std::find(levels.begin(), levels.end(), d.level) == levels.end())
                levels.push_back(d.level);
        for (const long double level : levels) {
            tCurveList traced;
            std::vector<SplineCurve> splines;
            for (const Drawn& d : c.curves)
                if (d.level == level) {
                    const auto x = static_cast<double>(level);
                    traced.push_back(tPontos{{{x, 0}, {x, 1}, {x, 1.5}, {x, 2}, {x, 3}}});
                    splines.push_back(d.curve);
                }
            if (!traced.empty())
                check.recordLevel(level, traced, &splines, c.controlPoints);
        }
        check.checkCurves(*g.program);
        EXPECT_EQ(g.failures(check), c.failed) << c.name;
    }
}

} // namespace
} // namespace dtm
