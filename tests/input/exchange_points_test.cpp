/*
 * Feeds small dtm.dat texts to the exchange loader and checks what reaches the program. Most tests
 * go through the fixture's start, or Program::Start where the file may be absent, so one run
 * covers the stored vertices, the counts, the captions, Button2 and the host's messages. The
 * cancel test calls LoadExchangePoints directly, because it needs its own progress object and
 * looks at the result after the throw. Vertices are numbered from 1, and NextPoint stands one past
 * the last.
 */
#include "base/error.h"
#include "input/exchange_points.h"
#include "support/program_fixture.h"
#include "support/recording_progress.h"
#include "tin/delaunay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dtm {
namespace {

using test::ProgramFixture;
using namespace std::string_literals;

TEST(LoadExchangePoints, LoadsPointsRelativeToTheOrigin)
{
    // A reader that split at CR LF alone would see the second text as a single line.
    for (const char* eol : {"\r\n", "\n"}) {
        ProgramFixture f;
        const std::string e(eol);
        ASSERT_TRUE(f.start("15        rest ignored" + e + "1000" + e +
                            "662345.125 7196000.5 812.25" + e + "662350 7196010 815.5" + e +
                            "662340 7196020 810" + e));
        const Program& p = *f.program;
        EXPECT_EQ(p.CadVersion, 15);
        EXPECT_EQ(p.DrawingScale, 1000);
        EXPECT_EQ(p.form.Label16.Caption, "Escala 1/1000");
        EXPECT_EQ(p.PointCount, 3);
        EXPECT_EQ(p.store.NextPoint, 4);
        EXPECT_EQ(p.form.Label5.Caption, "3");
        // Vertices hold offsets from a rounded origin: 662345.125 - 660000 = 2345.125 and
        // 7196000.5 - 7190000 = 6000.5. These fractions are exact in binary, so plain equality
        // will do.
        EXPECT_EQ(p.store.OriginX, 660000);
        EXPECT_EQ(p.store.OriginY, 7190000);
        EXPECT_EQ(p.store.Vertex[1].X, 2345.125);
        EXPECT_EQ(p.store.Vertex[1].Y, 6000.5);
        EXPECT_EQ(p.store.Vertex[1].Z, 812.25);
        EXPECT_EQ(p.ElevationMin, 810);
        EXPECT_EQ(p.ElevationMax, 815.5);
        EXPECT_EQ(p.HandleSeed, 100);
        EXPECT_TRUE(p.form.Button2.Enabled);
        EXPECT_TRUE(f.host.messages.empty());
    }
}

TEST(LoadExchangePoints, CadVersionIsTheRoundedFirstTenCharacters)
{
    // Halves go to the even neighbour: 14.5 gives 14 but 15.5 gives 16. In "  12      99" the
    // first ten characters end just before the 99, and of thirteen digits the first ten remain,
    // which still fit an int.
    const struct {
        const char* line1;
        int version;
    } cases[] = {{"14.5", 14}, {"15.5", 16}, {"  12      99", 12}, {"1234567890123", 1234567890}};
    for (const auto& c : cases) {
        ProgramFixture f;
        f.start(std::string(c.line1) + "\r\n500\r\n1 1 1\r\n");
        EXPECT_EQ(f.program->CadVersion, c.version) << c.line1;
    }
}

TEST(LoadExchangePoints, ZeroTriplesAndZeroElevations)
{
    // A triple of zeros is never a point; elevation 0 is kept only on request.
    const std::string dat = "15\r\n1000\r\n10 10 5\r\n0 0 0\r\n20 10 0\r\n20 20 7\r\n30 30 0\r\n";
    // The fixture starts with the zero switch on. Of the five triples, 20 10 0 and 30 30 0 are
    // counted as skipped; 0 0 0 is dropped without being counted, so the caption says 2 and not 3.
    ProgramFixture skip;
    skip.start(dat);
    EXPECT_EQ(skip.program->PointCount, 2);
    EXPECT_EQ(skip.program->ZeroSkippedCount, 2);
    EXPECT_EQ(skip.program->form.cbtc0.Caption, "Não Triangular 2 pontos com Cota = 0.00");

    ProgramFixture keep;
    keep.program->form.cbtc0.Checked = false;
    keep.start(dat);
    EXPECT_EQ(keep.program->PointCount, 4);
    EXPECT_EQ(keep.program->ZeroSkippedCount, 0);
    EXPECT_EQ(keep.program->form.cbtc0.Caption, "Não Triangular  Cota = 0.00");
    EXPECT_EQ(keep.program->ElevationMin, 0);
}

TEST(LoadExchangePoints, AnElevationThatIsZeroOnceStoredIsZero)
{
    // 1e-400 is below the smallest positive double, so a zero test made on a wider type before
    // storing would let this point through with elevation 0.
    ProgramFixture f;
    f.start("15\r\n1000\r\n10 10 5\r\n20 20 6\r\n30 30 7\r\n40 40 1e-400\r\n");
    EXPECT_EQ(f.program->PointCount, 3);
    EXPECT_EQ(f.program->ZeroSkippedCount, 1);
}

TEST(LoadExchangePoints, BadFilesAreReportedAndLeaveCalcularDisabled)
{
    // Messages are matched as substrings, so a case may give just the start. The stray number case
    // holds 4 + 3 + 5 = 12 numbers, a multiple of three: a check of the total would pass it, and
    // only a check by line finds it. The s suffix keeps the NUL bytes, where a plain literal would
    // end at the first.
    const struct {
        const char* name;
        std::optional<std::string> dat; // none: no dtm.dat at all
        const char* message;
    } cases[] = {
        {"missing", std::nullopt, "dtm.dat: não foi possível abrir o arquivo"},
        {"bad token", "15\r\n1000\r\n1 2 3\r\n4 5 6\r\n7 8 9,5\r\n",
         "dtm.dat, linha 5: \"9,5\" não é um número válido: o separador decimal é o ponto."},
        {"bad version", "AutoCAD\r\n1000\r\n1 2 3\r\n",
         "dtm.dat, linha 1: \"AutoCAD\" não é um número válido."},
        {"empty file", "", "dtm.dat: o arquivo está vazio."},
        // Numbers that stop fitting the lines would shift every later point:
        // the line where they stop is named, never read on.
        {"cut inside the last line", "15\r\n1000\r\n10 10 5\r\n20 20 6\r\n30 30 7\r\n40 40",
         "dtm.dat, linha 6: \"40 40\" tem 2 números, que não formam pontos de três (E N Z)."},
        {"a stray number", "15\r\n1000\r\n10 10 8 0\r\n20 20 6\r\n30 30 7 40 40\r\n",
         "dtm.dat, linha 3: \"10 10 8 0\" tem 4 números"},
        {"NUL bytes where the end was", "15\r\n1000\r\n10 10 5\r\n20 20 6\r\n3\0\0\0\0\0\0\0"s,
         "dtm.dat, linha 5: \"3\\x00\\x00\\x00\\x00\\x00\\x00\\x00\" tem bytes nulos"},
        {"an empty scale line", "15\r\n\r\n10 10 5\r\n20 20 6\r\n30 30 7\r\n",
         "dtm.dat, linha 2: \"\" não é uma escala de desenho válida"},
        {"more than the scale on its line", "15\r\n1000 10\r\n10 5\r\n20 20 6\r\n30 30 7\r\n",
         "dtm.dat, linha 2: \"1000 10\" tem mais que a escala do desenho"},
        {"a value beyond any coordinate", "15\r\n1000\r\n10 10 5\r\n20 1e13 6\r\n30 30 7\r\n",
         "dtm.dat, linha 4: \"1e13\" passa do maior valor que uma coordenada ou cota pode ter"},
        {"a value beyond any number", "15\r\n1000\r\n10 10 5\r\n20 20 1e400\r\n30 30 7\r\n",
         "dtm.dat, linha 4: \"1e400\""},
    };
    for (const auto& c : cases) {
        ProgramFixture f;
        if (c.dat)
            f.suite.write("dtm.dat", *c.dat);
        EXPECT_FALSE(f.program->Start(false)) << c.name;
        // This has to be an ASSERT, since the next check indexes messages[0].
        ASSERT_EQ(f.host.messages.size(), 1u) << c.name;
        EXPECT_NE(f.host.messages[0].find(c.message), std::string::npos)
            << c.name << ": " << f.host.messages[0];
        EXPECT_FALSE(f.program->form.Button2.Enabled) << c.name;
    }
}

TEST(LoadExchangePoints, AHeaderWithoutPointsIsNoError)
{
    // Start succeeds and reports nothing, yet Button2 stays disabled because there is nothing to
    // calculate from.
    ProgramFixture f;
    EXPECT_TRUE(f.start("15\r\n1000\r\n"));
    EXPECT_EQ(f.program->PointCount, 0);
    EXPECT_EQ(f.program->form.Label5.Caption, "0");
    EXPECT_FALSE(f.program->form.Button2.Enabled);
    EXPECT_TRUE(f.host.messages.empty());
}

TEST(LoadExchangePoints, SeveralPointsOnALineAllFindRoom)
{
    // Four lines, twenty-one points: the numbers may stand several to a line.
    std::string dat = "15\r\n1000\r\n";
    // All sixty numbers go on one line, so room reserved by counting lines would be too small for
    // the 21 points.
    for (int i = 1; i <= 20; ++i)
        dat += std::to_string(i) + " " + std::to_string(i * 2) + " 5 ";
    dat += "\r\n1 1 1\r\n";
    ProgramFixture f;
    EXPECT_TRUE(f.start(dat));
    // The streamed messages[0] is evaluated only when the check fails, so the empty list is not
    // indexed on success.
    EXPECT_TRUE(f.host.messages.empty()) << f.host.messages[0];
    EXPECT_EQ(f.program->PointCount, 21);
    EXPECT_EQ(f.program->store.NextPoint, 22);
    EXPECT_TRUE(f.program->form.Button2.Enabled);
}

TEST(LoadExchangePoints, ACancelStopsALongLoad)
{
    test::TempSuite suite;
    std::string dat = "15\r\n1000\r\n";
    for (int i = 0; i < 70000; ++i)
        dat +=
            std::to_string(660000 + i % 300) + " " + std::to_string(7196000 + i / 300) + " 800\r\n";
    suite.write("dtm.dat", dat);
    TDelaunay store;
    ExchangePoints found;
    test::RecordingProgress progress;
    // Set before the load, so the first poll already throws. The 70000 points are enough to reach
    // that poll, which comes with 65535 points counted, and found keeps that count after the
    // exception.
    progress.cancelled = true;
    EXPECT_THROW(LoadExchangePoints(store, suite.path("dtm.dat"), 0, true, found, progress),
                 CancelledError);
    EXPECT_EQ(progress.polls, 1);
    EXPECT_EQ(found.PointCount, 65535); // read until the first look
}

} // namespace
} // namespace dtm
