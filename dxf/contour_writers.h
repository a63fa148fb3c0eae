// The writers of contour curves: polylines or splines, and the elevation
// labels of master curves. Each takes the curves of the level being traced;
// the elevation is ContourLevels[LevelIndex] and the layer CurLayer.
#pragma once

#include "contour/curves.h"

#include <cstdint>
#include <vector>

namespace dtm {

class GroupWriter;
class Program;

// At least two points, but not a there-and-back curve of three points whose
// first and third points lie within 0.001 of each other in both axes.
bool IsDrawableCurve(const std::vector<tPonto>& points);

// One LWPOLYLINE per drawable curve of curves[0..high], with the "CURVAS"
// extended data, and the labels of master curves.
void WriteContourPolylines(Program& program, tCurveList& curves, std::int32_t high);

// One SPLINE per drawable curve of curves[0..high], control points (rg1 = 1)
// or fit points (rg1 = 2), and the labels of master curves.
void WriteContourSplines(Program& program, tCurveList& curves, std::int32_t high);

// The elevation text at the last point of P[0..H] and, unless the curve is
// closed, at its first point, turned along the end segment.
void WriteContourLabels(Program& program, const std::vector<tPonto>& P, std::int32_t H);

// The rotation, in degrees, of a text laid along (xa, ya) -> (xb, yb), folded
// so that it never reads upside down: [0, 90) or [270, 360).
long double ReadableTextAngle(long double xa, long double ya, long double xb, long double yb);

// The extended data every contour entity carries: "CURVAS", the elevation,
// and "MESTRA" on master curves.
void WriteCurveData(GroupWriter& out, long double elevation, bool master);

// Whether the level being written is a master level (CurLayer = Edit3 text).
bool IsMasterCurveLevel(const Program& program);

} // namespace dtm
