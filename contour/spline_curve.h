// Contour splines as a CAD draws them.
//
// A control-point spline is the clamped cubic B-spline of its points with the
// knots 0 0 0 0 1 1 2 2 ... K K K K. A fit-point spline is drawn as the cubic
// that interpolates its points globally: chord-length parameters, the
// parameters themselves as interior knots, and end derivatives whose
// directions come from five-point estimation and whose length is the total
// chord length (the construction ezdxf's fit_points_to_cad_cv makes, close to
// common CAD programs).
#pragma once

#include "contour/spline_points.h"

#include <cstdint>
#include <vector>

namespace dtm {

struct Vec2 {
    double x = 0, y = 0;
};

struct CubicBSpline {
    std::vector<double> knots; // control.size() + 4, clamped
    std::vector<Vec2> control;

    // Knot intervals of non-zero length: the curve's pieces.
    std::vector<std::int32_t> spans() const;
    // The point at parameter u of knot interval `span` (knots[span] <= u <= knots[span + 1]).
    Vec2 at(std::int32_t span, double u) const;
};

CubicBSpline ControlPointSpline(const std::vector<SplinePoint>& points);
CubicBSpline FitPointSpline(const std::vector<SplinePoint>& points);

// The end directions a fit-point spline starts and ends with, before they are
// scaled: (3 q1 - q2) / 2 at the start and (3 q(n-1) - q(n-2)) / 2 at the end,
// q being the point-to-point steps (the end step where that is no direction
// at all). Exposed so that tests can hand the same
// to an independent reader.
void FitEndDirections(const std::vector<Vec2>& points, Vec2& start, Vec2& end);

// One knot interval of a cubic in Bézier form: the curve runs from p[0] to
// p[3] and lies inside the hull of the four points.
struct CubicPiece {
    Vec2 p[4];
};

// The curve's knot intervals of non-zero length (spans()) in Bézier form, in
// order, by blossoming; consecutive pieces share their joint bit for bit.
void BezierPieces(const CubicBSpline& curve, std::vector<CubicPiece>& out);

// The curve as a polyline: every knot interval of non-zero length (spans())
// cut into `perSpan` pieces of equal parameter, in order.
std::vector<Vec2> Flatten(const CubicBSpline& curve, int perSpan);
// The same into `out`, whose room is kept for the next curve.
void Flatten(const CubicBSpline& curve, int perSpan, std::vector<Vec2>& out);

} // namespace dtm
