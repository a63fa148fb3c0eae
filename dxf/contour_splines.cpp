#include "dxf/contour_writers.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace dtm {
namespace {

constexpr long double kSameCoordinate =
    0.001L; // drawing units: closed curves, axis-parallel segments
constexpr long double kControlRatioThreshold = 0.001L;
constexpr long double kFitRatioThreshold = 0.25L;
constexpr long double kNearEnd = 0.05L; // fraction of a segment held by the extra points

struct SplineShape {
    bool controlPoints;    // otherwise fit points
    long double threshold; // segment-length ratio below which the 5 % and 95 % points go in
    int subdivisions;      // pieces per resampled segment
};

SplineShape shapeOf(const ContourStyle& style)
{
    SplineShape shape{};
    shape.controlPoints = style.kind == CurveKind::ControlPointSpline;
    shape.threshold = shape.controlPoints ? kControlRatioThreshold : kFitRatioThreshold;
    assert(style.smoothingDegree >= kFinestSmoothing &&
           style.smoothingDegree <= kSmoothestSmoothing && "the run reads a degree of 1 to 6");
    shape.subdivisions = kSmoothestSmoothing + 1 - style.smoothingDegree;
    return shape;
}

long double length(const tPonto& a, const tPonto& b)
{
    return std::hypot(static_cast<long double>(b.X) - a.X, static_cast<long double>(b.Y) - a.Y);
}

long double lengthRatio(long double a, long double b)
{
    return a != 0 && b != 0 ? std::min(a, b) / std::max(a, b) : 1;
}

// The points of the spline for Q[0..L], handed to `emit` in order. Both the
// counting and the writing pass run this, so the counts always match the points.
template <typename Emit>
void generatePoints(const std::vector<tPonto>& Q, const SplineShape& shape, Emit&& emit)
{
    const std::size_t L = Q.size() - 1;
    long double px = Q[0].X, py = Q[0].Y;
    for (std::size_t i = 0; i <= L; ++i) {
        const long double x = Q[i].X, y = Q[i].Y;
        const long double dx = x - px, dy = y - py;
        long double ratio;
        if (i == 0) {
            ratio = 1;
        } else if (i + 1 < L) {
            const long double d1 = length(Q[i - 1], Q[i]);
            const long double d2 = length(Q[i], Q[i + 1]);
            const long double d3 = length(Q[i + 1], Q[i + 2]);
            ratio = std::min(lengthRatio(d2, d3), lengthRatio(d1, d2));
        } else {
            ratio = 0.9L * shape.threshold; // the last two segments always get the extra points
        }
        // Both components, not either: a segment nearly parallel to an axis is
        // left as it is.
        if (shape.subdivisions > 1 && std::fabs(dx) > kSameCoordinate &&
            std::fabs(dy) > kSameCoordinate) {
            const bool holdEnds = ratio < shape.threshold;
            if (holdEnds)
                emit(px + kNearEnd * dx, py + kNearEnd * dy);
            for (int k = 1; k < shape.subdivisions; ++k) {
                const long double f = static_cast<long double>(k) / shape.subdivisions;
                emit(px + f * dx, py + f * dy);
            }
            if (holdEnds)
                emit(px + (1 - kNearEnd) * dx, py + (1 - kNearEnd) * dy);
        }
        emit(x, y);
        px = x;
        py = y;
    }
}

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
                 const std::vector<tPonto>& curve, const SplineShape& shape)
{
    GroupWriter& out = to.out;
    const long double elevation = level.elevation;
    const bool closed = isClosed(curve);

    // A cubic needs four control points: short curves get their ends doubled.
    std::vector<tPonto> Q = curve;
    if (shape.controlPoints && (Q.size() == 2 || Q.size() == 3)) {
        Q.insert(Q.begin(), Q.front());
        Q.push_back(Q.back());
    }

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

    std::int64_t count = 0;
    generatePoints(Q, shape, [&](long double, long double) { ++count; });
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
    generatePoints(Q, shape, [&](long double x, long double y) {
        out.real(xCode, x);
        out.real(yCode, y);
        if (threeD)
            out.real(zCode, elevation);
        else
            out.text(zCode, "0.00");
    });

    WriteCurveData(out, elevation, level.master);
}

} // namespace

std::int32_t WriteContourSplines(EntityOutput& to, const ContourStyle& style,
                                 const ContourLevel& level, const tCurveList& curves,
                                 std::int32_t high)
{
    assert(style.kind != CurveKind::Polyline && "polylines have their own writer");
    const SplineShape shape = shapeOf(style);
    const bool labels = level.master && style.labelMasterCurves;
    std::int32_t written = 0;
    for (std::int32_t c = 0; c <= high; ++c) {
        const std::vector<tPonto>& points = curves.at(static_cast<std::size_t>(c)).Pontos;
        if (!IsDrawableCurve(points))
            continue;
        writeSpline(to, style, level, points, shape);
        ++written;
        // The labels follow the curve as traced: the doubled ends of a short
        // curve would give them end segments of no length, and so no turn.
        if (labels)
            WriteContourLabels(to, style, level, points,
                               static_cast<std::int32_t>(points.size()) - 1);
    }
    return written;
}

} // namespace dtm
