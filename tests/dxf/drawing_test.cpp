/*
 * Checks how a drawing is opened, filled, closed or given up, and what lies on disk afterwards.
 * Entities go through the frame's Output between opening and closing; the handle seed is known
 * only at the end, so the header first carries a placeholder that closing patches through a
 * scratch copy. The previous dtm.dxf has to survive until that patch has worked, which is why the
 * tests look at both the drawing and the two temporary files. The text size tests at the end need
 * no drawing: they turn a size name into a height.
 */
#include "dxf/drawing.h"

#include "base/error.h"
#include "dxf/templates.h"
#include "dxf/text_sizes.h"
#include "run/run.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dtm {
namespace {

// Ends each line with CR LF, the last one too, so the result can be compared byte for byte with a
// whole file.
std::string crlf(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

std::vector<std::string> linesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    for (const auto& l : TemplateLines(bytes))
        lines.push_back(l);
    return lines;
}

class Drawing : public ::testing::Test {
protected:
    test::TempSuite suite;
    // Held by pointer so that a test can destroy it while the fixture lives on. Declared after
    // suite, it is also destroyed first, while the suite still exists.
    std::unique_ptr<DrawingFrame> frame = std::make_unique<DrawingFrame>();
    DrawingNames names{"Triangulacao", "Curvas_Auxiliares", "Curvas_Mestras", "2mm"};

    void open(std::int32_t version)
    {
        // The second path is the scratch copy used for patching the seed, not a result of the run.
        OpenDrawing(*frame, suite.path("dtm.dxf"), suite.path("dtm2.dat"), version, names);
    }
    void close(std::int32_t seed = 100) { CloseDrawing(*frame, seed); }
    std::string drawing() const { return suite.read("dtm.dxf"); }
    bool leftovers() const { return suite.exists("dtm.dxf.tmp") || suite.exists("dtm2.dat"); }
};

// The run's step over the same frame, for what it adds: the version from dtm.dat.
class RunDrawing : public ::testing::Test {
protected:
    test::ProgramFixture f;
    Program& p = *f.program;

    std::string drawing() const { return f.suite.read("dtm.dxf"); }
    bool leftovers() const { return f.suite.exists("dtm.dxf.tmp") || f.suite.exists("dtm2.dat"); }
};

TEST_F(Drawing, R12FrameIsFourteenLinesAndFour)
{
    open(14);
    // The R12 frame has no line for a handle seed, so the value passed here shows up nowhere in
    // the file.
    close();
    EXPECT_EQ(drawing(),
              crlf({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  0",
                    "ENDSEC", "  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"}));
    // The placeholder goes into the template in both forms; here it is never written.
    EXPECT_EQ(frame->HeaderTemplate[dxt::kHandSeedLine], "DTMDAT");
    EXPECT_FALSE(leftovers());
}

TEST_F(Drawing, EmptyDrawingIsHeaderThenTrailerWithTheFiveLinesReplaced)
{
    names = {"Triangulação", "Curvas_Auxiliares", "Curvas_Mestras", "2_5mm"};
    open(15);
    close(1048576); // six hex digits

    auto expected = HeaderTemplateLines();
    // Indexes count from 0. The seed 1048576 is hex 100000, so the five digits of a handle are a
    // least width and a longer one is not cut.
    expected[507] = "100000";
    expected[1217] = "Triangula\xE7\xE3o"; // code page 1252
    expected[1239] = "Curvas_Auxiliares";
    expected[1261] = "Curvas_Mestras";
    expected[1347] = "2_5mm";
    for (const auto& l : TrailerTemplateLines())
        expected.push_back(l);
    EXPECT_EQ(drawing(), crlf(expected));
    EXPECT_FALSE(leftovers());
}

TEST_F(Drawing, OnlyTheHandSeedIsPatchedNotALayerNamedLikeThePlaceholder)
{
    names.masterLayer = "DTMDAT";
    open(15);
    frame->Output->text(gc::kEntity, "LWPOLYLINE");
    frame->Output->text(gc::kLayer, "DTMDAT");
    close(104);

    const auto lines = linesOf(drawing());
    EXPECT_EQ(lines[507], "00068");
    EXPECT_EQ(lines[1261], "DTMDAT");
    // The 1618 header lines come first; the entity adds a code and a value for its kind, then for
    // its layer, which puts the layer name at offset 3.
    EXPECT_EQ(lines[1618 + 3], "DTMDAT");
}

TEST_F(RunDrawing, CadVersionComesFromThePointFileWhenStillZero)
{
    // The version is read from the first ten characters, "  15.4    ", so the words behind them do
    // no harm, and 15.4 ends as 15.
    f.suite.write("dtm.dat", "  15.4    garbage after ten\r\n500\r\n1 2 3\r\n");
    p.CadVersion = 0;
    OpenDrawing(p);
    EXPECT_EQ(p.CadVersion, 15);
    CloseDrawing(p.drawing, p.HandleSeed);
    EXPECT_EQ(linesOf(drawing()).size(), 1618u + 444u);
}

TEST_F(RunDrawing, UnreadableVersionStopsBeforeTheDrawingIsTouched)
{
    f.suite.write("dtm.dxf", "previous drawing");
    f.suite.write("dtm.dat", "R2000\r\n500\r\n");
    p.CadVersion = 0;
    EXPECT_THROW(OpenDrawing(p), IoError);
    // The version has to be read before any file is opened: the old drawing is whole and no
    // temporary file was made, though nothing was closed or abandoned.
    EXPECT_EQ(drawing(), "previous drawing");
    EXPECT_FALSE(leftovers());
}

// A run that fails or is cancelled between OpenDrawing and the end of
// CloseDrawing must leave the CAD side the drawing it had, never a part.
TEST_F(Drawing, FailedCloseKeepsThePreviousDrawing)
{
    suite.write("dtm.dxf", "previous drawing");
    std::filesystem::create_directory(suite.path("dtm2.dat")); // the copy cannot be created
    open(15);
    EXPECT_THROW(close(), IoError);
    EXPECT_EQ(drawing(), "previous drawing");
    EXPECT_FALSE(suite.exists("dtm.dxf.tmp"));
    // The clean-up removes the unfinished drawing but leaves this directory, which closing did not
    // create.
    EXPECT_TRUE(std::filesystem::is_directory(suite.path("dtm2.dat")));
}

TEST_F(Drawing, CancelledRunKeepsThePreviousDrawing)
{
    suite.write("dtm.dxf", "previous drawing");
    open(15);
    frame->Output->text(gc::kEntity, "3DFACE");
    // Abandoning discards what was written and leaves the frame fit for the next open() on the
    // same object.
    frame->Abandon();
    EXPECT_EQ(drawing(), "previous drawing");
    EXPECT_FALSE(leftovers());

    open(15); // a drawing left open when the program ends goes too
    frame.reset();
    EXPECT_EQ(drawing(), "previous drawing");
    EXPECT_FALSE(leftovers());
}

TEST_F(Drawing, PatchHandleSeedRewritesWithCrLfThroughTheCopy)
{
    suite.write("a.dxf", "  9\n$HANDSEED\n  5\nDTMDAT\n  8\r\nDTMDAT\n  0\nEOF");
    // 500001 is hex 7A121. The DTMDAT under $HANDSEED gives way and the later one stays. LF, CR LF
    // and the unended last line all come out as CR LF.
    PatchHandleSeed(suite.path("a.dxf"), suite.path("dtm2.dat"), 500001);
    EXPECT_EQ(suite.read("a.dxf"),
              crlf({"  9", "$HANDSEED", "  5", "7A121", "  8", "DTMDAT", "  0", "EOF"}));
    EXPECT_FALSE(suite.exists("dtm2.dat"));
}

// A drawing of a large survey is copied in chunks; lines cut by a chunk
// border must come out whole.
TEST_F(Drawing, PatchCopiesLinesAcrossReadChunks)
{
    std::string source = "  9\n$HANDSEED\n  5\nDTMDAT\n";
    std::vector<std::string> expected = {"  9", "$HANDSEED", "  5", "00065"};
    for (int i = 0; source.size() < 3 * (1u << 20); ++i) {
        // The length changes with i % 97, so line ends keep shifting against any fixed chunk size.
        const std::string line =
            std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x');
        source += line + "\n";
        expected.push_back(line);
    }
    suite.write("a.dxf", source);
    PatchHandleSeed(suite.path("a.dxf"), suite.path("dtm2.dat"), 101);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, each over 3 MiB, on
    // a mismatch.
    EXPECT_TRUE(suite.read("a.dxf") == crlf(expected));
}

TEST_F(Drawing, PatchOfAMissingDrawingThrows)
{
    // The throw must also leave no trace: neither an empty scratch copy nor a new file under the
    // missing name.
    EXPECT_THROW(PatchHandleSeed(suite.path("none.dxf"), suite.path("dtm2.dat"), 101), IoError);
    EXPECT_FALSE(suite.exists("dtm2.dat"));
    EXPECT_FALSE(suite.exists("none.dxf"));
}

// The height is the size in millimetres times scale / 1000: 2mm at 500 gives 1, and 2_5mm at 2000
// gives 5. Names must match exactly, so a decimal comma or capitals yield no value.
TEST(TextHeightFor, FourteenSizesScaleTheTextHeight)
{
    const struct {
        long double scale;
        std::string size;
        long double height;
    } cases[] = {
        {500, "2mm", 1},  {1000, "1mm", 1},      {1000, "1_5mm", 1.5L}, {1000, "2_5mm", 2.5L},
        {1000, "3mm", 3}, {1000, "3_5mm", 3.5L}, {1000, "4mm", 4},      {1000, "4_5mm", 4.5L},
        {1000, "5mm", 5}, {1000, "6mm", 6},      {1000, "7mm", 7},      {1000, "8mm", 8},
        {1000, "9mm", 9}, {1000, "10mm", 10},    {2000, "2_5mm", 5},
    };
    for (const auto& c : cases) {
        const auto height = TextHeightFor(c.size, c.scale);
        ASSERT_TRUE(height) << c.size;
        EXPECT_NEAR(static_cast<double>(*height), static_cast<double>(c.height), 1e-12) << c.size;
    }
    for (const char* unknown : {"2,5mm", "2MM", ""})
        EXPECT_FALSE(TextHeightFor(unknown, 1000)) << unknown;
}

TEST(SetTextMetrics, UnknownSizeKeepsTheHeightButNamesTheStyle)
{
    test::ProgramFixture f;
    Program& p = *f.program;
    p.DrawingScale = 1000;
    for (const char* size : {"2,5mm", "2MM"}) {
        p.Settings.TextSize = size;
        SetTextMetrics(p);
        EXPECT_EQ(p.TextHeight, 0) << "nothing matched since the start";
        EXPECT_EQ(p.TextStyleName, size);
    }
    p.Settings.TextSize = "3mm";
    SetTextMetrics(p);
    // The height of 3 stays from the call before, while the style takes the new name; after an
    // unknown size the two come from different settings.
    p.Settings.TextSize = "2,5mm";
    SetTextMetrics(p);
    EXPECT_NEAR(static_cast<double>(p.TextHeight), 3, 1e-12);
    EXPECT_EQ(p.TextStyleName, "2,5mm");
}

} // namespace
} // namespace dtm
