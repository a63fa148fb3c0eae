/*
 * Starts the program on small surveys through ProgramFixture and checks the form it leaves: which
 * buttons and options are offered, whether "Calcular" is enabled and what the status bar says.
 * Form fields that influence the start are set before it. Later edits are followed by an explicit
 * ShowReadiness or cbtc0Click call, which brings the program up to date with the changed field.
 * Message boxes are counted separately from the status bar notice, since some conditions may only
 * use the latter.
 */
#include "run/readiness.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace dtm {
namespace {

using test::gridPoints;
using test::ProgramFixture;

TEST(PrepareStart, PointCountLimits)
{
    // The cases sit on both sides of three thresholds: 3 points allow a calculation, 10000
    // withdraw the border options and 50000 switch to simplified curves. Hence 9999 still has
    // borders while 10000 does not.
    const struct {
        long points;
        bool calcular, borders, simplified;
    } cases[] = {
        {2, false, true, false},     {3, true, true, false},      {9999, true, true, false},
        {10000, true, false, false}, {49999, true, false, false}, {50000, true, false, true},
    };
    for (const auto& c : cases) {
        ProgramFixture f;
        ASSERT_TRUE(f.start(gridPoints(c.points))) << c.points;
        const Program& p = *f.program;
        const FormState& form = p.form;
        EXPECT_EQ(form.Label5.Caption, std::to_string(c.points));
        EXPECT_EQ(form.Button2.Enabled, c.calcular) << c.points;
        EXPECT_EQ(form.cbeb.Checked, c.borders) << c.points;
        EXPECT_EQ(form.cbeb.Visible, c.borders) << c.points;
        EXPECT_EQ(form.Edit10.Visible, c.borders) << c.points;
        EXPECT_EQ(form.Label15.Visible, c.borders) << c.points;
        EXPECT_EQ(p.SimplifyButtonUsed, c.simplified) << c.points;
        EXPECT_EQ(form.dxcbSimpCurvas.Visible && form.dxcbSimpCurvas.Checked, c.simplified);
        EXPECT_EQ(form.sePrecision.Visible, c.simplified);
        // Button4 and the simplification controls exclude each other, as do ccb1 and dx10 below.
        EXPECT_EQ(form.Button4.Visible, !c.simplified);
        EXPECT_EQ(form.ccb1.Checked, !c.simplified);
        EXPECT_EQ(form.dx10.Checked, c.simplified);
        // The precision is checked only where its field is shown.
        if (c.simplified) {
            EXPECT_EQ(form.sePrecision.Value, 0.1);
        }
        EXPECT_TRUE(f.host.messages.empty());
    }
}

TEST(PrepareStart, TooManyContourLinesDisablesCalcular)
{
    // The deciding figure is the elevation range divided by the interval, with 10000 still
    // accepted: 10000.5 / 1 is over it, 10000 / 1 is exactly on it and 10000.5 / 2 = 5000.25 is
    // well below.
    const struct {
        const char* top;
        const char* interval;
        bool refused;
    } cases[] = {
        {"10000.5", "1", true},
        {"10000", "1", false},
        {"10000.5", "2", false},
        {"10000.5", "abc", false}, // checked when the run starts
    };
    for (const auto& c : cases) {
        ProgramFixture f;
        f.program->form.Edit2.Text = c.interval;
        // The first point lies at elevation 0. With the zero rule on it would be dropped, leaving
        // two points and a range from 5, so "Calcular" would be disabled for another reason.
        f.program->form.cbtc0.Checked = false;
        f.start(std::string("15\r\n1000\r\n1 1 0\r\n2 1 5\r\n2 2 ") + c.top + "\r\n");
        EXPECT_EQ(!f.program->form.Button2.Enabled, c.refused) << c.top << " / " << c.interval;
        // A refused start shows exactly one message box; the advice naming the interval and the
        // range goes to the status bar instead.
        EXPECT_EQ(f.host.messages.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(f.host.messages[0], "O número máximo de curvas de nível foi excedido. Não "
                                          "será possível desenhar as curvas de nível.");
            EXPECT_EQ(f.program->form.sb1.Notice,
                      std::string("Com o intervalo das curvas auxiliares 1, as cotas de 0 a ") +
                          c.top + " dariam mais de 10000 curvas: aumente o intervalo.");
        }
    }
    // A larger interval typed afterwards lets the run start, and a smaller one stops it again.
    ProgramFixture f;
    f.program->form.cbtc0.Checked = false;
    f.start("15\r\n1000\r\n1 1 0\r\n2 1 5\r\n2 2 10000.5\r\n");
    // The range of 10000.5 gives 4000.2 at interval 2.5 and 20001 at 0.5. Returning to 2.5 proves
    // that a refusal leaves nothing behind that keeps the button disabled.
    for (const auto& [interval, enabled] :
         {std::pair{"2.5", true}, {"0.5", false}, {"2.5", true}}) {
        f.program->form.Edit2.Text = interval;
        ShowReadiness(*f.program);
        EXPECT_EQ(f.program->form.Button2.Enabled, enabled) << interval;
        EXPECT_EQ(f.program->form.sb1.Notice.empty(), enabled) << interval;
    }
    // The one message counted here comes from the start, made with the interval the form already
    // had.
    EXPECT_EQ(f.host.messages.size(), 1u); // typing shows no message box
}

// Whenever "Calcular" is disabled for its survey, the status bar says why,
// naming the file the points came from; no interval typed changes that.
TEST(PrepareStart, DisabledCalcularSaysWhy)
{
    const struct {
        const char* mode;
        const char* file; // written with `bytes` besides the survey
        const char* bytes;
        const char* dat; // dtm.dat; none when null
        // The braces mark a file name that the loop replaces by its full path in the temporary
        // suite, which is not known until the fixture exists.
        const char* reason;
    } cases[] = {
        {"", "", "", "15\r\n1000\r\n1 1 5\r\n2 1 6\r\n",
         "São necessários pelo menos 3 pontos para calcular as curvas de nível; {dtm.dat} tem 2."},
        {"", "", "", nullptr,
         "O levantamento não pôde ser lido: {dtm.dat}: não foi possível abrir"},
        {"Arquivo", "nuvem.txt", "660000 7196000 5\r\n660010 7196000 6\r\n", "15\r\n500\r\n",
         "São necessários pelo menos 3 pontos para calcular as curvas de nível; {nuvem.txt} tem "
         "2."},
        {"NAOTRIANGULAR", "dtm.tri", "15\r\n1000\r\n1\r\n-9999\r\n0\r\nFIM\r\n", "15\r\n1000\r\n",
         "{dtm.tri} não tem nenhum triângulo."},
    };
    for (const auto& c : cases) {
        // An empty mode becomes nullopt, so the program starts without a mode argument.
        ProgramFixture f(*c.mode ? std::optional<std::string>(c.mode) : std::nullopt);
        if (*c.file)
            f.suite.write(c.file, c.bytes);
        f.host.importChoice.TextCloud = true;
        f.host.openFiles = {f.suite.path(c.file)};
        if (c.dat)
            f.suite.write("dtm.dat", c.dat);
        // Start is called directly, after the files are written, because one case needs dtm.dat to
        // be absent.
        f.program->Start(false);
        std::string reason = c.reason;
        const std::size_t open = reason.find('{'), close = reason.find('}');
        // The replaced length includes both braces and the inner substring leaves them out:
        // {dtm.dat} is 9 characters, its name 7.
        reason.replace(open, close - open + 1,
                       f.suite.path(reason.substr(open + 1, close - open - 1)).string());
        const FormState& form = f.program->form;
        EXPECT_FALSE(form.Button2.Enabled) << c.reason;
        // Only the beginning is compared, so further detail may follow the reason.
        EXPECT_EQ(form.sb1.Notice.substr(0, reason.size()), reason);
        // A valid interval must not enable the button or replace the reason, since the fault lies
        // in the survey.
        f.program->form.Edit2.Text = "2";
        ShowReadiness(*f.program);
        EXPECT_FALSE(form.Button2.Enabled) << c.reason;
        EXPECT_EQ(form.sb1.Notice.substr(0, reason.size()), reason);
    }
}

// A master interval that is not a multiple of the auxiliary one: the status
// bar names the levels that become masters, and the run may start.
TEST(PrepareStart, IntervalsThatDoNotDivideNameTheirMasters)
{
    const char* const kStart = "O intervalo das curvas mestras (";
    // Masters can only fall where both intervals meet: 5 and 2 meet every 10, while 50 and 15 meet
    // every 150, far more than the 41.8 between the lowest and highest points. An empty notice
    // means that nothing is to be reported, either because the division is whole, as in 5 / 2.5 =
    // 2, or because the text is not a number.
    const struct {
        const char* master;
        const char* aux;
        std::string notice;
    } cases[] = {
        {"5", "2",
         "5) não é múltiplo do das auxiliares (2): só serão mestras as curvas a cada 10 "
         "(810, 820, 830 ...)"},
        {"1", "0.3",
         "1) não é múltiplo do das auxiliares (0.3): só serão mestras as curvas a cada "
         "3 (806, 809, 812 ...)"},
        {"50", "15",
         "50) não é múltiplo do das auxiliares (15): nenhuma curva entre as cotas "
         "803.2 e 845 será mestra"},
        {"5", "1", ""},
        {"5", "2.5", ""},
        {"0.3", "0.1", ""}, // 2.9999... in binary
        {"abc", "2", ""},   // refused by the run
    };
    for (const auto& c : cases) {
        ProgramFixture f;
        f.program->form.Edit1.Text = c.master;
        f.program->form.Edit2.Text = c.aux;
        // The lowest and highest elevations, 803.2 and 845, are the limits quoted in the notice
        // about 50 and 15.
        ASSERT_TRUE(f.start("15\r\n1000\r\n660000 7196000 803.2\r\n660010 7196000 845\r\n"
                            "660000 7196010 820\r\n"));
        const FormState& form = f.program->form;
        EXPECT_TRUE(form.Button2.Enabled);
        EXPECT_EQ(form.sb1.Notice, c.notice.empty() ? "" : kStart + c.notice);
        // The notice is advice only: the button stays enabled and no box interrupts the user.
        EXPECT_TRUE(f.host.messages.empty());
    }
}

TEST(PrepareStart, ReloadWithTheZeroRuleRestoresTheSameRange)
{
    ProgramFixture f;
    f.start("15\r\n1000\r\n10 10 5\r\n20 10 0\r\n20 20 7\r\n");
    // The zero rule is on from the beginning, so the point at 0 is left out and the minimum is 5,
    // not 0.
    const long double firstMin = f.program->ElevationMin;
    EXPECT_EQ(firstMin, 5);

    f.program->form.cbtc0.Checked = false;
    // The click handler reads the survey again, which brings the third point back.
    f.program->cbtc0Click();
    EXPECT_EQ(f.program->ElevationMin, 0);
    EXPECT_EQ(f.program->PointCount, 3);

    f.program->form.cbtc0.Checked = true;
    f.program->cbtc0Click();
    // Exact equality is intended: the second reload has to start its range afresh, or the 0 from
    // the previous load would remain the minimum.
    EXPECT_EQ(f.program->ElevationMin, firstMin);
    EXPECT_EQ(f.program->ElevationMax, 7);
    EXPECT_EQ(f.program->PointCount, 2);
    EXPECT_GE(f.host.pumps, 2);
}

TEST(PrepareStart, DeletesTheRunStatusAndSetsItToOne)
{
    ProgramFixture f;
    // A status file and a zero status left from before must not survive the start; the file
    // returns only when WriteRunStatus is called.
    f.suite.write("dtm.esp", "0");
    f.program->RunStatus = 0;
    f.start(gridPoints(3));
    EXPECT_FALSE(f.suite.exists("dtm.esp"));
    EXPECT_EQ(f.program->RunStatus, 1);
    f.program->WriteRunStatus();
    EXPECT_EQ(f.suite.read("dtm.esp"), "1"); // no line end
}

TEST(PrepareStart, SelectedCurvesSwitchToSimplification)
{
    ProgramFixture f;
    f.suite.write("dtm.lob", "1\r\nCURVAS SELECIONADAS >\r\n");
    // Three points alone would keep the border options and leave simplification off, so the
    // changes checked below come from dtm.lob.
    f.start(gridPoints(3));
    const FormState& form = f.program->form;
    EXPECT_FALSE(form.cbeb.Checked);
    EXPECT_FALSE(form.cbeb.Visible);
    EXPECT_FALSE(form.Edit10.Visible);
    EXPECT_TRUE(form.dxcbSimpCurvas.Visible);
    EXPECT_TRUE(form.dxcbSimpCurvas.Checked);
    EXPECT_TRUE(form.sePrecision.Visible);
    EXPECT_TRUE(f.program->store.WideLineSearch);
    // This flag marks the switch made for 50000 points or more, and stays false when selected
    // curves cause the simplification.
    EXPECT_FALSE(f.program->SimplifyButtonUsed);
}

TEST(PrepareStart, ConstraintSegmentsEnlargeTheStore)
{
    ProgramFixture f;
    // The first line announces three segments and the six numbers after it are two for each. The
    // file has to exist before the start, which sizes the store.
    f.suite.write("dtm.obg", "3\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    f.start(gridPoints(3)); // 5 lines
    // The total is 21. The 5 counts the lines of dtm.dat, its two header lines included, and not
    // the three points.
    EXPECT_EQ(f.program->store.PointCapacity, 5 * 2 + 5 + 3 + 3);
}

} // namespace
} // namespace dtm
