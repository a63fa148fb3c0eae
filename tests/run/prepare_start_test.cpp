#include "support/program_fixture.h"

#include <gtest/gtest.h>

namespace dtm {
namespace {

using test::gridPoints;
using test::ProgramFixture;

TEST(PrepareStart, PointCountLimits)
{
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
        EXPECT_EQ(form.Button4.Visible, !c.simplified);
        EXPECT_EQ(form.ccb1.Checked, !c.simplified);
        EXPECT_EQ(form.dx10.Checked, c.simplified);
        if (c.simplified) {
            EXPECT_EQ(form.sePrecision.Value, 0.1);
        }
        EXPECT_TRUE(f.host.messages.empty());
    }
}

TEST(PrepareStart, TooManyContourLinesDisablesCalcular)
{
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
        f.program->form.cbtc0.Checked = false;
        f.start(std::string("15\r\n1000\r\n1 1 0\r\n2 1 5\r\n2 2 ") + c.top + "\r\n");
        EXPECT_EQ(!f.program->form.Button2.Enabled, c.refused) << c.top << " / " << c.interval;
        EXPECT_EQ(f.host.messages.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(f.host.messages[0], "O número máximo de curvas de nível foi excedido. Não "
                                          "será possível desenhar as curvas de nível.");
        }
    }
}

TEST(PrepareStart, ReloadWithTheZeroRuleRestoresTheSameRange)
{
    ProgramFixture f;
    f.start("15\r\n1000\r\n10 10 5\r\n20 10 0\r\n20 20 7\r\n");
    const long double firstMin = f.program->ElevationMin;
    EXPECT_EQ(firstMin, 5);

    f.program->form.cbtc0.Checked = false;
    f.program->cbtc0Click();
    EXPECT_EQ(f.program->ElevationMin, 0);
    EXPECT_EQ(f.program->PointCount, 3);

    f.program->form.cbtc0.Checked = true;
    f.program->cbtc0Click();
    EXPECT_EQ(f.program->ElevationMin, firstMin);
    EXPECT_EQ(f.program->ElevationMax, 7);
    EXPECT_EQ(f.program->PointCount, 2);
    EXPECT_GE(f.host.pumps, 2);
}

TEST(PrepareStart, DeletesTheRunStatusAndSetsItToOne)
{
    ProgramFixture f;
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
    f.start(gridPoints(3));
    const FormState& form = f.program->form;
    EXPECT_FALSE(form.cbeb.Checked);
    EXPECT_FALSE(form.cbeb.Visible);
    EXPECT_FALSE(form.Edit10.Visible);
    EXPECT_TRUE(form.dxcbSimpCurvas.Visible);
    EXPECT_TRUE(form.dxcbSimpCurvas.Checked);
    EXPECT_TRUE(form.sePrecision.Visible);
    EXPECT_TRUE(f.program->store.WideLineSearch);
    EXPECT_FALSE(f.program->SimplifyButtonUsed);
}

TEST(PrepareStart, ConstraintSegmentsEnlargeTheStore)
{
    ProgramFixture f;
    f.suite.write("dtm.obg", "3\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    f.start(gridPoints(3)); // 5 lines
    EXPECT_EQ(f.program->store.PointCapacity, 5 * 2 + 5 + 3 + 3);
}

} // namespace
} // namespace dtm
