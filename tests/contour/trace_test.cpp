#include "base/progress.h"
#include "contour/trace.h"
#include "dxf/contour_writers.h"
#include "tin/delaunay.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iomanip>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <tuple>

namespace dtm {
namespace {

using LD = long double;

TEST(BuildLevelTable, FromTheIntervals)
{
    const struct {
        LD min, max, master, aux;
        std::vector<LD> levels, masters;
    } cases[] = {
        {123.4L,
         131.2L,
         5,
         1,
         {120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132},
         {120, 125, 130}},
        {-3.5L, 2, 5, 1, {-5, -4, -3, -2, -1, 0, 1, 2, 3}, {-5, 0}},
        {0.2L, 1.1L, 1, 0.25L, {0, 0.25L, 0.5L, 0.75L, 1, 1.25L, 1.5L, 1.75L, 2}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        std::vector<LD> levels;
        const auto n = BuildLevelTable(c.min, c.max, c.master, c.aux, &levels);
        ASSERT_EQ(n, static_cast<std::int64_t>(c.levels.size()));
        EXPECT_EQ(std::vector<LD>(levels.begin() + 1, levels.end()), c.levels);
        std::vector<LD> masters;
        for (std::size_t k = 1; k < levels.size(); ++k)
            if (IsMasterLevel(levels[k], c.master))
                masters.push_back(levels[k]);
        EXPECT_EQ(masters, c.masters);
    }
    // Counting stops past the limit, so a huge table is never built.
    EXPECT_GT(BuildLevelTable(0, 1e9L, 5, 0.001L, nullptr), kMaxContourLevels);
}

TEST(LevelCount, CountsWhatTheTableHoldsAndNeverLoopsOnHugeRanges)
{
    const struct {
        LD min, max, master, aux;
    } counted[] = {
        {123.4L, 131.2L, 5, 1}, {-3.5L, 2, 5, 1},
        {0.2L, 1.1L, 1, 0.25L}, {800, 806, 5, 0.0001L}, // 60 011 levels: still counted one by one
        {0, 1000, 5, 0.0033L},                          // a step that never lands on the top
    };
    for (const auto& c : counted) {
        std::vector<LD> levels;
        const auto built = BuildLevelTable(c.min, c.max, c.master, c.aux, &levels, 1000000);
        EXPECT_EQ(LevelCount(c.min, c.max, c.master, c.aux), static_cast<LD>(built))
            << static_cast<double>(c.aux);
    }
    // Beyond the room: the arithmetic, also where adding the interval no
    // longer changes the value.
    EXPECT_EQ(LevelCount(800, 806, 5, 0.00001L), 700001);
    EXPECT_GT(LevelCount(0, 1e25L, 5, 1), kMaxContourLevels);
}

// The masters worked out by hand: the table starts on a multiple of the master
// interval at or below the lowest elevation and climbs by the auxiliary one.
TEST(FindMasterLevels, WhereTheIntervalsDoNotDivide)
{
    const struct {
        LD min, max, master, aux;
        std::vector<LD> inRange;
        bool more;
        LD step;
    } cases[] = {
        {803.2L, 845, 5, 2, {810, 820, 830}, true, 10}, // 800 is below the survey
        {803.2L, 838.5L, 5, 2, {810, 820, 830}, false, 10},
        {820, 850, 3, 2, {825, 831, 837}, true, 6}, // from 819: every 6, not multiples of 6
        {800.3L, 803.9L, 0.5L, 0.2L, {801, 802, 803}, false, 1},
        {800, 822, 1, 5, {800, 805, 810}, true, 5}, // a master smaller than the auxiliary
        {801, 809, 5, 2, {}, false, 10},            // 810 is in the table, above the survey
        {797, 806, 7, 3, {805}, false, 21},         // from 784: one master in the survey
        {-3.5L, 2, 5, 2, {}, false, 10},            // -5, then 5 past the table
    };
    for (const auto& c : cases) {
        const MasterLevels found = FindMasterLevels(c.min, c.max, c.master, c.aux, 3);
        EXPECT_EQ(found.inRange, c.inRange) << static_cast<double>(c.min);
        EXPECT_EQ(found.more, c.more) << static_cast<double>(c.min);
        EXPECT_EQ(found.step, c.step) << static_cast<double>(c.min);
    }
    // No second master within the limit: no step to tell.
    const MasterLevels few = FindMasterLevels(800, 806, 5, 2, 3, 3);
    EXPECT_EQ(few.inRange, std::vector<LD>{800});
    EXPECT_EQ(few.step, 0);
}

// One triangle A, B, C with the given elevations, the level cut and chained.
std::vector<tPontos> cutOne(LD za, LD zb, LD zc, LD level, bool isLast = false)
{
    TDelaunay s;
    s.AllocateArrays(3);
    s.Reset();
    s.AddPoint(0, 0, static_cast<double>(za));
    s.AddPoint(10, 0, static_cast<double>(zb));
    s.AddPoint(0, 10, static_cast<double>(zc));
    s.TriangleCount = 1;
    s.Triangle[1] = TTriangle{1, 2, 3, 0};
    s.SortTrianglesByZ(1, 1);
    tSegmentos pieces;
    CutTrianglesAtLevel(s, level, isLast, true, pieces);
    tCurveList curves;
    if (!pieces.empty())
        ChainSegments(pieces, s.OriginX, s.OriginY, curves);
    return curves;
}

TEST(CutTrianglesAtLevel, SpecialTriangles)
{
    // The level at the middle corner: from that corner to the opposite edge.
    auto c = cutOne(0, 5, 10, 5);
    ASSERT_EQ(c.size(), 1u);
    ASSERT_EQ(c[0].Pontos.size(), 2u);
    const auto has = [&](double x, double y) {
        for (const auto& p : c[0].Pontos)
            if (std::fabs(p.X - x) < 1e-9 && std::fabs(p.Y - y) < 1e-9)
                return true;
        return false;
    };
    EXPECT_TRUE(has(10, 0));
    EXPECT_TRUE(has(0, 5));

    EXPECT_EQ(cutOne(5, 5, 10, 5).size(), 1u); // edge on the level, third corner above: drawn
    EXPECT_TRUE(cutOne(0, 5, 5, 5).empty());   // third corner below: the triangle above draws it
    EXPECT_EQ(cutOne(0, 5, 5, 5, true).size(), 1u); // unless this is the last level
    EXPECT_TRUE(cutOne(5, 5, 5, 5, true).empty());  // flat
    EXPECT_TRUE(cutOne(5, 6, 7, 5).empty());        // touched at one corner
    EXPECT_TRUE(cutOne(1, 2, 3, 7).empty());        // below
}

// Two triangles share the edge A-B, rising two micrometres over 400 m; one of
// them has two corners of one elevation. Both must put the level's crossing
// on A-B at the same place, or the curve breaks there.
TEST(CutTrianglesAtLevel, NeighboursAgreeOnTheirSharedEdge)
{
    TDelaunay s;
    s.AllocateArrays(4);
    s.Reset();
    s.AddPoint(0, 0, -1e-6);      // A
    s.AddPoint(400, 0, 1e-6);     // B
    s.AddPoint(200, 200, 1e-6);   // C, as high as B
    s.AddPoint(200, -200, -8e-7); // D
    s.TriangleCount = 2;
    s.Triangle[1] = TTriangle{1, 2, 3, 0};
    s.Triangle[2] = TTriangle{1, 4, 2, 0};
    s.SortTrianglesByZ(1, 2);
    tSegmentos pieces;
    CutTrianglesAtLevel(s, 0, false, true, pieces);
    ASSERT_EQ(pieces.size(), 2u);
    tCurveList curves;
    ChainSegments(pieces, s.OriginX, s.OriginY, curves);
    std::size_t nonEmpty = 0;
    for (const tPontos& c : curves)
        nonEmpty += !c.Pontos.empty();
    EXPECT_EQ(nonEmpty, 1u);
}

// --- Oracles on whole surfaces ----------------------------------------------

struct Surface {
    std::unique_ptr<TDelaunay> store = std::make_unique<TDelaunay>();
    std::vector<TTriangle> triangles; // the surface, as triangulated
};

double terrain(double x, double y)
{
    return 100 + 8 * std::sin(x / 23.0) * std::cos(y / 17.0) + 0.05 * x +
           3 * std::exp(-((x - 60) * (x - 60) + (y - 40) * (y - 40)) / 400);
}

// The triangulated surface of the points (relative coordinates, elevation).
Surface surfaceOf(const std::vector<std::array<double, 3>>& points)
{
    Surface s;
    TDelaunay& st = *s.store;
    st.AllocateArrays(static_cast<std::int64_t>(points.size()) + 3);
    st.Reset();
    st.SetOrigin(660000, 7196000);
    st.MaxDistance = 500000;
    for (const auto& [x, y, z] : points)
        st.AddPoint(x, y, z);
    NoProgress none;
    st.Triangulate(none);
    for (std::int32_t t = 1; t <= st.TriangleCount; ++t)
        if (st.Triangle[t].Removed == 0)
            s.triangles.push_back(st.Triangle[t]);
    return s;
}

Surface makeSurface(bool grid, unsigned seed, double scale = 1)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 120);
    std::vector<std::pair<double, double>> xy;
    if (grid) {
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j)
                xy.push_back({i * 8.0, j * 8.0});
    } else {
        for (int i = 0; i < 300; ++i)
            xy.push_back({u(rng), u(rng)});
    }
    std::vector<std::array<double, 3>> points;
    for (const auto& [x, y] : xy)
        points.push_back(
            {x * scale + 0.123, y * scale + 6000.456, std::nearbyint(terrain(x, y) * 1000) / 1000});
    return surfaceOf(points);
}

LD cross(LD ax, LD ay, LD bx, LD by, LD cx, LD cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Elevation of the surface at an absolute point, by the triangle containing it.
std::optional<LD> surfaceZ(const Surface& s, const tPonto& p, LD slack = 1e-6L)
{
    // The triangle the point lies deepest in: with slack, neighbours qualify too.
    const TDelaunay& st = *s.store;
    const LD x = p.X - st.OriginX, y = p.Y - st.OriginY;
    std::optional<LD> z;
    LD deepest = -slack;
    for (const TTriangle& t : s.triangles) {
        const TVertex &a = st.Vertex[t.P1], &b = st.Vertex[t.P2], &c = st.Vertex[t.P3];
        const LD area = cross(a.X, a.Y, b.X, b.Y, c.X, c.Y);
        const LD wa = cross(b.X, b.Y, c.X, c.Y, x, y) / area;
        const LD wb = cross(c.X, c.Y, a.X, a.Y, x, y) / area;
        const LD wc = 1 - wa - wb;
        const LD depth = std::min({wa, wb, wc});
        if (depth >= deepest) { // absolute points carry 1e-9 m of rounding
            deepest = depth;
            z = wa * a.Z + wb * b.Z + wc * c.Z;
        }
    }
    return z;
}

bool segmentsCross(const tPonto& p1, const tPonto& p2, const tPonto& q1, const tPonto& q2)
{
    const LD d1 = cross(q1.X, q1.Y, q2.X, q2.Y, p1.X, p1.Y),
             d2 = cross(q1.X, q1.Y, q2.X, q2.Y, p2.X, p2.Y);
    const LD d3 = cross(p1.X, p1.Y, p2.X, p2.Y, q1.X, q1.Y),
             d4 = cross(p1.X, p1.Y, p2.X, p2.Y, q2.X, q2.Y);
    const LD eps = 1e-9L;
    return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
           ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps));
}

// The straightforward reference: every surface triangle cut on its own.
LD referenceLength(const Surface& s, LD level)
{
    const TDelaunay& st = *s.store;
    LD total = 0;
    for (const TTriangle& t : s.triangles) {
        const TVertex* v[3] = {&st.Vertex[t.P1], &st.Vertex[t.P2], &st.Vertex[t.P3]};
        std::vector<std::pair<LD, LD>> pts;
        for (int e = 0; e < 3; ++e) {
            const TVertex &a = *v[e], &b = *v[(e + 1) % 3];
            if ((a.Z - level) * (b.Z - level) < 0) {
                const LD f = (level - a.Z) / (static_cast<LD>(b.Z) - a.Z);
                pts.push_back({a.X + f * (b.X - a.X), a.Y + f * (b.Y - a.Y)});
            }
        }
        if (pts.size() == 2)
            total += std::hypot(pts[0].first - pts[1].first, pts[0].second - pts[1].second);
    }
    return total;
}

bool onBorder(const Surface& s, const tPonto& p)
{
    const TDelaunay& st = *s.store;
    std::map<std::pair<int, int>, int> uses;
    for (const TTriangle& t : s.triangles) {
        const int c[3] = {t.P1, t.P2, t.P3};
        for (int e = 0; e < 3; ++e)
            ++uses[{std::min(c[e], c[(e + 1) % 3]), std::max(c[e], c[(e + 1) % 3])}];
    }
    const LD x = p.X - st.OriginX, y = p.Y - st.OriginY;
    for (const auto& [edge, n] : uses) {
        if (n != 1)
            continue;
        const TVertex &a = st.Vertex[edge.first], &b = st.Vertex[edge.second];
        const LD len = std::hypot(static_cast<LD>(b.X) - a.X, static_cast<LD>(b.Y) - a.Y);
        if (std::fabs(cross(a.X, a.Y, b.X, b.Y, x, y)) / len < 1e-6L &&
            std::min(a.X, b.X) - 1e-6 <= x && x <= std::max(a.X, b.X) + 1e-6 &&
            std::min(a.Y, b.Y) - 1e-6 <= y && y <= std::max(a.Y, b.Y) + 1e-6)
            return true;
    }
    return false;
}

TEST(TraceContours, CurvesAgreeWithTheSurface)
{
    // The same ground at its size and shrunk to 4 cm, where triangles are
    // smaller than any distance a chaining could go by.
    for (const auto& [grid, scale] : {std::pair{false, 1.0}, {true, 1.0}, {false, 3e-4}}) {
        Surface s = makeSurface(grid, 5, scale);
        TDelaunay& st = *s.store;
        st.SortTrianglesByZ(1, st.TriangleCount);
        std::vector<std::pair<LD, std::vector<tPontos>>> all;
        // Elevations are whole millimetres and the levels lie half a millimetre
        // off, so no corner sits on a level and the reference needs no special case.
        for (LD level = 90.0005L; level <= 112; level += 1.0L) {
            tSegmentos cut;
            CutTrianglesAtLevel(st, level, false, true, cut);
            tCurveList curves;
            if (!cut.empty())
                ChainSegments(cut, st.OriginX, st.OriginY, curves);
            LD length = 0;
            std::vector<tPontos> kept;
            for (const auto& c : curves) {
                if (c.Pontos.size() < 2)
                    continue;
                for (const tPonto& p : c.Pontos) {
                    const auto z = surfaceZ(s, p, 1e-6L / scale);
                    ASSERT_TRUE(z.has_value())
                        << "a curve point off the surface: " << std::setprecision(12) << p.X << " "
                        << p.Y << " level " << static_cast<double>(level) << " grid " << grid;
                    // Absolute points carry a nanometre of rounding, which the
                    // shrunk ground's slopes make microns of height.
                    EXPECT_NEAR(static_cast<double>(*z), static_cast<double>(level), 1e-6 / scale);
                }
                for (std::size_t i = 1; i < c.Pontos.size(); ++i)
                    length += std::hypot(static_cast<LD>(c.Pontos[i].X) - c.Pontos[i - 1].X,
                                         static_cast<LD>(c.Pontos[i].Y) - c.Pontos[i - 1].Y);
                const tPonto &first = c.Pontos.front(), &last = c.Pontos.back();
                const bool closed =
                    std::fabs(first.X - last.X) < 1e-3 && std::fabs(first.Y - last.Y) < 1e-3;
                if (!closed) {
                    EXPECT_TRUE(onBorder(s, first))
                        << grid << " level " << static_cast<double>(level);
                    EXPECT_TRUE(onBorder(s, last))
                        << grid << " level " << static_cast<double>(level);
                }
                kept.push_back(c);
            }
            EXPECT_NEAR(static_cast<double>(length), static_cast<double>(referenceLength(s, level)),
                        1e-6)
                << grid << " level " << static_cast<double>(level);
            all.push_back({level, kept});
        }
        // No two pieces of contour cross, within a level or between levels.
        std::vector<std::pair<tPonto, tPonto>> pieces;
        for (const auto& [level, curves] : all)
            for (const auto& c : curves)
                for (std::size_t i = 1; i < c.Pontos.size(); ++i)
                    pieces.push_back({c.Pontos[i - 1], c.Pontos[i]});
        int crossings = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                crossings += segmentsCross(pieces[i].first, pieces[i].second, pieces[j].first,
                                           pieces[j].second);
        EXPECT_EQ(crossings, 0) << grid;
    }
}

// The level set by brute force, with corners on the level: each triangle's
// stretch between the level's points on it (corners on the level and strict
// crossings of its sides); a side lying on the level counts once, when a
// triangle beside it rises above the level (or at the last level), and a
// flat triangle draws nothing.
LD levelSetLength(const Surface& s, LD level)
{
    const TDelaunay& st = *s.store;
    LD total = 0;
    std::set<std::pair<int, int>> sides;
    for (const TTriangle& t : s.triangles) {
        const int c[3] = {t.P1, t.P2, t.P3};
        std::vector<int> on;
        std::vector<std::pair<LD, LD>> pts;
        LD top = -1e300;
        for (int e = 0; e < 3; ++e) {
            const TVertex &a = st.Vertex[c[e]], &b = st.Vertex[c[(e + 1) % 3]];
            top = std::max<LD>(top, a.Z);
            if (a.Z == level) {
                on.push_back(c[e]);
                pts.push_back({a.X, a.Y});
            } else if ((a.Z - level) * (b.Z - level) < 0) {
                const LD f = (level - a.Z) / (static_cast<LD>(b.Z) - a.Z);
                pts.push_back({a.X + f * (b.X - a.X), a.Y + f * (b.Y - a.Y)});
            }
        }
        if (pts.size() != 2)
            continue;
        if (on.size() == 2) {
            if (top > level)
                sides.insert({std::min(on[0], on[1]), std::max(on[0], on[1])});
            continue;
        }
        total += std::hypot(pts[0].first - pts[1].first, pts[0].second - pts[1].second);
    }
    for (const auto& [a, b] : sides)
        total += std::hypot(static_cast<LD>(st.Vertex[a].X) - st.Vertex[b].X,
                            static_cast<LD>(st.Vertex[a].Y) - st.Vertex[b].Y);
    return total;
}

// Levels through corners and along edges: each piece of the level set drawn
// once. A valley floor on the level (an edge whose triangles both rise above
// it) was drawn there and back; standing alone it was lost.
TEST(TraceContours, EdgesOnALevelAreDrawnOnce)
{
    const auto turned = [](std::vector<std::array<double, 3>> points) {
        const double a = 20 * 3.14159265358979323846 / 180;
        for (auto& [x, y, z] : points)
            std::tie(x, y) = std::pair{x * std::cos(a) - y * std::sin(a) + 50,
                                       x * std::sin(a) + y * std::cos(a) + 50};
        return points;
    };
    std::vector<std::array<double, 3>> terraces; // a grid with whole-metre steps and a valley floor
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j)
            terraces.push_back({i * 5.0, j * 5.0, 30.0 + std::abs(j - 4) / 2 + (i == 4 ? 1 : 0)});
    const struct {
        const char* name;
        std::vector<std::array<double, 3>> points;
    } cases[] = {
        {"a valley floor, turned",
         turned({{0, 0, 37}, {10, 0, 37}, {5, 8, 38}, {5, -8, 38}, {-10, 2, 36}, {2, -12, 36}})},
        {"an edge alone on its level", turned({{0, 0, 37}, {10, 0, 37}, {5, 8, 38}, {5, -8, 38}})},
        {"terraces on a grid", terraces},
    };
    for (const auto& c : cases) {
        Surface s = surfaceOf(c.points);
        TDelaunay& st = *s.store;
        st.SortTrianglesByZ(1, st.TriangleCount);
        for (LD level = 30; level <= 40; level += 1) {
            tSegmentos cut;
            CutTrianglesAtLevel(st, level, false, false, cut);
            tCurveList curves;
            if (!cut.empty())
                ChainSegments(cut, st.OriginX, st.OriginY, curves);
            LD length = 0;
            for (const auto& curve : curves) {
                if (!IsDrawableCurve(curve.Pontos))
                    continue;
                for (std::size_t i = 1; i < curve.Pontos.size(); ++i)
                    length +=
                        std::hypot(static_cast<LD>(curve.Pontos[i].X) - curve.Pontos[i - 1].X,
                                   static_cast<LD>(curve.Pontos[i].Y) - curve.Pontos[i - 1].Y);
            }
            EXPECT_NEAR(static_cast<double>(length), static_cast<double>(levelSetLength(s, level)),
                        1e-6)
                << c.name << " level " << static_cast<double>(level);
        }
    }
}

TEST(LevelCutter, CutsWhatTheWholeScanCuts)
{
    for (const bool grid : {false, true})
        for (const bool markBelow : {true, false}) {
            Surface a = makeSurface(grid, 21), b = makeSurface(grid, 21);
            TDelaunay &whole = *a.store, &live = *b.store;
            whole.SortTrianglesByZ(1, whole.TriangleCount);
            live.SortTrianglesByZ(1, live.TriangleCount);
            // A few triangles already out of the surface, as filtering leaves them.
            for (std::int32_t t = 3; t <= live.TriangleCount; t += 17)
                whole.Triangle[t].Removed = live.Triangle[t].Removed = 1;
            LevelCutter cutter(live);
            for (LD level = 89; level <= 113; level += 0.5L) {
                tSegmentos expected, cut;
                CutTrianglesAtLevel(whole, level, level >= 113, markBelow, expected);
                cutter.cut(level, level >= 113, markBelow, cut);
                ASSERT_EQ(cut.size(), expected.size()) << static_cast<double>(level);
                for (std::size_t k = 0; k < cut.size(); ++k) {
                    EXPECT_EQ(cut[k].X1, expected[k].X1);
                    EXPECT_EQ(cut[k].Y1, expected[k].Y1);
                    EXPECT_EQ(cut[k].X2, expected[k].X2);
                    EXPECT_EQ(cut[k].Y2, expected[k].Y2);
                }
            }
            for (std::int32_t t = 1; t <= whole.TriangleCount; ++t)
                ASSERT_EQ(live.Triangle[t].Removed, whole.Triangle[t].Removed) << t;
        }
}

// A prepared triangulation brings every triangle's corners anew: named by the
// first slot at the same place, its curves are the ones of the same surface
// with shared corners, not a piece a triangle.
TEST(LevelCutter, RepeatedCornersChainAsShared)
{
    for (const bool grid : {false, true}) {
        Surface shared = makeSurface(grid, 9);
        TDelaunay& a = *shared.store;
        auto repeated = std::make_unique<TDelaunay>();
        TDelaunay& b = *repeated;
        b.AllocateArrays(3 * static_cast<std::int64_t>(shared.triangles.size()) + 3);
        b.Reset();
        b.SetOrigin(a.OriginX, a.OriginY);
        for (const TTriangle& t : shared.triangles) {
            for (const std::int32_t p : {t.P1, t.P2, t.P3})
                b.AddPoint(a.Vertex[p].X, a.Vertex[p].Y, a.Vertex[p].Z);
            ++b.TriangleCount;
            b.Triangle[b.TriangleCount] = {b.NextPoint - 3, b.NextPoint - 2, b.NextPoint - 1, 0};
        }
        a.SortTrianglesByZ(1, a.TriangleCount);
        b.SortTrianglesByZ(1, b.TriangleCount);
        const std::vector<std::int32_t> same = FirstSlotsAtSamePlace(b);
        LevelCutter cutA(a), cutB(b, &same);
        for (LD level = 90.0005L; level <= 112; level += 1.0L) {
            tSegmentos pa, pb;
            cutA.cut(level, false, true, pa);
            cutB.cut(level, false, true, pb);
            tCurveList ca, cb;
            ChainSegments(pa, a.OriginX, a.OriginY, ca);
            ChainSegments(pb, b.OriginX, b.OriginY, cb);
            ASSERT_EQ(cb.size(), ca.size()) << grid << " " << static_cast<double>(level);
            for (std::size_t k = 0; k < ca.size(); ++k)
                EXPECT_EQ(cb[k].Pontos.size(), ca[k].Pontos.size()) << static_cast<double>(level);
        }
    }
}

TEST(ChainSegments, ALevelGrazingACornerGoesRoundItInOrder)
{
    // A level 0.4 mm above a corner, whose six neighbours stand a metre higher
    // all round: the curve is a hexagon 0.4 mm across, every crossing within
    // the millimetre chaining tolerance of every other. It must still go round
    // edge after edge, never back and forth across the corner.
    for (int start = 0; start < 6; ++start) {
        TDelaunay st;
        st.AllocateArrays(10);
        st.Reset();
        st.SetOrigin(660000, 7196000);
        st.MaxDistance = 500000;
        st.AddPoint(10, 10, 100.0001);
        for (int k = 0; k < 6; ++k) {
            const double a = (start + k) * std::acos(-1.0) / 3;
            st.AddPoint(10 + std::cos(a), 10 + std::sin(a), 101.0001 + 0.001 * k);
        }
        NoProgress none;
        st.Triangulate(none);
        st.SortTrianglesByZ(1, st.TriangleCount);
        tSegmentos pieces;
        CutTrianglesAtLevel(st, 100.0005L, false, false, pieces);
        ASSERT_EQ(pieces.size(), 6u);
        tCurveList curves;
        ChainSegments(pieces, st.OriginX, st.OriginY, curves);
        std::vector<tPonto> ring;
        for (const auto& c : curves)
            if (!c.Pontos.empty()) {
                ASSERT_TRUE(ring.empty()) << "one curve";
                ring = c.Pontos;
            }
        ASSERT_EQ(ring.size(), 7u) << start;
        EXPECT_EQ(ring.front().X, ring.back().X);
        EXPECT_EQ(ring.front().Y, ring.back().Y);
        // Each step turns the same way round the corner, by a sixth of a turn.
        const double cx = static_cast<double>(st.OriginX + 10),
                     cy = static_cast<double>(st.OriginY + 10);
        for (std::size_t k = 1; k < ring.size(); ++k) {
            const double a0 = std::atan2(ring[k - 1].Y - cy, ring[k - 1].X - cx);
            const double a1 = std::atan2(ring[k].Y - cy, ring[k].X - cx);
            const double turn = std::remainder(a1 - a0, 2 * std::acos(-1.0));
            EXPECT_NEAR(std::fabs(turn), std::acos(-1.0) / 3, 1e-3) << start << " " << k;
        }
    }
}

} // namespace
} // namespace dtm
