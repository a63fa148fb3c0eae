/*
 * Checks how the raw contents of a form become typed run settings. ReadRunSettings takes a
 * FormState and returns plain values, so no program or folder is needed: one test reads an
 * untouched form, the other changes three inputs per row and compares the three settings derived
 * from them.
 */
#include "run/run_settings.h"

#include "run/form_state.h"

#include <gtest/gtest.h>

namespace dtm {
namespace {

TEST(ReadRunSettings, TheWindowDefaultsAsPlainValues)
{
    const RunSettings s = ReadRunSettings(FormState());
    EXPECT_EQ(s.MaxDistance, 500000);
    EXPECT_EQ(s.MinAngle, 5);
    EXPECT_EQ(s.MasterInterval, 5);
    EXPECT_EQ(s.AuxInterval, 1);
    EXPECT_EQ(s.TriangulationLayer, "Triangulacao");
    EXPECT_EQ(s.MasterLayer, "Curvas_Mestras");
    EXPECT_EQ(s.AuxLayer, "Curvas_Auxiliares");
    EXPECT_EQ(s.TextSize, "2mm");
    EXPECT_EQ(s.CurveMode, CurveKind::ControlPointSpline);
    EXPECT_EQ(s.SmoothingDegree, 4);
    EXPECT_TRUE(s.LabelMasterCurves && s.DrawFaces && s.DrawToCad && s.EliminateBorders);
    EXPECT_FALSE(s.Curves3D || s.ExportModel || s.SkipModelDrawing || s.DrawTriangleNumbers);
}

TEST(ReadRunSettings, NumbersWithBlanksAndTheCurveShape)
{
    // Blanks around a number are accepted, and 2.5 is exact in binary, so the intervals can be
    // compared with ==. The degree 1e300 does not fit an int: the limit of 6 has to apply before
    // the conversion, which would otherwise be undefined.
    const struct {
        const char* interval;
        int segmentKind;
        double degree;
        long double masterInterval;
        CurveKind kind;
        int smoothing;
    } cases[] = {
        {" 2.5 ", 0, 4, 2.5L, CurveKind::Polyline, 4},
        {"10", 1, 1.9, 10, CurveKind::ControlPointSpline, 1}, // the spin value truncated
        {"1e1", 2, 6, 10, CurveKind::FitPointSpline, 6},
        {"5", 2, 0, 5, CurveKind::FitPointSpline, 1}, // held within 1 to 6
        {"5", 1, 1e300, 5, CurveKind::ControlPointSpline, 6},
    };
    for (const auto& c : cases) {
        // A new form for each row keeps one row's values out of the next.
        FormState form;
        form.Edit1.Text = c.interval;
        form.rg1.ItemIndex = c.segmentKind;
        form.s1.Value = c.degree;
        const RunSettings s = ReadRunSettings(form);
        EXPECT_EQ(s.MasterInterval, c.masterInterval) << c.interval;
        EXPECT_EQ(s.CurveMode, c.kind) << c.segmentKind;
        EXPECT_EQ(s.SmoothingDegree, c.smoothing) << c.degree;
    }
}

} // namespace
} // namespace dtm
