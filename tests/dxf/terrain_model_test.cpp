/*
 * Exports a triangulated surface with ExportTerrainModel and checks the written file. One test
 * triangulates a small survey, removes some triangles, exports over an existing file and parses
 * the text again with readBack, then compares it with the store and follows the neighbour links
 * from record to record. The other exports into a folder that does not exist and expects an
 * IoError.
 */
#include "dxf/terrain_model.h"

#include "base/error.h"
#include "base/number_reader.h"
#include "base/text_file.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

namespace dtm {
namespace {

// A record holds three point numbers counted from 1, then three neighbours, which are triangle
// numbers of the store and not record positions, or -1 for none.
struct Model {
    long points = 0, triangles = 0;
    std::vector<std::array<long double, 3>> xyz;
    std::vector<std::array<long, 6>> records;
};

// Reads a terrain-model file back with the project's number reader.
Model readBack(const std::string& bytes)
{
    NumberReader r(bytes, "model.mdt");
    EXPECT_EQ(r.readLine(), "Modelo Digital V-2");
    Model m;
    m.points = r.readIntegerLine();
    m.triangles = r.readIntegerLine();
    // A braced list is evaluated left to right, so the three reads land as X, Y, Z.
    for (long p = 0; p < m.points; ++p)
        m.xyz.push_back({r.readNumberLine(), r.readNumberLine(), r.readNumberLine()});
    for (long t = 0; t < m.triangles; ++t) {
        std::array<long, 6> rec{};
        for (long& v : rec)
            v = r.readIntegerLine();
        m.records.push_back(rec);
    }
    EXPECT_FALSE(r.seekToken()) << "data after the last triangle";
    return m;
}

TEST(ExportTerrainModel, ReadsBackAsALinkedSurface)
{
    test::ProgramFixture f;
    std::string dat = "15\r\n1000\r\n";
    // 108 points; j % 3 shifts each row by 0 to 2, so i = 1, j = 2 gives 660009 7196012 803.
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 9; ++j)
            dat += std::to_string(660000 + 7 * i + (j % 3)) + " " +
                   std::to_string(7196000 + 6 * j) + " " + std::to_string(800 + i + j) + "\r\n";
    dat += "660000 7196000 812\r\n"; // a duplicate point: stored, skipped by the triangulation
    ASSERT_TRUE(f.start(dat));
    TDelaunay& s = f.program->store;
    s.SortPointsByX(1, s.NextPoint - 1);
    s.MaxDistance = 500000;
    NoProgress none;
    s.Triangulate(none);
    s.MaxDistance = 7.5; // remove the longer triangles, so some records are left out
    s.FilterTriangles(s.TriangleCount, none);
    std::set<std::int32_t> removed;
    for (std::int32_t t = 1; t <= s.TriangleCount; ++t)
        if (s.Triangle[t].Removed)
            removed.insert(t);
    // With nothing removed the store numbers would run 1, 2, 3 like the records, and neighbours
    // numbered by record would pass unnoticed.
    ASSERT_FALSE(removed.empty());
    const int surface = SurfaceTriangleCount(s);

    f.suite.write("model.mdt", "an older model");
    ExportTerrainModel(s, f.suite.path("model.mdt"), none);
    const Model m = readBack(f.suite.read("model.mdt"));

    EXPECT_EQ(m.points, s.NextPoint - 1); // every stored point, the duplicate included
    EXPECT_EQ(m.triangles, surface);
    EXPECT_EQ(m.xyz[0][0], s.OriginX + s.Vertex[1].X); // absolute X and Y, Z as stored
    EXPECT_EQ(m.xyz[0][2], s.Vertex[1].Z);
    // Store numbers of the written triangles, in record order.
    std::vector<long> numbers;
    for (std::int32_t t = 1; t <= s.TriangleCount; ++t)
        if (!s.Triangle[t].Removed)
            numbers.push_back(t);
    // If only triangle 2 were removed, numbers would start 1, 3, 4 and recordOf[3] would be 1.
    std::map<long, std::size_t> recordOf;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        recordOf[numbers[i]] = i;
    for (std::size_t i = 0; i < m.records.size(); ++i) {
        const auto& rec = m.records[i];
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(rec[c] >= 1 && rec[c] <= m.points);
        for (int e = 0; e < 3; ++e) {
            // Slot 3 + e is the neighbour across the side from corner e to the next one; for e = 2
            // that is corners 2 and 0.
            const long n = rec[3 + e];
            if (n == -1)
                continue;
            // Must come before the lookup below: operator[] would add an unknown number and point
            // it at record 0.
            ASSERT_TRUE(recordOf.count(n)) << "neighbour " << n << " is no written triangle";
            // Symmetric: the neighbour names this triangle across the same two points.
            const auto& other = m.records[recordOf[n]];
            const long a = rec[e], b = rec[(e + 1) % 3];
            bool back = false;
            for (int k = 0; k < 3; ++k) {
                // The neighbour may list the shared side in either direction, so both orders of
                // the two points count.
                const long oa = other[k], ob = other[(k + 1) % 3];
                back |=
                    other[3 + k] == numbers[i] && ((oa == a && ob == b) || (oa == b && ob == a));
            }
            EXPECT_TRUE(back) << "triangle " << numbers[i] << " and " << n;
        }
    }
}

TEST(ExportTerrainModel, AFailedWriteLeavesNoFile)
{
    test::ProgramFixture f;
    ASSERT_TRUE(f.start(test::gridPoints(10)));
    NoProgress none;
    f.program->store.Triangulate(none);
    try {
        ExportTerrainModel(f.program->store, f.suite.path("no-such-folder/model.mdt"), none);
        // Reached only when the export returns without throwing.
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        // The file the user chose, not the temporary one on its way.
        EXPECT_EQ(e.file(), displayName(f.suite.path("no-such-folder/model.mdt")));
    }
    EXPECT_FALSE(std::filesystem::exists(f.suite.path("no-such-folder")));
}

} // namespace
} // namespace dtm
