#include "run/result_check.h"

#include "run/program.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <functional>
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
        {"an open limit, which encloses nothing",
         [](Grid4& g) {
             g.polygon(kLimitOwner, P{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, false);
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

// Splines are judged as drawn: the traced polylines of levels 1 and 1.2 lie
// side by side, but a spline bowing towards the other crosses it.
TEST(ResultCheck, SplinesAreCheckedAsDrawn)
{
    const auto spline = [](std::initializer_list<std::pair<double, double>> points,
                           bool asPolyline = false) {
        SplineCurve c;
        for (const auto& [x, y] : points)
            c.points.push_back({x, y, 0});
        c.asPolyline = asPolyline;
        return std::vector<SplineCurve>{c};
    };
    const auto straight = spline({{1.2, 0}, {1.2, 1}, {1.2, 2}, {1.2, 3}});
    const struct {
        const char* name;
        std::vector<SplineCurve> first;
        bool controlPoints;
        Names failed;
    } cases[] = {
        {"control points close to the other curve",
         spline({{1, 0}, {1, 1}, {1.05, 1.5}, {1, 2}, {1, 3}}),
         true,
         {}},
        {"control points drawing it across the other curve",
         spline({{1, 0}, {1, 1}, {1.6, 1.5}, {1, 2}, {1, 3}}),
         true,
         {"curvas sem cruzamentos"}},
        {"the same curve written as its polyline",
         spline({{1, 0}, {1, 1}, {1.6, 1.5}, {1, 2}, {1, 3}}, true),
         true,
         {}},
        {"fit points across the other curve",
         spline({{1, 0}, {1, 1}, {1.25, 1.5}, {1, 2}, {1, 3}}),
         false,
         {"curvas sem cruzamentos"}},
        {"fit points that keep the curve apart",
         spline({{1, 0}, {1, 1}, {1.05, 1.5}, {1, 2}, {1, 3}}),
         false,
         {}},
        {"an end drawn inside the surface",
         spline({{1, 0}, {1, 1}, {1, 2}, {1, 2.5}}),
         true,
         {"curvas fechadas ou terminando na borda"}},
    };
    for (const auto& c : cases) {
        Grid4 g;
        ResultCheck check;
        check.checkSurface(*g.program);
        check.recordLevel(1, curve({{1, 0}, {1, 1}, {1, 2}, {1, 3}}), &c.first, c.controlPoints);
        check.recordLevel(1.2L, curve({{1.2, 0}, {1.2, 1}, {1.2, 2}, {1.2, 3}}), &straight,
                          c.controlPoints);
        check.checkCurves(*g.program);
        EXPECT_EQ(g.failures(check), c.failed) << c.name;
    }
}

} // namespace
} // namespace dtm
