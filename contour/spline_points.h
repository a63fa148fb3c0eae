// The points a contour spline is written with.
//
// Every traced segment is resampled into pieces, more of them for a lower
// smoothing degree, and near the ends and where segment lengths change
// abruptly two extra points at 5 % and 95 % of the segment hold the curve to
// the traced corners. The points are the control points of a clamped cubic
// B-spline with doubled interior knots, or the fit points of an interpolating
// cubic. All of them lie on the traced curve.
#pragma once

#include "contour/curves.h"

#include <cstdint>
#include <vector>

namespace dtm {

inline constexpr int kFinestSmoothing = 1, kSmoothestSmoothing = 6;

struct SplineForm {
    bool controlPoints = true; // otherwise fit points
    long double threshold = 0; // segment-length ratio below which the 5 % and 95 % points go in
    int subdivisions = 1;      // pieces per resampled segment
};

// The form for a smoothing degree of 1 (six pieces a segment) to 6 (the points alone).
SplineForm SplineFormFor(bool controlPoints, int smoothingDegree);

struct SplinePoint {
    long double X = 0, Y = 0;
    // The traced point that ends the segment this point lies on (0 for the
    // first point), in the curve as the writer takes it.
    std::int32_t segmentEnd = 0;
};

// A cubic needs four control points: a curve of two or three points gets its
// first and last point doubled in control-point form. The labels follow the
// curve as traced, not this one.
std::vector<tPonto> LengthenedForSpline(const std::vector<tPonto>& curve, const SplineForm& form);

// The points of the spline of `curve` (already lengthened), in order.
std::vector<SplinePoint> SplinePoints(const std::vector<tPonto>& curve, const SplineForm& form);

} // namespace dtm
