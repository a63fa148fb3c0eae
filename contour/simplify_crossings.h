// Douglas-Peucker thinning that leaves no two contours crossing.
//
// Thinned on its own, a curve can take a shortcut over a neighbouring contour
// or over another part of itself.
//
// Data model: the curves of all levels (those with two or more points) form
// one set S, each curve in it either as traced or, once its turn has come, as
// simplified: the traced points it keeps, in order. S starts as the traced
// curves, which cross nowhere. A curve's turn starts from the points plain
// Douglas-Peucker keeps; then, while one of its shortcuts (a segment between
// two consecutive kept points with traced points between them)
// - meets a segment of S, its own curve's included, anywhere but at an end
//   point of both: crossing it, passing through one of its points or running
//   along it (traced curves may share end points, or touch themselves at a
//   saddle point, and that never counts), or
// - has another curve's first point strictly between itself and the traced
//   stretch it replaces (a small closed curve there would change sides
//   without crossing anything),
// that shortcut gets back the point Douglas-Peucker would split it at next.
// The traced curve passes both checks, so every turn ends and S never has a
// crossing. Turns go level by level, curve by curve: a curve done earlier
// never gets points back for one done later.
#pragma once

#include "contour/curves.h"

#include <cstdint>
#include <vector>

namespace dtm {

// The figures of the curves with two or more points.
struct CrossingFreeReport {
    std::int64_t tracedPoints = 0; // points of the curves before
    std::int64_t plainKept = 0;    // what plain Douglas-Peucker keeps
    std::int64_t extraKept = 0;    // kept back to avoid crossings
};

// levels[k] is the curves of one level as chaining made them (absolute
// coordinates; curves with fewer than two points stay as they are). Every
// curve with two or more points is replaced by the points SimplifyPolyline
// keeps at `tolerance` plus the traced points the checks above give back, in
// their order. The first and last point always stay.
CrossingFreeReport SimplifyWithoutCrossings(std::vector<tCurveList>& levels, double tolerance);

} // namespace dtm
