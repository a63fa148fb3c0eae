#include "contour/limit_areas.h"

#include "base/error.h"
#include "support/recording_progress.h"
#include "support/suite.h"
#include "tin/delaunay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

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
        // Without the repeated first vertex there is no closing edge: the
        // square holds nothing, and right of its one upright side counts as inside.
        {"square left open", "4\r\n" + Surface::vertices({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
         "11001"},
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

} // namespace
} // namespace dtm
