// The contours as the drawing shows them, for writers of other formats.
//
// A curve drawn as a polyline is handed over with its points as they are; a
// spline is handed over as a CAD draws it: every knot interval cut into
// kDrawingSplineSegments pieces of equal parameter, the drawing's own
// $SPLINESEGS. Points are absolute (the store's origin added back), in the
// order the drawing has them; elevation, layer and master mark come with the
// level.
#pragma once

#include "contour/curves.h"
#include "contour/spline_crossings.h"
#include "contour/spline_curve.h"
#include "dxf/contour_writers.h"

#include <vector>

namespace dtm {

// $SPLINESEGS of the header template: how finely a CAD draws our splines.
inline constexpr int kDrawingSplineSegments = 8;

class DrawnCurveSink {
public:
    virtual ~DrawnCurveSink() = default;
    // One drawn curve; `closed` when it ends where it starts, as the
    // drawing's spline flag says.
    virtual void curve(const ContourLevel& level, const std::vector<Vec2>& points, bool closed) = 0;
};

// Every drawable curve of curves[0..high] into `sink`, as the writers of
// `style` draw it (with `decided` as WriteContourSplines takes it).
void SendDrawnCurves(DrawnCurveSink& sink, const ContourStyle& style, const ContourLevel& level,
                     const tCurveList& curves, std::int32_t high,
                     const std::vector<SplineCurve>* decided = nullptr);

} // namespace dtm
