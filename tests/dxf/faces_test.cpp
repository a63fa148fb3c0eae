#include "dxf/faces.h"

#include "dxf/drawing.h"
#include "dxf/number_forms.h"
#include "input/text_file.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dtm {
namespace {

// A program whose store holds `count` small triangles, with the drawing kept in memory.
struct Faces {
    test::ProgramFixture f;
    Program& p = *f.program;

    explicit Faces(std::int32_t count, std::int32_t version = 15)
    {
        TDelaunay& s = p.store;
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
        p.CadVersion = version;
        p.TextHeight = 2;
        p.TextStyleName = "2mm";
        p.drawing.Output = std::make_unique<GroupWriter>();
    }
    std::vector<std::string> written() const { return splitLines(p.drawing.Output->memory()); }
};

TEST(WriteTriangulationFaces, OneFacePerSurfaceTriangle)
{
    Faces x(2);
    x.p.store.Triangle[2].Removed = 1;
    x.p.HandleSeed = 100;
    WriteTriangulationFaces(x.p);
    const std::vector<std::string> expected = {
        "  0", "3DFACE", "  5", "00065", "100", "AcDbEntity", "  8", "Triangulacao", "100", "AcDbFace",
        "  10", SciReal(660000), "  20", SciReal(7190000), "  30", SciReal(100),
        "  11", SciReal(660010), "  21", SciReal(7190000), "  31", SciReal(101),
        "  12", SciReal(660000), "  22", SciReal(7190010), "  32", SciReal(102.5),
        "  13", SciReal(660000), "  23", SciReal(7190000), "  33", SciReal(100),
        "1001", "TRIANGULACAO"};
    EXPECT_EQ(x.written(), expected);
    EXPECT_EQ(x.p.HandleSeed, 102); // the removed triangle took no handle
}

TEST(WriteTriangulationFaces, LineCountsByVersionWithNumbers)
{
    const struct {
        std::int32_t version;
        std::size_t face, text;
    } cases[] = {{14, 30, 18}, {15, 36, 26}};
    for (const auto& c : cases) {
        Faces x(3, c.version);
        x.p.store.Triangle[2].Removed = 1;
        x.p.form.cbdesnuntri.Checked = true;
        x.p.form.Edit8.Text = "MDT";
        WriteTriangulationFaces(x.p);
        const auto w = x.written();
        ASSERT_EQ(w.size(), 2 * (c.face + c.text)) << c.version;
        // The number text follows its face; triangle 2 is skipped, so the second text reads 3.
        const auto text = w.begin() + static_cast<std::ptrdiff_t>(c.face);
        EXPECT_EQ(text[1], "TEXT");
        EXPECT_EQ(std::count(w.begin(), w.end(), "TEXTOTRI"), 2);
        EXPECT_NE(std::find(w.begin() + static_cast<std::ptrdiff_t>(c.face + c.text), w.end(), "3"), w.end());
        EXPECT_EQ(std::count(w.begin(), w.end(), "MDT"), 2);
        const auto centroid = std::find(text, w.end(), "  10");
        EXPECT_EQ(centroid[1], SciReal(660000 + 10.0L / 3));
    }
}

TEST(WriteTriangulationFaces, ProgressStepsAndCancel)
{
    {
        Faces x(250);
        for (std::int32_t t = 1; t <= 50; ++t)
            x.p.store.Triangle[t * 5].Removed = 1;
        WriteTriangulationFaces(x.p);
        EXPECT_EQ(x.p.form.pb2.Max, 100);
        EXPECT_EQ(x.p.form.pb2.Position, 100); // step 2 over 200 faces
        EXPECT_EQ(x.f.host.pumps, 100);
        EXPECT_EQ(x.p.form.sb1.SimpleText, "Desenhando Triangulação . . .");
    }
    {
        Faces x(40); // fewer than 100 triangles: every face is a step
        x.f.host.onPump = [&] {
            if (x.f.host.pumps == 5)
                x.p.CalcTerminated = true;
        };
        WriteTriangulationFaces(x.p);
        EXPECT_EQ(x.f.host.pumps, 5);
        const auto w = x.written();
        EXPECT_EQ(std::count(w.begin(), w.end(), "3DFACE"), 4);
    }
}

} // namespace
} // namespace dtm
