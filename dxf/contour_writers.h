// The writers of contour curves: polylines or splines, and the elevation
// labels of master curves. Each writes the curves of one level, with the
// level's elevation, layer and master mark, in the style the run chose.
#pragma once

#include "contour/curves.h"
#include "contour/spline_crossings.h"
#include "contour/spline_points.h"
#include "dxf/entity_output.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dtm {

// How contours are drawn; the order is that of the segment-kind choice.
enum class CurveKind { Polyline, ControlPointSpline, FitPointSpline };

struct ContourStyle {
    CurveKind kind = CurveKind::Polyline;
    // Splines only: 1 (finest, six pieces per segment) to 6 (the points alone).
    int smoothingDegree = 4;
    bool curves3D = false; // elevations in Z, else 0
    bool labelMasterCurves = false;
    long double textHeight = 0; // label height, drawing units
    std::string textStyle;      // group 7 of every label
};

struct ContourLevel {
    long double elevation = 0;
    std::string layer;   // UTF-8
    bool master = false; // "MESTRA" in the extended data; labelled when asked
};

// At least two points, but not a there-and-back curve of three points whose
// first and third points lie within 0.001 of each other in both axes.
bool IsDrawableCurve(const std::vector<tPonto>& points);

// One LWPOLYLINE per drawable curve of curves[0..high], with the "CURVAS"
// extended data, and the labels of master curves. Returns the curves written.
std::int32_t WriteContourPolylines(EntityOutput& to, const ContourStyle& style,
                                   const ContourLevel& level, const tCurveList& curves,
                                   std::int32_t high);

// One LWPOLYLINE for one drawable curve, with its extended data and labels.
void WriteContourPolyline(EntityOutput& to, const ContourStyle& style, const ContourLevel& level,
                          const std::vector<tPonto>& points);

// One SPLINE per drawable curve of curves[0..high], with control or fit
// points as the style's kind says, and the labels of master curves. With
// `decided` (one entry per curve), the points are those and not the ones the
// curve itself gives. Returns the curves written.
std::int32_t WriteContourSplines(EntityOutput& to, const ContourStyle& style,
                                 const ContourLevel& level, const tCurveList& curves,
                                 std::int32_t high,
                                 const std::vector<SplineCurve>* decided = nullptr);

// The elevation text at the last point of P[0..H] and, unless the curve is
// closed, at its first point, turned along the end segment.
void WriteContourLabels(EntityOutput& to, const ContourStyle& style, const ContourLevel& level,
                        const std::vector<tPonto>& P, std::int32_t H);

// The rotation, in degrees, of a text laid along (xa, ya) -> (xb, yb), folded
// so that it never reads upside down: [0, 90) or [270, 360).
long double ReadableTextAngle(long double xa, long double ya, long double xb, long double yb);

// The extended data every contour entity carries: "CURVAS", the elevation,
// and "MESTRA" on master curves.
void WriteCurveData(GroupWriter& out, long double elevation, bool master);

} // namespace dtm
