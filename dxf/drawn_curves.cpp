/*
 * Replays the contours of one level into a sink as point lists, making the same choices as the
 * drawing's writers: undrawable curves are skipped, polylines keep their traced points, and
 * splines are rebuilt from their control or fit points and flattened.
 */
#include "dxf/drawn_curves.h"

#include <cmath>

namespace dtm {
namespace {

constexpr double kSameCoordinate = 0.001; // metres: the writers' closed curve

// Judged on the traced points, not the flattened ones. It needs a non-empty curve, which
// IsDrawableCurve ensures.
bool isClosed(const std::vector<tPonto>& points)
{
    return std::fabs(points.front().X - points.back().X) < kSameCoordinate &&
           std::fabs(points.front().Y - points.back().Y) < kSameCoordinate;
}

} // namespace

void SendDrawnCurves(DrawnCurveSink& sink, const ContourStyle& style, const ContourLevel& level,
                     const tCurveList& curves, std::int32_t high,
                     const std::vector<SplineCurve>* decided)
{
    const bool splines = style.kind != CurveKind::Polyline;
    const bool controlPoints = style.kind == CurveKind::ControlPointSpline;
    const SplineForm shape = SplineFormFor(controlPoints, style.smoothingDegree);
    // One buffer serves all curves, so a sink that keeps the points must copy them before it
    // returns.
    std::vector<Vec2> drawn;
    for (std::int32_t c = 0; c <= high; ++c) {
        const std::vector<tPonto>& points = curves.at(static_cast<std::size_t>(c)).Pontos;
        if (!IsDrawableCurve(points))
            continue;
        const SplineCurve* chosen = decided ? &decided->at(static_cast<std::size_t>(c)) : nullptr;
        if (!splines || (chosen && chosen->asPolyline)) {
            drawn.clear();
            for (const tPonto& p : points)
                drawn.push_back({p.X, p.Y});
        } else {
            std::vector<SplinePoint> own;
            // Binds to the decided points without copying, or to own, which therefore has to
            // outlive the Flatten call.
            const std::vector<SplinePoint>& made =
                chosen ? chosen->points
                       : (own = SplinePoints(LengthenedForSpline(points, shape), shape));
            Flatten(controlPoints ? ControlPointSpline(made) : FitPointSpline(made),
                    kDrawingSplineSegments, drawn);
        }
        // A polyline's flag is never set, but it closes by its repeated point.
        sink.curve(level, drawn, isClosed(points));
    }
}

} // namespace dtm
