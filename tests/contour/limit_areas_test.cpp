#include "contour/limit_areas.h"

#include "contour/constraint_lines.h"
#include "tin/predicates.h"

#include "base/error.h"
#include "support/recording_progress.h"
#include "support/suite.h"
#include "tin/delaunay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace dtm {
namespace {

//   4 (0,10) ---- 3 (10,10) ---- 6 (20,10)
//      |  T2   /    |    T4   /  |
//      |     /  T1  |       /    |
//   1 (0,0) ----- 2 (10,0) ----- 5 (20,0)
// and T5 = 7 (-2,0), 2, 3: its incenter lies inside the square, one corner outside.
// Relative to the origin E 660000 N 7190000.
struct Surface {
    std::unique_ptr<TDelaunay> store = std::make_unique<TDelaunay>();
    test::TempSuite suite;
    test::RecordingProgress progress;

    Surface()
    {
        store->AllocateArrays(2000);
        store->Reset();
        store->SetOrigin(660000, 7196000);
        for (const auto& [x, y] :
             {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}, {20, 0}, {20, 10}, {-2, 0}})
            store->AddPoint(x, y, 100);
        const TTriangle triangles[] = {
            {1, 2, 3, 0}, {1, 3, 4, 0}, {2, 5, 6, 0}, {2, 6, 3, 0}, {7, 2, 3, 0}};
        for (const TTriangle& t : triangles)
            store->Triangle[++store->TriangleCount] = t;
    }
    // A polygon file of absolute vertices near the stored points, which the
    // stages move onto them.
    static std::string vertices(std::initializer_list<std::pair<int, int>> corners)
    {
        std::string text;
        for (const auto& [x, y] : corners)
            text += std::to_string(660000 + x) + ".3\r\n" + std::to_string(7190000 + y) + ".2\r\n";
        return text;
    }
    std::string removed() const
    {
        std::string flags;
        for (std::int32_t t = 1; t <= store->TriangleCount; ++t)
            flags += store->Triangle[t].Removed ? '1' : '0';
        return flags;
    }
};

TEST(Incenter, LiesInsideAtTheWeightedCorners)
{
    const PolygonVertex c = Incenter(0, 0, 10, 0, 0, 10);
    const long double r = 10 - 10 / std::sqrt(2.0L) * 1; // (a + b - c) / 2 for a right triangle
    EXPECT_NEAR(static_cast<double>(c.X), static_cast<double>(r), 1e-12);
    EXPECT_NEAR(static_cast<double>(c.Y), static_cast<double>(r), 1e-12);
}

TEST(ApplyContourLimit, TrianglesWhoseIncenterLiesOutsideGo)
{
    const struct {
        const char* name;
        std::string file;
        std::string removed; // T1..T5
    } cases[] = {
        {"closed square", "5\r\n" + Surface::vertices({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}),
         "00110"},
        // Without the repeated first vertex the side back to it is implied,
        // as the CAD closes a polyline.
        {"square left open", "4\r\n" + Surface::vertices({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
         "00110"},
        {"two vertices", "2\r\n" + Surface::vertices({{0, 0}, {10, 0}}), "00000"},
    };
    for (const auto& c : cases) {
        Surface s;
        s.suite.write("dtm.arr", c.file);
        ApplyContourLimit(*s.store, s.suite.path("dtm.arr"), s.progress);
        EXPECT_EQ(s.removed(), c.removed) << c.name;
    }
    Surface s; // an already removed triangle stays removed, and a missing file changes nothing
    s.store->Triangle[1].Removed = 1;
    s.suite.write("dtm.arr",
                  "5\r\n" + Surface::vertices({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    ApplyContourLimit(*s.store, s.suite.path("dtm.arr"), s.progress);
    ApplyContourLimit(*s.store, s.suite.path("none.arr"), s.progress);
    EXPECT_EQ(s.removed(), "10110");
    EXPECT_EQ(s.progress.statuses, std::vector<std::string>{"Processando Limite das Curvas . . ."});
}

TEST(ApplyExclusionAreas, TrianglesWithEveryCornerCoveredGo)
{
    const std::string square =
        "5\r\n" + Surface::vertices({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    const std::string right =
        "5\r\n" + Surface::vertices({{10, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 0}});
    const struct {
        const char* name;
        std::string file;
        std::string removed;
    } cases[] = {
        // Along TIN edges: the triangles inside go, the ones sharing a side
        // stay. T5's outer corner lies on the prolongation of the bottom side
        // before its first end, nearer to it than the side is long, which
        // counts as on the side.
        {"square", square, "11001"},
        {"two areas, one after the other", square + right, "11111"},
        // A record of two vertices ends the list: nothing after it applies.
        {"two-vertex record first", "2\r\n" + Surface::vertices({{0, 0}, {10, 0}}) + square,
         "00000"},
    };
    for (const auto& c : cases) {
        Surface s;
        s.suite.write("dtm.exc", c.file);
        ApplyExclusionAreas(*s.store, s.suite.path("dtm.exc"), s.progress);
        EXPECT_EQ(s.removed(), c.removed) << c.name;
    }
}

TEST(ApplyExclusionAreas, ACountBelowOneNamesItsLine)
{
    for (const char* count : {"0", "-2"}) {
        Surface s;
        s.suite.write("dtm.exc",
                      "5\r\n" + Surface::vertices({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}) +
                          count + "\r\n");
        try {
            ApplyExclusionAreas(*s.store, s.suite.path("dtm.exc"), s.progress);
            ADD_FAILURE() << count;
        } catch (const IoError& e) {
            EXPECT_EQ(e.line(), 12) << e.what();
            EXPECT_EQ(e.text(), count);
        }
    }
}

TEST(LimitAndExclusion, ACancelStopsTheMarking)
{
    Surface s;
    // Enough triangles for a check point: copies of T3, outside the square.
    for (int k = 0; k < 3000; ++k)
        s.store->Triangle[++s.store->TriangleCount] = TTriangle{2, 5, 6, 0};
    s.progress.cancelled = true;
    s.suite.write("dtm.arr",
                  "5\r\n" + Surface::vertices({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    ApplyContourLimit(*s.store, s.suite.path("dtm.arr"), s.progress);
    EXPECT_EQ(s.progress.polls, 1);
    // Up to the first check point (triangle 1024) T3, T4 and the 1018 copies
    // before it went; nothing after it changed.
    EXPECT_EQ(s.store->TriangleCount, 3005);
    EXPECT_EQ(SurfaceTriangleCount(*s.store), 3005 - 1020);
    EXPECT_EQ(s.store->Triangle[1024].Removed, 0);
}

// A concave exclusion area: at its bend three of its vertices make a
// triangle of the surface that lies outside it, in the notch. Every corner of
// that triangle lies on the polygon; its inside does not.
//
//   (0,20) +----+ (10,20)   + (20,20) ---- + (30,20)
//          |    |  notch  / |              |
//          |    +-------+ (20,10)          |
//          |   (10,10)                     |
//   (0,0)  +-----------------------------+ (30,0)
TEST(ApplyExclusionAreas, ATriangleInTheNotchOfAConcaveAreaStays)
{
    Surface s;
    s.store->TriangleCount = 0;
    s.store->NextPoint = 1;
    for (const auto& [x, y] :
         {std::pair{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 20}, {0, 20}})
        s.store->AddPoint(x, y, 100);
    s.store->Triangle[++s.store->TriangleCount] = TTriangle{7, 5, 4, 0}; // in the notch
    s.store->Triangle[++s.store->TriangleCount] = TTriangle{1, 6, 2, 0}; // inside
    s.suite.write("dtm.exc", "9\r\n" + Surface::vertices({{0, 0},
                                                          {30, 0},
                                                          {30, 20},
                                                          {20, 20},
                                                          {20, 10},
                                                          {10, 10},
                                                          {10, 20},
                                                          {0, 20},
                                                          {0, 0}}));
    ApplyExclusionAreas(*s.store, s.suite.path("dtm.exc"), s.progress);
    EXPECT_EQ(s.removed(), "01");
}

// The whole way a run goes with break lines: the polygons' sides forced in,
// then the trimming by the regions they enclose. Held to a point-in-polygon
// test of the test's own, on the polygons as moved onto the points.
struct Forced {
    std::unique_ptr<TDelaunay> store = std::make_unique<TDelaunay>();
    test::TempSuite suite;
    test::RecordingProgress progress;
    using Ring = std::vector<std::pair<double, double>>;

    Forced(const std::vector<std::pair<double, double>>& points, const Ring& limit,
           const std::vector<Ring>& areas, const std::vector<Ring>& breakLines)
    {
        store->AllocateArrays(static_cast<std::int64_t>(points.size()) + 200);
        store->Reset();
        store->SetOrigin(660000, 7190000);
        store->EnforceLines = true;
        store->MaxDistance = 500000;
        for (const auto& [x, y] : points)
            store->AddPoint(x, y, 100 + x / 10);
        const auto add = [&](const Ring& ring, std::int32_t owner) {
            for (std::size_t k = 1; k < ring.size(); ++k) {
                store->AddLine(ring[k - 1].first, ring[k - 1].second, ring[k].first,
                               ring[k].second);
                store->Linhas[store->NextLine - 1].Owner = owner;
            }
        };
        for (const Ring& line : breakLines)
            add(line, kBreakLineOwner);
        add(limit, kLimitOwner);
        for (std::size_t k = 0; k < areas.size(); ++k)
            add(areas[k], ExclusionOwner(static_cast<std::int32_t>(k) + 1));
        suite.write("dtm.arr", file(limit, false));
        std::string exc;
        for (const Ring& area : areas)
            exc += file(area, true);
        suite.write("dtm.exc", exc);
        snappedLimit = snapped(limit);
        for (const Ring& area : areas)
            snappedAreas.push_back(snapped(area));
        PrepareConstraintLines(*store, progress);
        const long double x = store->OriginX, y = store->OriginY;
        store->Triangulate(progress);
        followOrigin(x, y);
        ConstraintRegions regions(true);
        ApplyContourLimit(*store, suite.path("dtm.arr"), progress, regions);
        ApplyExclusionAreas(*store, suite.path("dtm.exc"), progress, regions);
    }
    static std::string file(const Ring& ring, bool counted)
    {
        std::string text = std::to_string(ring.size()) + "\r\n";
        for (const auto& [x, y] : ring)
            text += std::to_string(660000 + x) + "\r\n" + std::to_string(7190000 + y) + "\r\n";
        return counted || !ring.empty() ? text : "";
    }
    // Nearest point by brute force, the first of equally near.
    Ring snapped(const Ring& ring) const
    {
        Ring out;
        for (const auto& [x, y] : ring) {
            std::int32_t best = 1;
            for (std::int32_t p = 2; p < store->NextPoint; ++p)
                if (std::hypot(store->Vertex[p].X - x, store->Vertex[p].Y - y) <
                    std::hypot(store->Vertex[best].X - x, store->Vertex[best].Y - y))
                    best = p;
            out.push_back({store->Vertex[best].X, store->Vertex[best].Y});
        }
        return out;
    }
    // The triangulation may move the origin to keep coordinates positive.
    void followOrigin(long double x, long double y)
    {
        for (Ring* ring : {&snappedLimit})
            for (auto& [px, py] : *ring) {
                px = static_cast<double>(px + x - store->OriginX);
                py = static_cast<double>(py + y - store->OriginY);
            }
        for (Ring& ring : snappedAreas)
            for (auto& [px, py] : ring) {
                px = static_cast<double>(px + x - store->OriginX);
                py = static_cast<double>(py + y - store->OriginY);
            }
    }
    // Crossing number at the centroid, exact enough away from the sides.
    static bool inside(const Ring& ring, double x, double y)
    {
        bool in = false;
        for (std::size_t k = 1; k < ring.size(); ++k) {
            const auto [ax, ay] = ring[k - 1];
            const auto [bx, by] = ring[k];
            if ((ay > y) != (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax)
                in = !in;
        }
        return in;
    }
    // Triangles kept outside the limit or inside an area, and triangles
    // removed inside the limit and outside every area.
    std::string faults() const
    {
        std::string out;
        for (std::int32_t t = 1; t <= store->TriangleCount; ++t) {
            const TTriangle& tri = store->Triangle[t];
            const TVertex &a = store->Vertex[tri.P1], &b = store->Vertex[tri.P2],
                          &c = store->Vertex[tri.P3];
            const double x = (a.X + b.X + c.X) / 3, y = (a.Y + b.Y + c.Y) / 3;
            bool belongs = inside(snappedLimit, x, y);
            for (const Ring& area : snappedAreas)
                belongs = belongs && !inside(area, x, y);
            if (belongs != (tri.Removed == 0))
                out += (belongs ? "removed " : "kept ") + std::to_string(x) + " " +
                       std::to_string(y) + "\n";
        }
        return out;
    }
    Ring snappedLimit;
    std::vector<Ring> snappedAreas;
};

std::vector<std::pair<double, double>> grid(int n, double spacing, double jitter, unsigned seed)
{
    std::vector<std::pair<double, double>> points;
    unsigned r = seed;
    const auto next = [&] {
        r = r * 1103515245u + 12345u;
        return (static_cast<double>(r >> 8 & 0xffff) / 65535.0 - 0.5) * jitter;
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            points.push_back({i * spacing + next(), j * spacing + next()});
    return points;
}

TEST(TrimmingAlongForcedSides, KeepsExactlyWhatTheSidesEnclose)
{
    using Ring = Forced::Ring;
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> points;
        Ring limit;
        std::vector<Ring> areas;
        std::vector<Ring> lines;
    } cases[] = {
        {"a square limit on a grid's points, a break line through its corner",
         grid(9, 1, 0, 1),
         {{1, 1}, {6, 1}, {6, 6}, {1, 6}, {1, 1}},
         {},
         {{{0, 0}, {8, 8}}}},
        {"a limit on a grid's outer points",
         grid(9, 1, 0, 1),
         {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}},
         {},
         {}},
        {"a U-shaped area inside a limit off the points, crossed by a break line",
         grid(12, 2.5, 1.2, 7),
         {{1.2, 0.8}, {26.1, 2.2}, {25.3, 24.9}, {0.7, 26.4}, {1.2, 0.8}},
         {{{5, 5}, {20, 5}, {20, 20}, {15, 20}, {15, 10}, {10, 10}, {10, 20}, {5, 20}, {5, 5}}},
         {{{-1, 12}, {30, 14}}}},
        {"areas overlapping each other and the limit",
         grid(10, 3, 2, 3),
         {{2, 2}, {25, 3}, {24, 24}, {3, 25}, {2, 2}},
         {{{0, 10}, {14, 8}, {15, 20}, {1, 21}, {0, 10}}, {{10, 5}, {22, 6}, {20, 17}, {10, 5}}},
         {{{5, -1}, {6, 30}}, {{-1, 27}, {27, 0}}}},
    };
    for (const auto& c : cases) {
        Forced f(c.points, c.limit, c.areas, c.lines);
        EXPECT_TRUE(f.store->LineOutcome.Unenforced.empty()) << c.name;
        EXPECT_EQ(f.faults(), "") << c.name;
        EXPECT_GT(SurfaceTriangleCount(*f.store), 0) << c.name;
    }
}

// A limit left open encloses nothing: its sides are edges, but no region lies
// inside them, and each triangle is decided by itself as without break lines.
TEST(TrimmingAlongForcedSides, AnOpenLimitIsDecidedTriangleByTriangle)
{
    const auto points = grid(5, 10, 0, 1);
    Forced forced(points, {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {}, {});
    Forced byItself(points, {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {}, {});
    TDelaunay& plain = *byItself.store;
    for (std::int32_t t = 1; t <= plain.TriangleCount; ++t)
        plain.Triangle[t].Removed = 0;
    ApplyContourLimit(plain, byItself.suite.path("dtm.arr"), byItself.progress);
    ASSERT_EQ(forced.store->TriangleCount, plain.TriangleCount);
    for (std::int32_t t = 1; t <= plain.TriangleCount; ++t)
        EXPECT_EQ(forced.store->Triangle[t].Removed, plain.Triangle[t].Removed) << t;
}

} // namespace
} // namespace dtm
