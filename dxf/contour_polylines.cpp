/*
 * Writes contour curves as LWPOLYLINE entities and holds two pieces shared with the other contour
 * writers: the test for curves worth drawing and the extended data. WriteContourPolylines filters
 * the curves of a level and hands the rest one by one to WriteContourPolyline, which adds the
 * labels of a master curve when the style asks for them.
 */
#include "dxf/contour_writers.h"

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

void WriteCurveData(GroupWriter& out, long double elevation, bool master)
{
    out.text(gc::kXDataApp, "CURVAS");
    out.text(gc::kXDataControl, "{");
    out.general(gc::kXDataText, elevation);
    // An ordinary curve has one string between the braces, the elevation; a master curve has two,
    // with the elevation still first.
    if (master)
        out.text(gc::kXDataText, "MESTRA");
    out.text(gc::kXDataControl, "}");
}

void WriteContourPolyline(EntityOutput& to, const ContourStyle& style, const ContourLevel& level,
                          const std::vector<tPonto>& points)
{
    GroupWriter& out = to.out;
    const long double elevation = level.elevation;
    {
        out.text(gc::kEntity, "LWPOLYLINE");
        // Handle and markers are written here whatever the CAD version, so advance must yield a
        // value for this item.
        out.handle(gc::kHandle, *to.advance(HandledItem::Polyline));
        out.text(gc::kSubclass, "AcDbEntity");
        out.text(gc::kLayer, level.layer);
        out.text(gc::kSubclass, "AcDbPolyline");
        out.integer(gc::kVertexCount, static_cast<std::int64_t>(points.size()));
        out.text(gc::kFlags, "0");
        out.text(gc::kWidth, "0.0");
        if (style.curves3D)
            out.general(gc::kElevation, elevation);
        else
            out.text(gc::kElevation, "0");
        for (const tPonto& p : points) {
            out.real(gc::kX1, p.X);
            out.real(gc::kY1, p.Y);
        }
        WriteCurveData(out, elevation, level.master);
        // Labels come last because each starts a new entity: written any earlier, they would cut
        // the polyline off from its extended data.
        if (style.labelMasterCurves && level.master)
            WriteContourLabels(to, style, level, points,
                               static_cast<std::int32_t>(points.size()) - 1);
    }
}

std::int32_t WriteContourPolylines(EntityOutput& to, const ContourStyle& style,
                                   const ContourLevel& level, const tCurveList& curves,
                                   std::int32_t high)
{
    std::int32_t written = 0;
    // high is the last index, not a count: -1 writes nothing and returns 0.
    for (std::int32_t c = 0; c <= high; ++c) {
        const std::vector<tPonto>& points = curves[static_cast<std::size_t>(c)].Pontos;
        if (!IsDrawableCurve(points))
            continue;
        WriteContourPolyline(to, style, level, points);
        ++written;
    }
    return written;
}

} // namespace dtm
