// Contour splines that never cross as a CAD draws them.
//
// A spline through points of its traced polyline is smooth but leaves the
// polyline near its corners, and there it can cross itself, another curve of
// its level or a curve of a neighbouring level, although the traced polylines
// cross nowhere. After all levels' splines are made, every curve is taken as
// a CAD draws it (contour/spline_curve.h): each knot interval is one cubic in
// Bézier form, bounded by the box of its four points. The boxes go into a
// uniform grid; two intervals whose boxes come close are halved (de
// Casteljau) until their pieces lie within a micrometre of their chords or
// their boxes part, and the chords are tested exactly. So no crossing hides
// between samples however a reader flattens the curve, and intervals far
// from everything cost one box. Splines are also kept a few micrometres
// apart, so that a reader's own evaluation, which rounds differently, finds
// no crossing where none was found here. Where two curves both pass through
// one point (a saddle on the level, a shared end, the joint of two intervals),
// they only touch within a tenth of a millimetre of it, and nothing counts.
//
// A crossing is freed by holding the curve to one of its traced corners near
// it: in control-point form the corner gets two more copies of itself (three
// equal control points take the curve through the corner and straight along
// both segments; an even number keeps the knots' pattern, so the rest of the
// curve is unchanged); in fit-point form, fit points on both segments ever
// closer to the corner. Of the two curves at a crossing, the one farther from
// its polyline there is held first. A curve held at every corner is its
// polyline, and polylines of a TIN never cross, so this ends; a curve still
// crossing (another or itself) after a fixed number of rounds, or where no
// corner near the crossing can be held any more, is written as its traced
// polyline. Traced polylines are held to exact crossings only: they may lie
// as close as the surface's slivers put them.
#pragma once

#include "contour/curves.h"
#include "contour/spline_points.h"

#include <cstdint>
#include <vector>

namespace dtm {

class Progress;

// How one curve is to be written: with these spline points, or, where no
// spline near it could be kept from crossing another, as its traced polyline.
struct SplineCurve {
    std::vector<SplinePoint> points;
    bool asPolyline = false;
};

struct CrossingFreeSplinesReport {
    std::int64_t crossingsFound = 0;    // in the splines as first made
    std::int64_t crossingsLeft = 0;     // between traced polylines, which no spline step undoes
    std::int32_t curvesHeld = 0;        // curves that got extra points
    std::int64_t extraPoints = 0;       // points added to them
    std::int32_t curvesAsPolylines = 0; // curves written as traced
    bool cancelled = false;             // the run was cancelled: `splines` is not to be written
};

// levels[k] is the curves of one level, in the order the writer takes them;
// curves that are not drawn (IsDrawableCurve) must be marked in `drawn`, which
// has the same shape. Fills `splines` with one entry per curve (an empty one
// for curves not drawn).
//
// A curve that got points is rebuilt whole, but only the knot intervals that
// moved (by more than a tenth of a micrometre) are tested again. `reference` retests them all: the
// straightforward check that the tests hold the incremental one to.
// `progress`, when given, is polled after each curve is first made and before
// each round; on cancel the check stops where it is.
CrossingFreeSplinesReport MakeCrossingFreeSplines(const std::vector<const tCurveList*>& levels,
                                                  const std::vector<std::vector<bool>>& drawn,
                                                  const SplineForm& form,
                                                  std::vector<std::vector<SplineCurve>>& splines,
                                                  bool reference = false,
                                                  Progress* progress = nullptr);

} // namespace dtm
