#include "app/program.h"
#include "dxf/contour_writers.h"
#include "dxf/handles.h"

#include <cmath>

namespace dtm {
namespace {

constexpr double kClosedTolerance = 0.001; // metres

} // namespace

bool IsDrawableCurve(const std::vector<tPonto>& points)
{
    if (points.size() < 2)
        return false;
    // There and back along one segment draws nothing.
    return !(points.size() == 3 && std::fabs(points[0].X - points[2].X) < kClosedTolerance &&
             std::fabs(points[0].Y - points[2].Y) < kClosedTolerance);
}

bool IsMasterCurveLevel(const Program& program) { return program.CurLayer == program.form.Edit3.Text; }

void WriteCurveData(GroupWriter& out, long double elevation, bool master)
{
    out.text(gc::kXDataApp, "CURVAS");
    out.text(gc::kXDataControl, "{");
    out.general(gc::kXDataText, elevation);
    if (master)
        out.text(gc::kXDataText, "MESTRA");
    out.text(gc::kXDataControl, "}");
}

void WriteContourPolylines(Program& program, tCurveList& curves, std::int32_t high)
{
    GroupWriter& out = *program.drawing.Output;
    const long double elevation = program.ContourLevels[program.LevelIndex];
    const bool master = IsMasterCurveLevel(program);
    for (std::int32_t c = 0; c <= high; ++c) {
        const std::vector<tPonto>& points = curves[c].Pontos;
        if (!IsDrawableCurve(points))
            continue;
        ++program.CurvesWritten;
        out.text(gc::kEntity, "LWPOLYLINE");
        out.handle(gc::kHandle, *AdvanceHandleSeed(program, HandledItem::Polyline));
        out.text(gc::kSubclass, "AcDbEntity");
        out.text(gc::kLayer, program.CurLayer);
        out.text(gc::kSubclass, "AcDbPolyline");
        out.integer(gc::kVertexCount, static_cast<std::int64_t>(points.size()));
        out.text(gc::kFlags, "0");
        out.text(gc::kWidth, "0.0");
        if (program.form.cb3d.Checked)
            out.general(gc::kElevation, elevation);
        else
            out.text(gc::kElevation, "0");
        for (const tPonto& p : points) {
            out.real(gc::kX1, p.X);
            out.real(gc::kY1, p.Y);
        }
        WriteCurveData(out, elevation, master);
        if (program.form.cb1.Checked && master)
            WriteContourLabels(program, points, static_cast<std::int32_t>(points.size()) - 1);
    }
}

} // namespace dtm
