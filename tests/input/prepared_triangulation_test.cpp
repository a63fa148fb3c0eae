/*
 * Writes small dtm.tri files into a temporary suite, loads them with LoadPreparedTriangulation and
 * checks what reaches the TDelaunay store and the PreparedTriangulation result. One builder varies
 * the level block, the announced count and the easting, and a loader struct does the reading while
 * it is constructed. The last test writes its own text, because it needs a single bad value on a
 * known line.
 */
#include "input/prepared_triangulation.h"

#include "base/error.h"
#include "base/progress.h"
#include "support/suite.h"
#include "tin/delaunay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace dtm {
namespace {

// dtm.tri with the given level lines and two triangles sharing an edge, the
// first corner at E `east`; `announced` triangles are announced.
std::string tri(const std::string& levels, int announced, double east = 660000)
{
    std::string text = "15\r\n1000.4 resto\r\n" + levels + std::to_string(announced) + "\r\n";
    const double corners[2][3][3] = {{{0, 0, 800}, {10, 0, 801}, {10, 10, 802}},
                                     {{0, 0, 800}, {10, 10, 802}, {0, 10, 803}}};
    // Each corner takes three lines, E, N and elevation, so a triangle fills nine.
    for (const auto& t : corners)
        for (const auto& c : t)
            text += std::to_string(east + c[0]) + "\r\n" + std::to_string(7196000 + c[1]) + "\r\n" +
                    std::to_string(c[2]) + "\r\n";
    // The end mark follows the two triangles whatever `announced` says, which lets a test announce
    // more than the text holds.
    return text + "FIM\r\n";
}

struct Loaded {
    test::TempSuite suite;
    std::unique_ptr<TDelaunay> store = std::make_unique<TDelaunay>();
    PreparedTriangulation found;
    explicit Loaded(const std::string& text)
    {
        suite.write("dtm.tri", text);
        NoProgress none;
        LoadPreparedTriangulation(*store, suite.path("dtm.tri"), false, found, none);
    }
};

TEST(LoadPreparedTriangulation, LevelsListedOrFromTheIntervals)
{
    const Loaded listed(tri("2\r\n100            COTA_100\r\n105\r\n", 2));
    ASSERT_TRUE(listed.found.ContourLevels);
    // Index 0 is a filler in both lists, so the two levels sit at 1 and 2; 105 has no name in the
    // file and gets an empty one.
    EXPECT_EQ(*listed.found.ContourLevels, (std::vector<long double>{0, 100, 105}));
    EXPECT_EQ(listed.found.ContourLevelNames, (std::vector<std::string>{"", "COTA_100", ""}));
    EXPECT_EQ(listed.found.LevelsFromIntervals, false);
    EXPECT_EQ(listed.found.DrawingScale, 1000); // 1000.4 rounded
    EXPECT_EQ(listed.found.CadVersion, 15);

    const Loaded none(tri("1\r\n-9999\r\n", 2));
    EXPECT_FALSE(none.found.ContourLevels);
    EXPECT_EQ(none.found.LevelsFromIntervals, true);

    const Loaded empty(tri("0\r\n", 2));
    EXPECT_FALSE(empty.found.LevelsFromIntervals);
}

TEST(LoadPreparedTriangulation, TrianglesKeepTheirOwnCorners)
{
    const Loaded two(tri("0\r\n", 2));
    // Points are numbered from 1 and NextPoint is one past the last: 2 x 3 + 1 = 7.
    EXPECT_EQ(two.store->NextPoint, 7); // six corners, shared ones repeated
    EXPECT_EQ(two.store->TriangleCount, 2);
    EXPECT_EQ(two.found.ElevationMin, 800);
    EXPECT_EQ(two.found.ElevationMax, 803);
    EXPECT_EQ(SurfaceTriangleCount(*two.store), 2);

    // A "FIM" before the announced triangles keeps the ones read; a count far
    // beyond what the file holds asks for no memory for them.
    for (const int announced : {5, 300000000}) {
        const Loaded early(tri("0\r\n", announced));
        EXPECT_EQ(early.store->TriangleCount, 2);
        EXPECT_EQ(early.store->NextPoint, 7);
        EXPECT_LT(early.store->PointCapacity, 100) << announced;
    }

    // West of the origin: shifted so that every stored X is non-negative.
    const Loaded west(tri("0\r\n", 2, 659995));
    for (std::int32_t p = 1; p < west.store->NextPoint; ++p)
        EXPECT_GE(west.store->Vertex[p].X, 0);
    // Stored coordinates are relative to the origin, so adding it back must give the file's
    // easting exactly.
    EXPECT_EQ(west.store->OriginX + west.store->Vertex[1].X, 659995);
}

TEST(LoadPreparedTriangulation, ValuesBeyondTheirRangeAreRefusedWithTheirLine)
{
    const std::string corner = "660000\r\n7196000\r\n800\r\n";
    const struct {
        std::string text;
        long line;
        const char* quoted;
    } cases[] = {
        {"11e300\r\n1000\r\n0\r\n0\r\nFIM\r\n", 1, "11e300"},
        // Scales as dtm.dat takes them: above 0 (once rounded), at most 1:10 000 000.
        {"15\r\n0.4 resto\r\n0\r\n0\r\nFIM\r\n", 2, "0.4"},
        {"15\r\n-1000\r\n0\r\n0\r\nFIM\r\n", 2, "-1000"},
        {"15\r\n2e7\r\n0\r\n0\r\nFIM\r\n", 2, "2e7"},
        {"15\r\n1000\r\n0\r\n1\r\n1.1e12\r\n7196000\r\n800\r\n" + corner + corner + "FIM\r\n", 5,
         "1.1e12"},
        {"15\r\n1000\r\n0\r\n1\r\n" + corner + "660000\r\n-2e12\r\n800\r\n" + corner + "FIM\r\n", 9,
         "-2e12"},
        {"15\r\n1000\r\n0\r\n1\r\n" + corner + corner + "660000\r\n7196000\r\n1e309 resto\r\n" +
             "FIM\r\n",
         13, "1e309"},
    };
    for (const auto& c : cases) {
        test::TempSuite suite;
        suite.write("dtm.tri", c.text);
        TDelaunay store;
        PreparedTriangulation found;
        NoProgress none;
        try {
            LoadPreparedTriangulation(store, suite.path("dtm.tri"), true, found, none);
            // Reached only when the load returns normally, which means the bad value was accepted.
            ADD_FAILURE() << c.quoted << " was taken";
        } catch (const IoError& e) {
            EXPECT_EQ(e.line(), c.line) << c.quoted;
            EXPECT_EQ(e.text(), c.quoted);
        }
    }
}

} // namespace
} // namespace dtm
