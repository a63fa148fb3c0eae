/*
 * Exercises how a run starts: which mode the first argument gives, which language brevik.ini sets,
 * where the suite folder lies, and what the form and the program hold on creation. The file-based
 * tests fill a TempSuite folder and hand it to ReadLanguage or Program, while a RecordingHost
 * collects the messages, dialogs and event pumps the program causes. The folder tests construct
 * the program first and call Start afterwards, comparing directory contents to see what was
 * touched. The environment test changes process-wide state and has to put it back.
 */
#include "base/error.h"
#include "base/file_lock.h"
#include "run/language.h"
#include "run/start_mode.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

namespace dtm {
namespace {

using test::ProgramFixture;
using test::TempSuite;

// Matching is not uniform in case: "Arquivo" counts only as spelt here, while "reinterpolar" is
// accepted in lower and upper case. An unknown word gives Other, which differs from Interactive,
// the result of having no argument.
TEST(StartMode, FirstArgumentChoosesTheMode)
{
    const struct {
        std::optional<std::string> arg;
        StartMode mode;
    } cases[] = {
        {std::nullopt, StartMode::Interactive},
        {"Arquivo", StartMode::Arquivo},
        {"arquivo", StartMode::Other},
        {"ARQUIVO", StartMode::Other},
        {"reinterpolar", StartMode::Reinterpolar},
        {"REINTERPOLAR", StartMode::Reinterpolar},
        {"NaoTriangular", StartMode::NaoTriangular},
        {"x", StartMode::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseStartMode(c.arg), c.mode) << c.arg.value_or("(none)");
}

TEST(ReadLanguage, TheFirstCharacterOfLine17)
{
    const std::string sixteen =
        "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n";
    const struct {
        std::string content;
        Language language;
    } cases[] = {
        {sixteen + "1 espanol\r\n", Language::Spanish},
        {sixteen + "2\r\n", Language::English},
        {sixteen + "0\r\n", Language::Portuguese},
        {sixteen + "\r\n18\r\n", Language::Portuguese},
        {sixteen, Language::Portuguese},
        {"", Language::Portuguese},
    };
    for (const auto& c : cases) {
        TempSuite suite;
        suite.write("brevik.ini", c.content);
        EXPECT_EQ(ReadLanguage(suite.path("brevik.ini")), c.language) << c.content;
    }

    // Other characters are an error, not a fallback, and the exception carries the line number and
    // the text without its CRLF.
    for (const std::string bad : {"3", "x"}) {
        TempSuite suite;
        suite.write("brevik.ini", sixteen + bad + "\r\n");
        try {
            ReadLanguage(suite.path("brevik.ini"));
            // Reached only when nothing was thrown; without it a ReadLanguage that accepted the
            // bad value would pass unnoticed.
            ADD_FAILURE() << bad;
        } catch (const IoError& e) {
            EXPECT_EQ(e.line(), 17);
            EXPECT_EQ(e.text(), bad);
        }
    }
    // A missing file throws, unlike the existing but empty one above.
    TempSuite empty;
    EXPECT_THROW(ReadLanguage(empty.path("brevik.ini")), IoError);
}

// Sets (or, for nullptr, removes) an environment variable.
void setVariable(const char* name, const char* value)
{
#ifdef _WIN32
    // On Windows an empty value removes the variable, so this one call covers both cases.
    _putenv_s(name, value ? value : "");
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

TEST(SuiteFolder, EnvironmentThenHome)
{
    // The value is copied at once because later changes to the environment may invalidate the
    // pointer; afterwards the pointer serves only to tell whether the variable was set.
    const char* saved = std::getenv("LUNDERO_DIR");
    const std::string keep = saved ? saved : "";
    setVariable("LUNDERO_DIR", "/srv/lundero");
    EXPECT_EQ(SuiteFolder::fromEnvironment().dir(), "/srv/lundero");
    EXPECT_EQ(SuiteFolder::fromEnvironment().file("dtm.dat"), "/srv/lundero/dtm.dat");
    setVariable("LUNDERO_DIR", nullptr);
#ifdef _WIN32
    // Compared as strings, so the trailing backslash counts, and joining a file name must not
    // double it.
    EXPECT_EQ(SuiteFolder::fromEnvironment().dir().string(), "c:\\lundero\\");
    EXPECT_EQ(SuiteFolder::fromEnvironment().file("dtm.dat").string(), "c:\\lundero\\dtm.dat");
#else
    // The parent depends on the user's home, so only the last component can be fixed here.
    EXPECT_EQ(SuiteFolder::fromEnvironment().dir().filename(), "lundero");
#endif
    // If the variable was unset at first, the removal above has already restored that state.
    if (saved)
        setVariable("LUNDERO_DIR", keep.c_str());
}

// Every file of the folder with its bytes (a link as "-> target").
std::map<std::string, std::string> folderContents(const TempSuite& suite)
{
    // Directory iteration has no fixed order; the sorted map makes two snapshots comparable with
    // ==.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(suite.dir())) {
        const std::string name = entry.path().filename().string();
        // Links are recorded by target rather than followed, so replacing a link with a plain file
        // of the same bytes still shows as a change.
        files[name] = entry.is_symlink() ? "-> " + std::filesystem::read_symlink(entry).string()
                                         : suite.read(name);
    }
    return files;
}

// While another run holds the folder, no start mode reads, writes or removes
// anything there: not dtm.esp, not the other run's temporaries.
TEST(SuiteFolder, ARunStartedWhereAnotherWorksTouchesNothing)
{
    // The empty string stands for no argument and is turned into nullopt below.
    for (const char* mode : {"", "Arquivo", "NAOTRIANGULAR", "REINTERPOLAR"}) {
        SCOPED_TRACE(mode);
        TempSuite suite;
        suite.write("dtm.dat", test::smallSurvey());
        suite.write("dtm.esp", "1");
        suite.write("dtm.dxf", "the previous drawing");
        suite.write("dtm.dxf.tmp", "the other run's drawing on its way");
        suite.write("dtm2.dat", "the other run's copy");
        const FileLock otherRun(suite.path("dtm.lock"));
        // Taken after the lock, so that the lock file itself belongs to the expected contents.
        const auto before = folderContents(suite);

        test::RecordingHost host;
        Program program(host, SuiteFolder(suite.dir()),
                        *mode ? std::optional<std::string>(mode) : std::nullopt);
        // Already true before Start is called: construction is enough to find the folder taken.
        EXPECT_TRUE(program.FolderBusy());
        EXPECT_FALSE(program.Start(false));
        EXPECT_EQ(host.messages,
                  std::vector<std::string>{"Já há um cálculo de curvas de nível em andamento na "
                                           "pasta " +
                                           suite.dir().string() +
                                           ": espere que ele termine e calcule de novo."});
        EXPECT_FALSE(program.form.Button2.Enabled);
        EXPECT_FALSE(program.StartRunAtOnce);
        EXPECT_EQ(host.importDialogs, 0);
        program.RunStatus = 0; // as the window's close and dtm-batch's end set it
        // With the folder busy this must write nothing, so dtm.esp keeps its "1" although
        // RunStatus is now 0.
        program.WriteRunStatus();
        EXPECT_EQ(folderContents(suite), before);
    }
}

// A killed run cannot clean up after itself; the next one does, under the
// lock, whatever it goes on to write.
TEST(SuiteFolder, TheNextStartRemovesWhatAKilledRunLeft)
{
    TempSuite suite;
    suite.write("dtm.dat", test::smallSurvey());
    for (const char* leftover :
         {"dtm.dxf.tmp", "dtm2.dat", "dtm.esp.tmp", "dtm.cfg.tmp", "dtm.dat.tmp", "dtm.cur.tmp"})
        suite.write(leftover, "half written");
    test::RecordingHost host;
    Program program(host, SuiteFolder(suite.dir()));
    ASSERT_TRUE(program.Start(false));
    auto left = folderContents(suite);
    // Erasing returns 1 only if the lock file is there, and takes it out so that the survey alone
    // should remain.
    EXPECT_EQ(left.erase("dtm.lock"), 1u);
    EXPECT_EQ(left, (std::map<std::string, std::string>{{"dtm.dat", test::smallSurvey()}}));
}

TEST(FormState, DesignTimeDefaults)
{
    const FormState form;
    EXPECT_EQ(form.Edit8.Text, "Triangulacao");
    EXPECT_EQ(form.Edit7.Text, "500000");
    EXPECT_EQ(form.Edit1.Text, "5");
    EXPECT_EQ(form.Edit2.Text, "1");
    EXPECT_EQ(form.Edit3.Text, "Curvas_Mestras");
    EXPECT_EQ(form.cbb.Text(), "2mm");
    EXPECT_EQ(form.cbb.Items.size(), 14u);
    EXPECT_EQ(form.rg1.ItemIndex, 1);
    EXPECT_EQ(form.s1.Value, 4);
    EXPECT_TRUE(form.cbeb.Checked && form.Edit10.Visible);
    EXPECT_TRUE(form.cbtc0.Checked);
    EXPECT_TRUE(form.dx1.Checked);
    EXPECT_FALSE(form.dx2.Checked);
    EXPECT_FALSE(form.dx10.Visible || form.dx10.Checked);
    // Being hidden does not mean being off: cb3 and ccb3 start checked though invisible, so
    // Visible cannot stand in for Checked.
    EXPECT_TRUE(form.cb3.Checked && !form.cb3.Visible);
    EXPECT_TRUE(form.ccb3.Checked && !form.ccb3.Visible);
    EXPECT_FALSE(form.dxcbSimpCurvas.Visible || form.sePrecision.Visible);
    EXPECT_EQ(form.sePrecision.Value, 1.0);
    EXPECT_FALSE(form.pb2.Visible);
    EXPECT_TRUE(form.Button2.Enabled);
    EXPECT_FALSE(form.Timer2.Enabled);
    EXPECT_EQ(form.Timer2.Interval, 500);
}

TEST(FormState, CoupledCheckBoxes)
{
    FormState form;
    // A user click toggles the box, then runs its handler.
    form.dx1.Checked = !form.dx1.Checked;
    dx1Click(form);
    form.dx1.Checked = !form.dx1.Checked;
    dx1Click(form);
    EXPECT_TRUE(form.dx1.Checked);
    EXPECT_FALSE(form.dx2.Checked);
    // Ticking dx2 has to clear dx1, which the two clicks above left checked.
    form.dx2.Checked = true;
    dx2Click(form);
    EXPECT_FALSE(form.dx1.Checked);

    form.cbeb.Checked = false;
    cbebClick(form);
    // The || makes this fail if either control stays visible.
    EXPECT_FALSE(form.Label15.Visible || form.Edit10.Visible);
}

TEST(Program, CreationSetsTheStoreAndStatusTextTranslates)
{
    struct Translating : test::RecordingHost {
        std::string translate(const std::string& t) const override
        {
            // Only one text is changed, so "Calcular" shows that others pass through as they are.
            return t == "Cancelar" ? "Terminar" : t;
        }
    } host;
    TempSuite suite;
    Program program(host, SuiteFolder(suite.dir()));
    EXPECT_EQ(program.store.MaxDistance, 50000);
    EXPECT_EQ(program.store.MinAngle, 0);
    EXPECT_EQ(program.HandleSeed, 100);
    EXPECT_EQ(program.StatusText("Cancelar"), "Terminar");
    EXPECT_EQ(program.StatusText("Calcular"), "Calcular");

    // The stages' progress lands in the status bar, translated, and the progress bar.
    Progress& progress = program.progress;
    progress.status("Cancelar");
    progress.range(0, 30);
    progress.position(7);
    EXPECT_EQ(program.form.sb1.SimpleText, "Terminar");
    EXPECT_EQ(program.form.pb2.Max, 30);
    EXPECT_EQ(program.form.pb2.Position, 7);
    // Counted beforehand because earlier calls may have pumped too; one poll must add exactly one.
    const int pumps = host.pumps;
    EXPECT_FALSE(progress.poll());
    EXPECT_EQ(host.pumps, pumps + 1);
    // Either flag alone must stop the run, so each is set on a fresh program where the other
    // cannot mask it.
    for (const bool store : {true, false}) {
        Program cancelled(host, SuiteFolder(suite.dir()));
        (store ? cancelled.store.Cancelled : cancelled.CalcTerminated) = true;
        EXPECT_TRUE(cancelled.progress.poll()) << store;
    }
}

} // namespace
} // namespace dtm
