/*
 * Covers what the program reads from its folder besides the points: the settings in dtm.cfg and
 * the layer lists in dtm.lob, dtm.axc and dtm.arr. The settings tests write or save a file,
 * restore it into a new program and compare the form. The list tests put their files in place
 * before start, which reads them and fills the labels and list boxes. Damaged input has to lead to
 * defaults or plain texts and must not stop the program.
 */
#include "run/layer_lists.h"
#include "run/settings.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

namespace dtm {
namespace {

using test::gridPoints;
using test::ProgramFixture;

// Joins the lines with the CR LF ends used in dtm.cfg. The position in the list is the line number
// that the case names below refer to.
std::string cfg(std::initializer_list<const char*> lines)
{
    std::string s;
    for (const char* l : lines)
        s += std::string(l) + "\r\n";
    return s;
}

TEST(Settings, SaveThenRestoreGivesTheSameForm)
{
    ProgramFixture a;
    FormState& f = a.program->form;
    f.Edit8.Text = "Triangulação 2";
    f.Edit9.Text = "7";
    f.Edit1.Text = "2.5";
    f.Edit3.Text = "MESTRAS";
    f.Edit5.Text = "1";
    f.Edit2.Text = "0.5";
    f.Edit4.Text = "AUX";
    f.Edit6.Text = "3";
    f.Edit7.Text = "120";
    f.Edit10.Text = "7.5";
    // The size is saved as text, so the restored box is compared by its text: entry 13 is "10mm".
    f.cbb.ItemIndex = 13;
    f.cb1.Checked = false;
    f.cb3.Checked = false;
    f.cb3d.Checked = true;
    f.cbtc0.Checked = false;
    f.cbeb.Checked = false;
    // Both this index and the degree below differ from the defaults of 1 and 4, so a restore that
    // did nothing would be noticed.
    f.rg1.ItemIndex = 2;
    f.s1.Value = 6;
    SaveSettings(*a.program);
    const std::string saved = a.suite.read("dtm.cfg");
    // Searching backwards from position 0 tests for a prefix. The two accented letters take one
    // byte each on disk, though the form holds them as UTF-8.
    EXPECT_EQ(saved.rfind("Triangula\xE7\xE3o 2\r\n", 0), 0u); // code page 1252 on disk

    // The second program has a folder of its own, so the values can reach it through the copied
    // file alone.
    ProgramFixture b;
    b.suite.write("dtm.cfg", saved);
    RestoreSettings(*b.program);
    const FormState& g = b.program->form;
    for (const auto& [x, y] : {std::pair{&f.Edit8, &g.Edit8},
                               {&f.Edit9, &g.Edit9},
                               {&f.Edit1, &g.Edit1},
                               {&f.Edit3, &g.Edit3},
                               {&f.Edit5, &g.Edit5},
                               {&f.Edit2, &g.Edit2},
                               {&f.Edit4, &g.Edit4},
                               {&f.Edit6, &g.Edit6},
                               {&f.Edit7, &g.Edit7},
                               {&f.Edit10, &g.Edit10}})
        EXPECT_EQ(x->Text, y->Text);
    EXPECT_EQ(g.cbb.Text(), "10mm");
    EXPECT_EQ(g.cb1.Checked, false);
    EXPECT_EQ(g.cb3.Checked, false);
    EXPECT_EQ(g.cb3d.Checked, true);
    EXPECT_EQ(g.cbtc0.Checked, false);
    EXPECT_EQ(g.cbeb.Checked, false);
    EXPECT_FALSE(g.Edit10.Visible); // follows cbeb
    EXPECT_EQ(g.rg1.ItemIndex, 2);
    EXPECT_EQ(g.s1.Value, 6);
}

TEST(Settings, DamagedFilesRestoreWhatTheyCan)
{
    const struct {
        const char* name;
        std::string content;
        const char* textSize;
        int kind;
        double degree;
    } cases[] = {
        {"unknown size",
         cfg({"L", "1", "5", "M", "2", "1", "A", "3", "9", "5", "2.5mm", "1", "1", "0", "1", "1",
              "0", "3"}),
         "2mm", 0, 3},
        {"older file of 16 lines",
         cfg({"L", "1", "5", "M", "2", "1", "A", "3", "9", "5", "4mm", "1", "1", "0", "1", "1"}),
         "4mm", 1, 4},
        {"line 17 not a number",
         cfg({"L", "1", "5", "M", "2", "1", "A", "3", "9", "5", "4mm", "1", "1", "0", "1", "1", "x",
              "2"}),
         "4mm", 1, 4},
        {"line 18 not a number",
         cfg({"L", "1", "5", "M", "2", "1", "A", "3", "9", "5", "4mm", "1", "1", "0", "1", "1", "2",
              "six"}),
         "4mm", 2, 4},
        // An integer out of range is refused alone: a good line 18 after it still counts.
        {"line 17 out of range",
         cfg({"L", "1", "5", "M", "2", "1", "A", "3", "9", "5", "4mm", "1", "1", "0", "1", "1", "7",
              "2"}),
         "4mm", 1, 2},
        {"line 17 negative",
         cfg({"L", "1", "5", "M", "2", "1", "A", "3", "9", "5", "4mm", "1", "1", "0", "1", "1",
              "-1", "6"}),
         "4mm", 1, 6},
        {"line 18 above 6",
         cfg({"L", "1", "5", "M", "2", "1", "A", "3", "9", "5", "4mm", "1", "1", "0", "1", "1", "0",
              "9"}),
         "4mm", 0, 4},
        {"line 18 below 1",
         cfg({"L", "1", "5", "M", "2", "1", "A", "3", "9", "5", "4mm", "1", "1", "0", "1", "1", "2",
              "0"}),
         "4mm", 2, 4},
        {"short", cfg({"L", "1", "5"}), "2mm", 1, 4},
    };
    for (const auto& c : cases) {
        ProgramFixture f;
        f.suite.write("dtm.cfg", c.content);
        RestoreSettings(*f.program);
        const FormState& form = f.program->form;
        EXPECT_EQ(form.cbb.Text(), c.textSize) << c.name;
        EXPECT_EQ(form.rg1.ItemIndex, c.kind) << c.name;
        EXPECT_EQ(form.s1.Value, c.degree) << c.name;
        EXPECT_EQ(form.Edit8.Text, "L") << c.name;
    }
    ProgramFixture shortFile;
    shortFile.suite.write("dtm.cfg", cfg({"L", "1", "5"}));
    RestoreSettings(*shortFile.program);
    EXPECT_EQ(shortFile.program->form.Edit2.Text, ""); // missing lines read as empty
    EXPECT_FALSE(shortFile.program->form.cbeb.Checked);
}

TEST(Settings, AreRestoredBeforeThePointsAreLoaded)
{
    // Line 15 "0": elevation 0 is kept.
    ProgramFixture f;
    f.suite.write("dtm.cfg", cfg({"T", "252", "5", "M", "32", "1", "A", "42", "500000", "5", "2mm",
                                  "1", "1", "0", "0", "1", "1", "4"}));
    ASSERT_TRUE(f.start("15\r\n1000\r\n1 1 0\r\n2 1 5\r\n2 2 6\r\n"));
    // One of the three points lies at elevation 0. A count of 2 would mean it was dropped because
    // the box had not yet been restored when the points were read.
    EXPECT_EQ(f.program->PointCount, 3);
}

TEST(Settings, JunkNeverStopsTheStart)
{
    std::string junk;
    // 7919 is odd, so each 256 steps run through all byte values, including zero bytes and line
    // ends. The sequence starts 0, 239, 222 and is the same in each run, so a failure can be
    // repeated.
    for (int i = 0; i < 4000; ++i)
        junk += static_cast<char>((i * 7919) % 256);
    ProgramFixture f;
    f.suite.write("dtm.cfg", junk);
    EXPECT_TRUE(f.start(gridPoints(5)));
    EXPECT_EQ(f.program->PointCount, 5);
}

TEST(LayerLists, CountsAndTexts)
{
    ProgramFixture f;
    f.suite.write("dtm.lob", "5\r\nRUAS\r\nMUROS\r\n");
    f.suite.write("dtm.axc", "2\r\nLAGO\r\nPREDIO\r\n");
    f.suite.write("dtm.arr", "2\r\n1\r\n2\r\n3\r\n4\r\n"); // a limit: more than 3 lines
    ASSERT_TRUE(f.start(gridPoints(3)));
    const FormState& form = f.program->form;
    // The first line of each list is its quantity and need not match the names that follow. The
    // total is 5 + 2, plus 1 for the limit in dtm.arr.
    EXPECT_EQ(form.Label17.Caption, "Qtde: 8");
    EXPECT_EQ(form.Label18.Caption, "Qtde: 2");
    EXPECT_EQ(form.Label19.Caption, "Com Limite");
    EXPECT_EQ(form.ListBox1.Items, (std::vector<std::string>{"RUAS", "MUROS"}));
    EXPECT_EQ(form.ListBox2.Items, (std::vector<std::string>{"LAGO", "PREDIO"}));
}

TEST(LayerLists, QuantitiesNearThe32BitLimitAddUpWithoutOverflow)
{
    // The limit adds 1 to each sum here too. The first row would give 4294967293 and is held at
    // the largest 32-bit value, the second is held at the smallest. In the third the quantities
    // cancel out and the 1 is left, so the sum must not be cut before all parts are in.
    const struct {
        const char *lob, *axc, *count;
    } cases[] = {
        {"2147483646", "2147483646", "Qtde: 2147483647"},
        {"-2147483646", "-2147483646", "Qtde: -2147483648"},
        {"2147483646", "-2147483646", "Qtde: 1"},
    };
    for (const auto& c : cases) {
        ProgramFixture f;
        f.suite.write("dtm.lob", std::string(c.lob) + "\r\nRUAS\r\n");
        f.suite.write("dtm.axc", std::string(c.axc) + "\r\nLAGO\r\n");
        f.suite.write("dtm.arr", "2\r\n1\r\n2\r\n3\r\n4\r\n");
        ASSERT_TRUE(f.start(gridPoints(3)));
        EXPECT_EQ(f.program->form.Label17.Caption, c.count) << c.lob << " " << c.axc;
    }
}

TEST(LayerLists, NamesAreShownAsReadInAnyLanguage)
{
    // Layer names that are also texts of the program stay the drawing's names;
    // the program's own line for an empty list is translated.
    ProgramFixture f;
    f.host.translations = {{"Curvas_Mestras", "Curvas_Directoras"},
                           {"Layer", "Nivel"},
                           {"Nenhum layer a processar.", "Ningún nivel a procesar."}};
    f.suite.write("dtm.lob", "2\r\nCurvas_Mestras\r\nLayer\r\n");
    ASSERT_TRUE(f.start(gridPoints(3)));
    const FormState& form = f.program->form;
    EXPECT_EQ(form.ListBox1.Items, (std::vector<std::string>{"Curvas_Mestras", "Layer"}));
    // No dtm.axc was written, so this box shows the program's own line.
    EXPECT_EQ(form.ListBox2.Items, std::vector<std::string>{"Ningún nivel a procesar."});
}

TEST(LayerLists, MissingAndOddFiles)
{
    ProgramFixture f;
    f.suite.write("dtm.axc", "abc\r\n");
    f.suite.write("dtm.arr", "1\r\n1\r\n2\r\n"); // three lines: no limit
    ASSERT_TRUE(f.start(gridPoints(3)));
    const FormState& form = f.program->form;
    // The label repeats the text as it was read, while the count used in the sums becomes 0.
    EXPECT_EQ(form.Label18.Caption, "Qtde: abc");
    EXPECT_EQ(f.program->ExclusionLayerCount, 0);
    EXPECT_EQ(form.Label19.Caption, "Sem Limite");
    EXPECT_EQ(form.Label17.Caption, "Qtde: 0");
    // A missing file and one without names after its first line both show the line for an empty
    // list.
    EXPECT_EQ(form.ListBox1.Items, std::vector<std::string>{kNoLayer});
    EXPECT_EQ(form.ListBox2.Items, std::vector<std::string>{kNoLayer});
    EXPECT_FALSE(f.program->store.WideLineSearch);
}

} // namespace
} // namespace dtm
