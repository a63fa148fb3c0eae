/*
 * Drives whole runs through the two button handlers over a temporary folder and judges them by the
 * returned outcome, RunStatus, the host's record and the files left behind. A test fills the form
 * and prepares the host's answers first, then calls Button2Click, which does the whole run before
 * it returns. The outcomes differ in what they leave: a finished run sets RunStatus to 1 and
 * closes the window, a cancelled or failed one closes it with RunStatus 0, and a refused one keeps
 * it open for another try. Drawings pass through dtm.dxf.tmp, so an earlier dtm.dxf survives a run
 * that does not finish.
 */
#include "run/run.h"

#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace dtm {
namespace {

using test::ProgramFixture;

// A fixture already started on the small survey, for tests that need no files or arguments of
// their own before the start. Tests that do need them use ProgramFixture directly and call start
// themselves.
struct Loaded : ProgramFixture {
    // EXPECT is used because the ASSERT macros return from the function on failure, which a
    // constructor does not allow. A failed start is therefore reported, but the test goes on.
    Loaded() { EXPECT_TRUE(start(test::smallSurvey())); }
    Program& p() { return *program; }
    bool drawingEnds() const
    {
        // The closing group is exactly 10 bytes: "  0" and "EOF" are 3 each, and the two line ends
        // 2 each. The size test comes first because the subtraction would wrap around on a shorter
        // file and make substr throw. An ending cut off in the middle fails the comparison.
        const std::string d = suite.read("dtm.dxf");
        return d.size() > 10 && d.substr(d.size() - 10) == "  0\r\nEOF\r\n";
    }
};

TEST(Run, ADrawingRunWritesTheDrawingAndTheSettingsAndCloses)
{
    Loaded f;
    f.p().form.Edit8.Text = "MDT";
    EXPECT_EQ(Button2Click(f.p()), RunOutcome::Finished);
    EXPECT_TRUE(f.drawingEnds());
    EXPECT_NE(f.suite.read("dtm.dxf").find("3DFACE"), std::string::npos);
    // Edit8 is the first line of the settings file: three letters and the line end make the 5
    // bytes compared.
    EXPECT_EQ(f.suite.read("dtm.cfg").substr(0, 5), "MDT\r\n");
    EXPECT_EQ(f.p().RunStatus, 1);
    EXPECT_EQ(f.host.closes, 1);
    EXPECT_EQ(f.p().Settings.CurveMode,
              CurveKind::ControlPointSpline); // the default segment kind is 1
    EXPECT_FALSE(f.p().form.Button2.Visible);
    EXPECT_TRUE(f.p().form.pb2.Visible);
    // Neither working file may outlive the run: the drawing has taken its final name by now, and
    // dtm2.dat is gone too.
    EXPECT_FALSE(f.suite.exists("dtm.dxf.tmp"));
    EXPECT_FALSE(f.suite.exists("dtm2.dat"));
    // One run per program.
    EXPECT_EQ(Button2Click(f.p()), RunOutcome::NotStarted);
    // The refused second click must not close again, so the count stays at the 1 left by the first
    // run.
    EXPECT_EQ(f.host.closes, 1);
}

TEST(Run, FacesFollowTheirSwitches)
{
    // Without an argument cb3 asks for the faces and dx10 suppresses them even when cb3 is set.
    // With the argument the faces come although cb3 is off, and dx10 still suppresses them. The
    // argument is given in both letter cases because both have to select the same mode.
    const struct {
        bool cb3, dx10;
        std::optional<std::string> arg;
        bool faces;
    } cases[] = {
        {true, false, std::nullopt, true},     {false, false, std::nullopt, false},
        {true, true, std::nullopt, false},     {false, false, "naotriangular", true},
        {false, true, "NAOTRIANGULAR", false},
    };
    for (const auto& c : cases) {
        // The argument goes to the constructor and dtm.tri has to be in the folder before start,
        // which is why this test cannot use Loaded.
        ProgramFixture f(c.arg);
        // The automatic modes take their surface from dtm.tri: two triangles.
        f.suite.write("dtm.tri", "15\r\n1000\r\n1\r\n-9999\r\n2\r\n"
                                 "660000\r\n7196000\r\n800\r\n660010\r\n7196000\r\n801\r\n"
                                 "660010\r\n7196010\r\n802\r\n660000\r\n7196000\r\n800\r\n"
                                 "660010\r\n7196010\r\n802\r\n660000\r\n7196010\r\n803\r\n"
                                 "FIM\r\n");
        ASSERT_TRUE(f.start(test::smallSurvey()));
        // Two triangles of three corners give the 6 points expected below, with the shared corners
        // counted twice. The highest corner is 803, while the survey in dtm.dat ends at 806, so
        // both values tell which file was read. The upper-case argument passes through the same
        // check.
        if (c.arg) {
            // The zero-elevation switch reloads the prepared triangulation, not dtm.dat.
            f.program->form.cbtc0.Checked = !f.program->form.cbtc0.Checked;
            f.program->cbtc0Click();
            EXPECT_EQ(f.program->form.Label5.Caption, "6");
            EXPECT_EQ(f.program->ElevationMax, 803);
        }
        f.program->form.cb3.Checked = c.cb3;
        f.program->form.dx10.Checked = c.dx10;
        // Index 0 selects polylines, which the last check of the loop finds again in the settings
        // kept by the program.
        f.program->form.rg1.ItemIndex = 0;
        EXPECT_EQ(Button2Click(*f.program), RunOutcome::Finished);
        EXPECT_EQ(f.suite.read("dtm.dxf").find("3DFACE") != std::string::npos, c.faces)
            << c.cb3 << c.dx10 << c.arg.value_or("");
        EXPECT_EQ(f.program->Settings.CurveMode, CurveKind::Polyline);
    }
}

// Presses "Cancelar" once in each of three stages and answers it both ways. A yes has to undo
// everything the run had begun, while a no has to let it end as if the button had not been
// touched.
TEST(Run, CancelDuringEachLongStage)
{
    for (const char* stage : {"Calculando Triangulação . . .", "Desenhando Triangulação . . .",
                              "Desenhando Curvas de Nível . . ."}) {
        for (bool yes : {true, false}) {
            Loaded f;
            f.suite.write("dtm.dxf", "the previous drawing");
            f.host.answers = {yes};
            // The host calls this while the run is working, so the click arrives in the middle of
            // a stage, as it would from a user. The stage is recognised by the status text. The
            // test for an empty question list limits it to one click: after a no the same stage
            // goes on pumping and would ask again.
            f.host.onPump = [&] {
                if (f.p().form.sb1.SimpleText == stage && f.host.questions.empty())
                    Button1Click(f.p());
            };
            const RunOutcome outcome = Button2Click(f.p());
            // Exactly one question also proves that the stage was reached. If its status text
            // never appeared, no click would happen and the run would finish unnoticed.
            ASSERT_EQ(f.host.questions.size(), 1u) << stage;
            EXPECT_EQ(f.host.questions[0],
                      "Cancelar o Processo: Deseja cancelar o cálculo das curvas ?");
            EXPECT_EQ(f.host.closes, 1);
            if (yes) {
                EXPECT_EQ(outcome, RunOutcome::Cancelled) << stage;
                EXPECT_EQ(f.p().RunStatus, 0);
                // The old drawing is intact even when the cancel comes while curves are being
                // drawn, because the new one was still under its temporary name.
                EXPECT_EQ(f.suite.read("dtm.dxf"), "the previous drawing");
                EXPECT_FALSE(f.suite.exists("dtm.cfg"));
                EXPECT_FALSE(f.suite.exists("dtm.dxf.tmp"));
                Button1Click(f.p()); // already cancelled: nothing more is asked
                EXPECT_EQ(f.host.questions.size(), 1u);
            } else {
                EXPECT_EQ(outcome, RunOutcome::Finished) << stage;
                EXPECT_EQ(f.p().RunStatus, 1);
                EXPECT_TRUE(f.drawingEnds());
                EXPECT_TRUE(f.suite.exists("dtm.cfg"));
            }
            // Cancelled or not, wherever it stopped.
            EXPECT_EQ(f.suite.read("dtm.cur"), "eof\r\n") << stage << yes;
        }
    }
}

// The upper levels traced on a second core give the drawing, byte for byte,
// and the surface marks of one core; "Cancelar" stops both.
TEST(Run, TracingOnTwoCoresChangesNothing)
{
    // All three curve shapes are traced, each with one core and with two, and the results are
    // compared after both runs have ended.
    for (int kind : {0, 1, 2}) {
        std::string drawing[2];
        std::vector<std::uint8_t> removed[2];
        for (int cores = 1; cores <= 2; ++cores) {
            Loaded f;
            // The threshold selects the path: 0 is reached by any amount of work, and 1 << 30 is
            // far above what this survey gives, so the first pass stays on one core.
            f.p().TwoCoreTracingFrom = cores == 2 ? 0 : 1 << 30;
            f.p().form.rg1.ItemIndex = kind;
            // From 800 to 806 in steps of 0.25 there are 25 levels, enough to share out between
            // two cores.
            f.p().form.Edit2.Text = "0.25"; // a few dozen levels
            ASSERT_EQ(Button2Click(f.p()), RunOutcome::Finished) << kind;
            drawing[cores - 1] = f.suite.read("dtm.dxf");
            const TDelaunay& store = f.p().store;
            // Triangles are numbered from 1 to TriangleCount inclusive. The marks are copied out
            // because the store dies with the fixture at the end of each pass.
            for (std::int32_t t = 1; t <= store.TriangleCount; ++t)
                removed[cores - 1].push_back(store.Triangle[t].Removed);
        }
        EXPECT_EQ(drawing[0], drawing[1]) << kind;
        EXPECT_EQ(removed[0], removed[1]) << kind;
        // Two lists without a single mark would be equal as well, so at least one triangle has to
        // be marked for the comparison above to mean anything.
        EXPECT_GT(std::count(removed[0].begin(), removed[0].end(), 1), 0);
    }

    Loaded f;
    // The cancel is repeated with the second core at work: the run has to stop both and still
    // return normally, with dtm.cur written.
    f.p().TwoCoreTracingFrom = 0;
    f.p().form.Edit2.Text = "0.25";
    f.host.answers = {true};
    f.host.onPump = [&] {
        if (f.p().form.sb1.SimpleText == "Desenhando Curvas de Nível . . ." &&
            f.host.questions.empty())
            Button1Click(f.p());
    };
    EXPECT_EQ(Button2Click(f.p()), RunOutcome::Cancelled);
    EXPECT_EQ(f.suite.read("dtm.cur"), "eof\r\n");
}

// Outside a run "Cancelar" only closes: there is no calculation to ask about.
TEST(Run, CancelarOutsideARunCloses)
{
    const struct {
        const char* before; // what happened first
        int status;
    } cases[] = {{"nothing", 0}, {"a run", 1}, {"a failed run", 0}};
    for (const auto& c : cases) {
        Loaded f;
        // A finished run and a failed one have each closed the window once already, so the click
        // has to add one to that count. With no run before it, the count goes from 0 to 1.
        int closes = 0;
        if (std::string(c.before) != "nothing") {
            // A directory with the temporary drawing's name keeps the file from being created,
            // which makes the run fail.
            if (std::string(c.before) == "a failed run")
                std::filesystem::create_directory(f.suite.path("dtm.dxf.tmp"));
            Button2Click(f.p());
            closes = 1;
        }
        Button1Click(f.p());
        EXPECT_EQ(f.p().RunStatus, c.status) << c.before;
        EXPECT_EQ(f.host.closes, closes + 1) << c.before;
        EXPECT_TRUE(f.host.questions.empty()) << c.before;
    }
}

// The masters of intervals that do not divide are told beside the run's
// outcome too, for a drawing; a terrain model has no curves.
TEST(Run, TheSummaryNamesTheMastersOfIntervalsThatDoNotDivide)
{
    // Masters of 5 and auxiliaries of 2 meet at multiples of 10, and from 800 to 806 that is 800
    // alone, the level named in the notice. With auxiliaries of 1 each multiple of 5 is also an
    // auxiliary level, so there is nothing to tell. The third row repeats the first intervals for
    // a model, where the notice has to stay away.
    const struct {
        const char* aux;
        bool exportModel;
        std::vector<std::string> notices;
    } cases[] = {
        {"2",
         false,
         {"O intervalo das curvas mestras (5) não é múltiplo do das auxiliares (2): só serão "
          "mestras as curvas a cada 10 (800)"}},
        {"1", false, {}},
        {"2", true, {}},
    };
    for (const auto& c : cases) {
        Loaded f; // elevations 800 to 806, master interval 5
        f.p().form.Edit2.Text = c.aux;
        f.p().form.rg1.ItemIndex = 0;
        if (c.exportModel) {
            f.p().form.dx2.Checked = true;
            // Assigning Checked sets just the value, so the click handler is called by hand to
            // bring the rest of the form in line.
            dx2Click(f.p().form);
            f.host.saveFile = f.suite.path("modelo.mdt");
        }
        ASSERT_EQ(Button2Click(f.p()), RunOutcome::Finished);
        EXPECT_EQ(SurfaceNotices(f.p()), c.notices) << c.aux;
        if (!c.exportModel) {
            // The status bar shows the first notice, or an empty text when there is none.
            EXPECT_EQ(f.p().form.sb1.Notice, c.notices.empty() ? "" : c.notices[0]);
        }
    }
}

TEST(Run, TheExportPath)
{
    {
        Loaded f;
        f.p().form.dx2.Checked = true;
        dx2Click(f.p().form);
        f.host.saveFile = f.suite.path("modelo.mdt");
        EXPECT_EQ(Button2Click(f.p()), RunOutcome::Finished);
        // Comparing the whole list shows that the dialog opened once, with the filter for terrain
        // models.
        EXPECT_EQ(f.host.dialogs,
                  std::vector<std::string>{"Arquivo de Modelo Digital do Terreno (*.mdt)|*.mdt"});
        EXPECT_EQ(f.suite.read("modelo.mdt").substr(0, 20), "Modelo Digital V-2\r\n");
        EXPECT_FALSE(f.suite.exists("dtm.dxf"));
        EXPECT_FALSE(f.suite.exists("dtm.cfg")); // the export path saves no settings
        EXPECT_EQ(f.p().RunStatus, 1);
    }
    {
        Loaded f; // the dialog cancelled: nothing is computed, and nothing reported as done
        // Clearing dx1 leads to the export dialog as well. No saveFile is set here, which the
        // recording host gives back as a cancelled dialog.
        f.p().form.dx1.Checked = false;
        dx1Click(f.p().form);
        EXPECT_EQ(Button2Click(f.p()), RunOutcome::Cancelled);
        // No triangles means that the file name was asked for before the surface was computed.
        EXPECT_EQ(f.p().store.TriangleCount, 0);
        EXPECT_EQ(f.p().RunStatus, 0);
        EXPECT_EQ(f.host.closes, 1);
    }
}

TEST(Run, BadSettingsAreRefusedBeforeAnythingIsWritten)
{
    // A single comma that would read as a number with a point gets the hint about the separator,
    // while "1,5,0" is no number either way and gets the general message. A control character is
    // shown escaped: the tab in "MDT\tA" appears in the message as a backslash and a t. The blank
    // layer name has its own message, since no forbidden character is in it.
    const struct {
        // A pointer to member lets each row name the edit box it spoils, so one loop serves them
        // all.
        TEdit FormState::*edit;
        const char* text;
        const char* message;
    } cases[] = {
        {&FormState::Edit7, "abc", "\"Dist. Máxima:\" = \"abc\" não é um número válido."},
        {&FormState::Edit10, "", "\"Âng. Mínimo\" = \"\" não é um número válido."},
        {&FormState::Edit1, "0",
         "O intervalo das curvas mestras = \"0\" precisa ser maior que zero."},
        {&FormState::Edit2, "-1",
         "O intervalo das curvas auxiliares = \"-1\" precisa ser maior que zero."},
        {&FormState::Edit2, "1,5",
         "O intervalo das curvas auxiliares = \"1,5\" não é um número válido: o separador "
         "decimal é o ponto."},
        {&FormState::Edit7, "1,5,0", "\"Dist. Máxima:\" = \"1,5,0\" não é um número válido."},
        // Layer names a DXF reader would take as broken table entries.
        {&FormState::Edit3, "CURVAS_1/1000",
         "\"Layer\" (Curvas Mestras) = \"CURVAS_1/1000\" não pode ser nome de um layer: os "
         "caracteres < > / \\ \" : ; ? * | = ` e os de controle não são aceitos."},
        {&FormState::Edit4, "a|b",
         "\"Layer\" (Curvas Auxiliares) = \"a|b\" não pode ser nome de um layer: os "
         "caracteres < > / \\ \" : ; ? * | = ` e os de controle não são aceitos."},
        {&FormState::Edit8, "MDT\tA",
         "\"Layer\" (Modelo Digital) = \"MDT\\tA\" não pode ser nome de um layer: os "
         "caracteres < > / \\ \" : ; ? * | = ` e os de controle não são aceitos."},
        {&FormState::Edit8, " ",
         "\"Layer\" (Modelo Digital) = \" \" não pode ser vazio: é o nome de um layer."},
    };
    for (const auto& c : cases) {
        Loaded f;
        f.suite.write("dtm.dxf", "the previous drawing");
        f.p().form.*c.edit = TEdit{{}, c.text, ""};
        EXPECT_EQ(Button2Click(f.p()), RunOutcome::Refused) << c.text;
        // One message in all: the first bad setting ends the check and is not reported twice.
        EXPECT_EQ(f.host.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(f.suite.read("dtm.dxf"), "the previous drawing");
        EXPECT_FALSE(f.suite.exists("dtm.cfg"));
        EXPECT_EQ(f.host.closes, 0); // the window stays for a correction
        // A refusal has to leave the button usable, unlike a finished run, after which a further
        // click is NotStarted.
        EXPECT_TRUE(f.p().form.Button2.Enabled);
        (f.p().form.*c.edit).Text = c.edit == &FormState::Edit3   ? "Mestras"
                                    : c.edit == &FormState::Edit4 ? "Auxiliares"
                                    : c.edit == &FormState::Edit8 ? "MDT"
                                                                  : "50";
        EXPECT_EQ(Button2Click(f.p()), RunOutcome::Finished); // and then runs
    }
}

TEST(Run, SettingsThatOverflowTheLevelTableAreRefused)
{
    Loaded f; // elevations 800 to 806
    f.suite.write("dtm.dxf", "the previous drawing");
    // The message counts 700001 levels, which is 7 / 0.00001 + 1: the span counted is 7, one more
    // than the 6 between the lowest and the highest point. This is far above the limit of 150000,
    // so the run is refused before the old drawing is touched.
    f.p().form.Edit2.Text = "0.00001";
    EXPECT_EQ(Button2Click(f.p()), RunOutcome::Refused);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0],
              "Com os intervalos 5 e 0.00001 seriam 700001 níveis de curvas; o máximo é 150000.");
    EXPECT_EQ(f.suite.read("dtm.dxf"), "the previous drawing");
}

TEST(Run, SettingsThatCannotBeSavedLeaveTheDrawingDone)
{
    Loaded f;
    // The directory has something inside, so it cannot simply be replaced by a file of that name.
    // The settings are saved after the drawing, so their failure costs a message and not the
    // result.
    std::filesystem::create_directories(f.suite.path("dtm.cfg") / "in the way");
    EXPECT_EQ(Button2Click(f.p()), RunOutcome::Finished);
    EXPECT_EQ(f.p().RunStatus, 1);
    EXPECT_NE(f.suite.read("dtm.dxf").find("EOF"), std::string::npos);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_NE(f.host.messages[0].find("dtm.cfg"), std::string::npos) << f.host.messages[0];
    EXPECT_NE(f.host.messages[0].find("O desenho foi gravado"), std::string::npos);
}

TEST(Run, AnOutputErrorIsNoSuccess)
{
    Loaded f;
    // This is the opposite case to settings that cannot be saved: without its drawing the run has
    // failed, RunStatus stays 0 and no settings are written.
    std::filesystem::create_directory(f.suite.path("dtm.dxf.tmp")); // the drawing cannot be created
    EXPECT_EQ(Button2Click(f.p()), RunOutcome::Failed);
    EXPECT_EQ(f.p().RunStatus, 0);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_NE(f.host.messages[0].find("dtm.dxf"), std::string::npos) << f.host.messages[0];
    // The file the user knows, not the temporary one on its way.
    EXPECT_EQ(f.host.messages[0].find(".tmp"), std::string::npos) << f.host.messages[0];
    EXPECT_EQ(f.suite.read("dtm.cur"), "eof\r\n");
    EXPECT_EQ(f.host.closes, 1);
    EXPECT_FALSE(f.suite.exists("dtm.cfg"));
}

TEST(Run, AStageThatRefusesItsDataFailsTheRun)
{
    ProgramFixture f;
    f.program->form.Edit2.Text = "20"; // few enough levels for the range
    // The point with the smallest easting stands above the coordinate limit.
    ASSERT_TRUE(f.start("15\r\n1000\r\n660000 7196000 100000.5\r\n660010 7196000 2\r\n"
                        "660003 7196008 3\r\n660009 7196009 4\r\n"));
    f.suite.write("dtm.dxf", "the previous drawing");
    // The settings are valid here and the data is at fault, so the outcome is Failed and not
    // Refused, and the window closes. The triangulation's own message reaches the user unchanged.
    EXPECT_EQ(Button2Click(*f.program), RunOutcome::Failed);
    EXPECT_EQ(f.host.messages, std::vector<std::string>{"Triangulação não pode ser realizada com "
                                                        "valores de coordenadas muito altos."});
    EXPECT_EQ(f.program->RunStatus, 0);
    EXPECT_EQ(f.suite.read("dtm.dxf"), "the previous drawing");
    EXPECT_FALSE(f.suite.exists("dtm.dxf.tmp"));
    EXPECT_EQ(f.host.closes, 1);
}

TEST(Run, CurvesOnTheMasterLayerAreMasterCurves)
{
    // With one layer for both kinds, every curve is on the master layer.
    for (const bool shared : {false, true}) {
        Loaded f;
        // Polylines make each curve an LWPOLYLINE entity, which can be counted in the text of the
        // drawing.
        f.p().form.rg1.ItemIndex = 0;
        f.p().form.cb1.Checked = false;
        if (shared)
            f.p().form.Edit3.Text = f.p().form.Edit4.Text = "Curvas";
        ASSERT_EQ(Button2Click(f.p()), RunOutcome::Finished);
        const std::string d = f.suite.read("dtm.dxf");
        std::size_t polylines = 0, masters = 0;
        // Stepping one past each match makes the next search start behind it; without the step the
        // same entity would be found for ever.
        for (std::size_t at = 0; (at = d.find("  0\r\nLWPOLYLINE\r\n", at)) != std::string::npos;
             ++at)
            ++polylines;
        for (std::size_t at = 0; (at = d.find("1000\r\nMESTRA\r\n", at)) != std::string::npos; ++at)
            ++masters;
        ASSERT_GT(polylines, 0u);
        if (shared) {
            // Every curve carries the master mark when both kinds share a layer. With separate
            // layers only levels such as 800 and 805 are masters, so the marks are fewer than the
            // curves but not absent.
            EXPECT_EQ(masters, polylines);
        } else {
            EXPECT_GT(masters, 0u);
            EXPECT_LT(masters, polylines);
        }
    }
}

// The small survey (20 x 15 points at 10 m) with extra points at the plan
// position of its first point, E 660000 N 7196000, elevation 800.
std::string surveyWith(const std::string& extra)
{
    return test::smallSurvey() + extra;
}

TEST(Run, PointsAtOnePositionWithOtherElevationsAreReported)
{
    // Which point of a pair comes first follows the sort by easting.
    const auto line = [](const char* z1, const char* z2) {
        return std::string("  Coord E=660000.000 - Coord N=7196000.000 - Cota 1º Ponto=") + z1 +
               " - Cota 2º Ponto=" + z2;
    };
    // The first two rows lie on either side of the height tolerance: 0.005 is taken as the same
    // elevation, 0.02 is reported. Three points at one position give three pairs, each compared
    // with each. The last row shows that a plan distance of 0.00005 still counts as one position.
    const struct {
        const char* name;
        std::string extra;
        std::vector<std::pair<const char*, const char*>> pairs; // elevations, either order
    } cases[] = {
        {"5 mm apart in height", "660000 7196000 800.005\r\n", {}},
        {"2 cm apart", "660000 7196000 800.02\r\n", {{"800.000", "800.020"}}},
        {"three at one position",
         "660000 7196000 801\r\n660000 7196000 802\r\n",
         {{"800.000", "801.000"}, {"800.000", "802.000"}, {"801.000", "802.000"}}},
        {"0.05 mm apart in plan", "660000.00005 7196000 801\r\n", {{"800.000", "801.000"}}},
    };
    for (const auto& c : cases) {
        ProgramFixture f;
        ASSERT_TRUE(f.start(surveyWith(c.extra))) << c.name;
        EXPECT_EQ(Button2Click(*f.program), RunOutcome::Finished) << c.name; // "SIM"
        if (c.pairs.empty()) {
            EXPECT_TRUE(f.host.duplicateReports.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(f.host.duplicateReports.size(), 1u) << c.name;
        const DuplicateReport& r = f.host.duplicateReports[0];
        ASSERT_EQ(r.Lines.size(), c.pairs.size()) << c.name;
        for (const auto& [z1, z2] : c.pairs) {
            // Both orders are counted together and have to give exactly 1, so a pair listed in
            // either order passes and one listed twice does not.
            const bool listed = std::count(r.Lines.begin(), r.Lines.end(), line(z1, z2)) +
                                    std::count(r.Lines.begin(), r.Lines.end(), line(z2, z1)) ==
                                1;
            EXPECT_TRUE(listed) << c.name << ": " << z1 << " " << z2;
        }
        // The number in the heading is the number of pairs, not of points: three points at one
        // position are announced as 3, but so would three separate pairs be.
        EXPECT_EQ(r.Heading, "Existem " + std::to_string(c.pairs.size()) +
                                 " pontos de coordenadas X e Y iguais e com cotas diferentes.\r"
                                 "Verifique se existem linhas obrigatórias 3D sobre os pontos "
                                 "lundero com cotas diferentes do ponto, ou pontos duplicados com "
                                 "cotas diferentes, ou ainda pontos 3D com cota diferente do ponto "
                                 "Lundero.");
        EXPECT_EQ(r.Question, "Deseja continuar o cálculo das curvas?\rO programa usará somente um "
                              "ponto em cada coordenada de maneira aleatória.");
    }
}

TEST(Run, ANaoToTheDuplicateReportWritesNoDrawing)
{
    // No surface was asked for: the CAD side must not take an empty drawing as done.
    for (const bool drawing : {true, false}) {
        ProgramFixture f;
        ASSERT_TRUE(f.start(surveyWith("660000 7196000 801\r\n")));
        f.suite.write("dtm.dxf", "the previous drawing");
        f.host.duplicateAnswer = false;
        if (!drawing) {
            f.program->form.dx2.Checked = true;
            dx2Click(f.program->form);
            f.host.saveFile = f.suite.path("modelo.mdt");
        }
        EXPECT_EQ(Button2Click(*f.program), RunOutcome::Cancelled) << drawing;
        EXPECT_EQ(f.program->RunStatus, 0);
        // In the model case this file was no target at all, and it has to survive there too.
        EXPECT_EQ(f.suite.read("dtm.dxf"), "the previous drawing");
        EXPECT_FALSE(f.suite.exists("modelo.mdt"));
        EXPECT_FALSE(f.suite.exists("dtm.dxf.tmp"));
        EXPECT_EQ(f.suite.read("dtm.cur"), "eof\r\n");
        EXPECT_EQ(f.host.closes, 1);
    }
}

} // namespace
} // namespace dtm
