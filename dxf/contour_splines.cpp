#include "dxf/contour_writers.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace dtm {
namespace {

constexpr long double kSameCoordinate = 0.001L; // drawing units: closed curves

bool isClosed(const std::vector<tPonto>& points)
{
    const tPonto &first = points.front(), &last = points.back();
    return std::fabs(static_cast<long double>(first.X) - last.X) < kSameCoordinate &&
           std::fabs(static_cast<long double>(first.Y) - last.Y) < kSameCoordinate;
}

// Right-aligned in six characters; longer numbers as they are.
std::string sixWide(std::int64_t value)
{
    std::string text = std::to_string(value);
    if (text.size() < 6)
        text.insert(0, 6 - text.size(), ' ');
    return text;
}

// A clamped cubic B-spline with doubled interior knots: 0 0 0 0 1 1 2 2 ... K K K K.
void writeKnots(GroupWriter& out, std::int64_t controlCount)
{
    for (int k = 0; k < 4; ++k)
        out.integer(gc::kKnot, 0);
    std::int64_t last = 0;
    for (std::int64_t m = 0; m < controlCount - 4; ++m) {
        last = m / 2 + 1;
        out.integer(gc::kKnot, last);
    }
    for (int k = 0; k < 4; ++k)
        out.integer(gc::kKnot, last + 1);
}

void writeSpline(EntityOutput& to, const ContourStyle& style, const ContourLevel& level,
                 const std::vector<tPonto>& curve, const SplineForm& shape,
                 const std::vector<SplinePoint>& points)
{
    GroupWriter& out = to.out;
    const long double elevation = level.elevation;
    const bool closed = isClosed(curve);

    const std::optional<std::int32_t> handle = to.advance(HandledItem::Spline);
    assert(handle && "a spline always has a handle");
    out.text(gc::kEntity, "SPLINE");
    out.handle(gc::kHandle, *handle);
    out.text(gc::kOwner, "2"); // the model-space block record of the header template
    out.text(gc::kSubclass, "AcDbEntity");
    out.text(gc::kLayer, level.layer);
    out.text(gc::kSubclass, "AcDbSpline");
    out.text(gc::kFlags, closed ? "     1" : "     8");
    out.text(gc::k71, "     3");

    const auto count = static_cast<std::int64_t>(points.size());
    if (shape.controlPoints) {
        out.integer(gc::k72, count + 4);
        out.text(gc::k73, sixWide(count));
        out.integer(gc::k74, 0);
        writeKnots(out, count);
    } else {
        // Group 74 carries the fit-point count, as it does in the drawings
        // ezdxf writes. ezdxf reads the points whatever 74 says, but a reader
        // that sizes its fit points from 74, as it sizes control points from
        // 73, would find none behind a 0.
        out.integer(gc::k72, 0);
        out.integer(gc::k73, 0);
        out.integer(gc::k74, count);
    }

    const std::string_view xCode = shape.controlPoints ? gc::kX1 : gc::kX2;
    const std::string_view yCode = shape.controlPoints ? gc::kY1 : gc::kY2;
    const std::string_view zCode = shape.controlPoints ? gc::kZ1 : gc::kZ2;
    const bool threeD = style.curves3D;
    for (const SplinePoint& p : points) {
        out.real(xCode, p.X);
        out.real(yCode, p.Y);
        if (threeD)
            out.real(zCode, elevation);
        else
            out.text(zCode, "0.00");
    }

    WriteCurveData(out, elevation, level.master);
}

} // namespace

std::int32_t WriteContourSplines(EntityOutput& to, const ContourStyle& style,
                                 const ContourLevel& level, const tCurveList& curves,
                                 std::int32_t high, const std::vector<SplineCurve>* decided)
{
    assert(style.kind != CurveKind::Polyline && "polylines have their own writer");
    assert(style.smoothingDegree >= kFinestSmoothing &&
           style.smoothingDegree <= kSmoothestSmoothing && "the run reads a degree of 1 to 6");
    const SplineForm shape =
        SplineFormFor(style.kind == CurveKind::ControlPointSpline, style.smoothingDegree);
    const bool labels = level.master && style.labelMasterCurves;
    std::int32_t written = 0;
    for (std::int32_t c = 0; c <= high; ++c) {
        const std::vector<tPonto>& points = curves.at(static_cast<std::size_t>(c)).Pontos;
        if (!IsDrawableCurve(points))
            continue;
        ++written;
        if (decided) {
            const SplineCurve& chosen = decided->at(static_cast<std::size_t>(c));
            if (chosen.asPolyline) {
                WriteContourPolyline(to, style, level, points);
                continue;
            }
            writeSpline(to, style, level, points, shape, chosen.points);
        } else {
            writeSpline(to, style, level, points, shape,
                        SplinePoints(LengthenedForSpline(points, shape), shape));
        }
        // The labels follow the curve as traced: the doubled ends of a short
        // curve would give them end segments of no length, and so no turn.
        if (labels)
            WriteContourLabels(to, style, level, points,
                               static_cast<std::int32_t>(points.size()) - 1);
    }
    return written;
}

} // namespace dtm
