// Exact geometric predicates on doubles.
//
// The triangulation decides "is this point inside that circumcircle" millions
// of times; rounding must never make two neighbouring triangles disagree, or
// the cavity of an insertion stops being star-shaped and triangles overlap.
// Each predicate first evaluates in double with a proven error bound and
// falls back to exact expansion arithmetic only when the sign is in doubt
// (cocircular grid points, nearly collinear rows).
#pragma once

namespace dtm {

// > 0 when a, b, c turn counter-clockwise, < 0 clockwise, 0 collinear.
double orient2d(double ax, double ay, double bx, double by, double cx, double cy);

// > 0 when d lies strictly inside the circle through a, b, c taken
// counter-clockwise (for a clockwise triangle the sign flips), 0 on it.
double incircle(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                double dy);

} // namespace dtm
