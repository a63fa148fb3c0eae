/*
 * Writes small triangulations as 3DFACE entities into memory and checks the groups, the handles,
 * the optional number texts and the progress calls. The Faces fixture fills a store with triangles
 * side by side, ten units apart; a test marks some as removed or changes the style, calls write()
 * and splits the output. Removed triangles must leave no trace in lines, handles or progress
 * steps, yet the others keep their own numbers.
 */
#include "dxf/faces.h"

#include "base/number_forms.h"
#include "base/text_file.h"
#include "support/recording_progress.h"
#include "tin/delaunay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dtm {
namespace {

// A store of `count` small triangles, with the drawing kept in memory.
struct Faces {
    TDelaunay store;
    GroupWriter out;
    std::int32_t HandleSeed = 100;
    EntityOutput to;
    FaceStyle style{"Triangulacao", false, 2, "2mm"};
    test::RecordingProgress progress;

    // Points and triangles are numbered from 1: triangle t + 1 uses points 3t + 1 to 3t + 3, so
    // triangle 2 has 4, 5 and 6. The arrays must be allocated before points are added.
    explicit Faces(std::int32_t count, std::int32_t version = 15) : to{out, HandleSeed, version}
    {
        TDelaunay& s = store;
        s.AllocateArrays(3 * count + 3);
        s.Reset();
        s.SetOrigin(660000, 7196000);
        for (std::int32_t t = 0; t < count; ++t) {
            s.AddPoint(10.0 * t, 0, 100 + t);
            s.AddPoint(10.0 * t + 10, 0, 101);
            s.AddPoint(10.0 * t, 10, 102.5);
            s.Triangle[t + 1] = TTriangle{3 * t + 1, 3 * t + 2, 3 * t + 3, 0};
        }
        s.TriangleCount = count;
    }
    bool write() { return WriteTriangulationFaces(to, store, style, progress); }
    std::vector<std::string> written() const { return splitLines(out.memory()); }
};

TEST(WriteTriangulationFaces, OneFacePerSurfaceTriangle)
{
    Faces x(2);
    x.store.Triangle[2].Removed = 1;
    EXPECT_TRUE(x.write());
    // A face has four corners, so the fourth repeats the first. Y starts from 7190000 although
    // SetOrigin was given 7196000, while X keeps 660000. The handle 00065 is 101, one above the
    // starting seed.
    const std::vector<std::string> expected = {
        "  0",  "3DFACE",         "  5",  "00065",        "100",  "AcDbEntity",
        "  8",  "Triangulacao",   "100",  "AcDbFace",     "  10", SciReal(660000),
        "  20", SciReal(7190000), "  30", SciReal(100),   "  11", SciReal(660010),
        "  21", SciReal(7190000), "  31", SciReal(101),   "  12", SciReal(660000),
        "  22", SciReal(7190010), "  32", SciReal(102.5), "  13", SciReal(660000),
        "  23", SciReal(7190000), "  33", SciReal(100),   "1001", "TRIANGULACAO"};
    EXPECT_EQ(x.written(), expected);
    EXPECT_EQ(x.HandleSeed, 102); // the removed triangle took no handle
}

TEST(WriteTriangulationFaces, LineCountsByVersionWithNumbers)
{
    const struct {
        std::int32_t version;
        // Lines per entity. For a face, R12 lacks the handle and the two AcDb marker groups, three
        // pairs or 6 lines: 36 - 6 = 30.
        std::size_t face, text;
    } cases[] = {{14, 30, 18}, {15, 36, 26}};
    for (const auto& c : cases) {
        Faces x(3, c.version);
        x.store.Triangle[2].Removed = 1;
        x.style.numbers = true;
        x.style.layer = "MDT";
        x.write();
        const auto w = x.written();
        ASSERT_EQ(w.size(), 2 * (c.face + c.text)) << c.version;
        // The number text follows its face; triangle 2 is skipped, so the second text reads 3.
        const auto text = w.begin() + static_cast<std::ptrdiff_t>(c.face);
        EXPECT_EQ(text[1], "TEXT");
        EXPECT_EQ(std::count(w.begin(), w.end(), "TEXTOTRI"), 2);
        EXPECT_NE(std::find(w.begin() + static_cast<std::ptrdiff_t>(c.face + c.text), w.end(), "3"),
                  w.end());
        // The layer from the style holds just the two faces; the number texts go to TEXTOTRI.
        EXPECT_EQ(std::count(w.begin(), w.end(), "MDT"), 2);
        const auto centroid = std::find(text, w.end(), "  10");
        // The text sits at the centroid: the corners' X offsets 0, 10 and 0 average to 10 / 3.
        EXPECT_EQ(centroid[1], SciReal(660000 + 10.0L / 3));
    }
}

TEST(WriteTriangulationFaces, ProgressStepsAndCancel)
{
    {
        // Of 250 triangles 50 are removed. Steps are counted over the 200 left, two faces each,
        // which gives 100 polls; counting all 250 would throw the bar off.
        Faces x(250);
        for (std::int32_t t = 1; t <= 50; ++t)
            x.store.Triangle[t * 5].Removed = 1;
        EXPECT_TRUE(x.write());
        EXPECT_EQ(x.progress.max, 100);
        EXPECT_EQ(x.progress.at, 100); // step 2 over 200 faces
        EXPECT_EQ(x.progress.polls, 100);
        EXPECT_EQ(x.progress.statuses, std::vector<std::string>{"Desenhando Triangulação . . ."});
    }
    {
        Faces x(40); // fewer than 100 triangles: every face is a step
        x.progress.onPoll = [&] {
            if (x.progress.polls == 5)
                x.progress.cancelled = true;
        };
        EXPECT_FALSE(x.write());
        EXPECT_EQ(x.progress.polls, 5);
        const auto w = x.written();
        // The poll comes before the face it belongs to, so cancelling at the fifth leaves four
        // faces written.
        EXPECT_EQ(std::count(w.begin(), w.end(), "3DFACE"), 4);
    }
}

} // namespace
} // namespace dtm
