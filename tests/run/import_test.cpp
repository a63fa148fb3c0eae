// The "Arquivo" start mode: the points come from files the user picks.
#include "run/run.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace dtm {
namespace {

using test::ProgramFixture;

// A 10 m grid of n x n points around E 660000 N 7196000 as suite records
// (type in column 16) or as a text cloud.
std::string suiteRecords(int n, char type)
{
    std::string text = "Arquivo de pontos\r\n";
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            char line[96];
            std::snprintf(line, sizeof line, "P%-13d %c%12.3f     %13.3f  %10.3f\r\n", i * n + j,
                          type, 660000.0 + 10 * i, 7196000.0 + 10 * j, 800.0 + i + 0.5 * j);
            text += line;
        }
    return text;
}

std::string cloud(int n)
{
    std::string text = "$Tipo E N Z\r\n";
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            text += std::to_string(660000 + 10 * i) + ".25;" + std::to_string(7196000 + 10 * j) +
                    ".5;" + std::to_string(800 + i + j) + ".125\n";
    return text;
}

const std::string kExchange = "15\r\n500\r\n660000 7196000 700\r\n";

struct Arquivo : ProgramFixture {
    Arquivo() : ProgramFixture("Arquivo") {}
};

TEST(ArquivoMode, SuiteFilesReplaceTheExchangeFileAndAreLoaded)
{
    Arquivo f;
    f.suite.write("a.xyz", suiteRecords(6, 'P'));
    f.suite.write("b.xyz", suiteRecords(4, 'C'));
    f.host.importChoice.Types = RecordTypes{true, false, true};
    f.host.openFiles = {f.suite.path("a.xyz"), f.suite.path("b.xyz")};
    ASSERT_TRUE(f.start(kExchange));
    const Program& p = *f.program;
    EXPECT_EQ(f.host.importDialogs, 1);
    EXPECT_EQ(f.host.openDialogs,
              std::vector<std::string>{"Arquivos XYZ do Lundero|*.xyz (several)"});
    EXPECT_EQ(p.ImportedRecords, 36 + 16);
    EXPECT_EQ(p.PointCount, 36 + 16); // the same positions twice, as the files hold them
    EXPECT_EQ(p.DrawingScale, 500);
    EXPECT_TRUE(p.ImportedCloud.empty());
    EXPECT_EQ(f.suite.read("dtm.dat").substr(0, 29), "15\r\n 5.00000000000000E+0002\r\n");
    const FormState& form = p.form;
    EXPECT_TRUE(form.dx10.Visible);
    EXPECT_FALSE(form.ccb1.Checked || form.ccb2.Checked || form.ccb3.Checked || form.ccai.Checked);
    EXPECT_TRUE(form.Button2.Enabled);
    EXPECT_FALSE(form.Timer2.Enabled);
    EXPECT_EQ(p.RunStatus, 1);
}

// Cancelling the dialog, or files without a record of the chosen types: the
// CAD side's points stay, and the window closes with "0" for it.
TEST(ArquivoMode, NothingImportedClosesWithZero)
{
    struct Case {
        const char* name;
        bool textCloud;
        bool chooseFile;
        const char* message;
    };
    const Case cases[] = {
        {"suite dialog cancelled", false, false, nullptr},
        {"no record of the chosen types", false, true,
         "Nenhum registro dos tipos escolhidos foi encontrado nos arquivos de pontos: dtm.dat "
         "não foi alterado."},
        {"text dialog cancelled", true, false, nullptr},
        {"a cloud without a point line", true, true, "Nenhum ponto foi encontrado em "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arquivo f;
        f.suite.write("p.xyz", suiteRecords(3, 'I') + "1 2 3\r\n");
        f.host.importChoice.Types = RecordTypes{true, false, false};
        f.host.importChoice.TextCloud = c.textCloud;
        f.suite.write("vazio.txt", "1 2 3\r\n$Tipo E N Z do levantamento\r\n");
        if (c.chooseFile)
            f.host.openFiles = {f.suite.path(c.textCloud ? "vazio.txt" : "p.xyz")};
        f.start(kExchange);
        const Program& p = *f.program;
        EXPECT_EQ(p.ImportedRecords, 0);
        EXPECT_EQ(p.RunStatus, 0);
        EXPECT_TRUE(p.form.Timer2.Enabled);
        EXPECT_FALSE(p.form.Button2.Enabled);
        EXPECT_EQ(f.suite.read("dtm.dat"), kExchange);
        if (c.message) {
            ASSERT_EQ(f.host.messages.size(), 1u);
            EXPECT_EQ(f.host.messages[0].rfind(c.message, 0), 0u) << f.host.messages[0];
        } else {
            EXPECT_TRUE(f.host.messages.empty());
        }
    }
}

TEST(ArquivoMode, TextCloudIsLoadedAndCalculated)
{
    Arquivo f;
    f.suite.write("nuvem.txt", cloud(8));
    f.host.importChoice.TextCloud = true;
    f.host.openFiles = {f.suite.path("nuvem.txt")};
    ASSERT_TRUE(f.start(kExchange));
    Program& p = *f.program;
    EXPECT_EQ(f.host.openDialogs, std::vector<std::string>{"Arquivos TXT|*.txt"});
    EXPECT_EQ(p.ImportedRecords, 64);
    EXPECT_EQ(p.PointCount, 64);
    EXPECT_EQ(p.form.Label5.Caption, "64");
    EXPECT_EQ(p.ElevationMin, 800.125L);
    EXPECT_EQ(p.ElevationMax, 814.125L);
    // The scale and the CAD version come from dtm.dat, which is not rewritten.
    EXPECT_EQ(p.DrawingScale, 500);
    EXPECT_EQ(p.CadVersion, 15);
    EXPECT_EQ(f.suite.read("dtm.dat"), kExchange);
    EXPECT_EQ(p.ImportedCloud, f.suite.path("nuvem.txt"));
    EXPECT_EQ(p.form.sb1.SimpleText.rfind("Arquivo Carregado  > 64 - 0:0:", 0), 0u)
        << p.form.sb1.SimpleText;
    EXPECT_EQ(p.form.sb1.SimpleText.substr(p.form.sb1.SimpleText.size() - 4), " ...");
    ASSERT_FALSE(f.host.loadWindow.empty());
    EXPECT_EQ(f.host.loadWindow.front(), std::make_pair(0, 30));
    EXPECT_FALSE(f.host.loadWindowShown);

    // The zero-elevation switch recomputes the range from the stored points.
    p.form.cbtc0.Checked = true;
    p.cbtc0Click();
    EXPECT_EQ(p.PointCount, 64);
    EXPECT_EQ(p.ElevationMin, 800.125L);

    ASSERT_EQ(Button2Click(p), RunOutcome::Finished);
    EXPECT_EQ(p.RunStatus, 1);
    EXPECT_GT(p.CurvesWritten, 0);
    EXPECT_TRUE(f.suite.exists("dtm.dxf"));
}

// The 8 x 8 grid of cloud() as a surveyor's "P,N,E,Z,D" export with its
// header, one shot of it at elevation 0 (taken without its height).
std::string exportWithAZero()
{
    std::string text = "P,N,E,Z,D\r\n";
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            text += std::to_string(i * 8 + j + 1) + "," + std::to_string(7196000 + 10 * j) + ".5," +
                    std::to_string(660000 + 10 * i) + ".25," +
                    (i == 3 && j == 4 ? std::string("0") : std::to_string(800 + i + j) + ".125") +
                    ",ponto de terreno\r\n";
    return text;
}

// "Não Triangular ... Cota = 0.00" holds for a cloud as for dtm.dat: checked,
// the shot at 0 makes no pit and the levels stay within the survey's range;
// unchecked, the shot is a point of the surface. Toggling it reads the cloud
// again, in the order chosen for it.
TEST(ArquivoMode, TheZeroElevationSwitchHoldsForACloud)
{
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "checked" : "unchecked");
        Arquivo f;
        f.suite.write("pontos.csv", exportWithAZero());
        f.host.importChoice.TextCloud = true;
        f.host.importChoice.Columns = ColumnOrder::PNEZD;
        f.host.openFiles = {f.suite.path("pontos.csv")};
        ASSERT_TRUE(f.start(kExchange));
        Program& p = *f.program;
        EXPECT_EQ(f.host.openDialogs, std::vector<std::string>{"Arquivos TXT e CSV|*.txt *.csv"});
        ASSERT_TRUE(p.form.cbtc0.Checked); // as the window first shows it
        EXPECT_EQ(p.PointCount, 63);
        EXPECT_EQ(p.ZeroSkippedCount, 1);
        EXPECT_EQ(p.form.cbtc0.Caption, "Não Triangular 1 pontos com Cota = 0.00");
        EXPECT_EQ(p.ElevationMin, 800.125L);
        EXPECT_EQ(p.ElevationMax, 814.125L);

        p.form.cbtc0.Checked = false;
        p.cbtc0Click();
        ASSERT_TRUE(p.LoadSucceeded);
        EXPECT_EQ(p.PointCount, 64);
        EXPECT_EQ(p.ZeroSkippedCount, 0);
        EXPECT_EQ(p.ElevationMin, 0);
        if (skip) {
            p.form.cbtc0.Checked = true;
            p.cbtc0Click();
            ASSERT_TRUE(p.LoadSucceeded);
            EXPECT_EQ(p.PointCount, 63);
            EXPECT_EQ(p.ElevationMin, 800.125L);
        }

        ASSERT_EQ(Button2Click(p), RunOutcome::Finished);
        ASSERT_GT(p.ContourLevelCount, 0);
        // Levels come at whole intervals around the range of the points used.
        const long double lowest = p.ContourLevels[1];
        const long double highest = p.ContourLevels[p.ContourLevelCount];
        const long double interval = p.Settings.AuxInterval;
        EXPECT_LE(highest, 814.125L + interval);
        if (skip)
            EXPECT_GT(lowest, 800.125L - interval);
        else
            EXPECT_LE(lowest, 0);
    }
}

TEST(ArquivoMode, ABadCloudLineFailsTheStartWithZero)
{
    Arquivo f;
    f.suite.write("nuvem.txt", "660000.5 7196000.5 800\r\nEasting Northing Elevation\r\n");
    f.host.importChoice.TextCloud = true;
    f.host.openFiles = {f.suite.path("nuvem.txt")};
    EXPECT_FALSE(f.start(kExchange));
    const Program& p = *f.program;
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_NE(f.host.messages[0].find("nuvem.txt, linha 2: \"Easting\" não é um número válido."),
              std::string::npos)
        << f.host.messages[0];
    EXPECT_EQ(p.RunStatus, 0);
    EXPECT_FALSE(p.form.Button2.Enabled);
    EXPECT_FALSE(f.host.loadWindowShown);
}

} // namespace
} // namespace dtm
