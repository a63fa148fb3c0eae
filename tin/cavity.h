// Break-line cavities: the geometric tests of the cavity fill, and the check
// and the side-polygon fill that stand behind it.
//
// A cavity is the set of triangles one break-line segment S-E crosses. The
// fill (RetriangulateCavity) replaces them by triangles that have S-E as an
// edge. Its tests work on positions in the store's relative coordinates,
// computed in long double, with the tolerances the CAD side has always used:
// 1e-6 m between segment ends when looking for crossed triangles, 1e-4 m when
// two corners are the same point, 0.001 m between the ends of two edges. Their
// results, ties included, decide which triangles the fill makes, so they are
// kept exactly as they are; "exact" below means bitwise-equal doubles.
//
// The fill is greedy and can leave a hole or an overlap; TilesCavity finds
// that with exact predicates, and FillCavitySides then fills the cavity again.
#pragma once

#include "tin/delaunay.h"

#include <cstdint>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace dtm {

// Distance of q from the line s-e, positive to the right of the direction
// s -> e; 0 when q is exactly on the line or s and e coincide.
long double SignedDistance(const TPlanePoint& s, const TPlanePoint& e, const TPlanePoint& q);

// Radius of the circle through a, b and c; 1e38 when they lie on one line.
long double Circumradius(const TPlanePoint& a, const TPlanePoint& b, const TPlanePoint& c);

// Whether the segments a1-a2 and b1-b2 meet, touching included, unless an end
// of one lies within 1e-6 of an end of the other.
bool SegmentsCross(const TPlanePoint& a1, const TPlanePoint& a2, const TPlanePoint& b1,
                   const TPlanePoint& b2);

// Whether the edges p1-p2 and q1-q2 (first ends with the smaller X) cross
// strictly inside both, unless an end of one lies within 0.001 of an end of
// the other.
bool EdgesCross(const TPlanePoint& p1, const TPlanePoint& p2, const TPlanePoint& q1,
                const TPlanePoint& q2);

// Whether a corner of some entry of `local` that spans the X range of the
// triangle c1, c2, c3 (ordered by X) lies inside it by the crossing-number rule.
bool CornerInside(std::span<const TLocalTriangle> local, const TPlanePoint& c1,
                  const TPlanePoint& c2, const TPlanePoint& c3);

// Whether `local` holds the triangle p, q, r, corners within 1e-4.
bool TriangleExists(std::span<const TLocalTriangle> local, const TPlanePoint& p,
                    const TPlanePoint& q, const TPlanePoint& r);

// Whether the triangle p, q, r would overlap an entry of `local`.
bool Conflicts(std::span<const TLocalTriangle> local, const TPlanePoint& p, const TPlanePoint& q,
               const TPlanePoint& r);

// Whether the segment a-b crosses triangle t of the store (its Y range
// overlaps the triangle's, and it meets an edge by SegmentsCross).
bool SegmentCrossesTriangle(const TDelaunay& store, const TPlanePoint& a, const TPlanePoint& b,
                            std::int32_t t);

// A triangle of a cavity fill: point indices, counter-clockwise.
struct FillTriangle {
    std::int32_t A = 0, B = 0, C = 0;
};

// Whether `fill` covers the union of the `cavity` triangles exactly (no hole,
// no overlap, nothing outside), uses every corner of the cavity, and has the
// segment from point s to point e as an edge, or as a chain of edges through
// the points exactly on it. Decided with exact predicates.
bool TilesCavity(const TDelaunay& store, const std::vector<std::int32_t>& cavity,
                 const std::vector<FillTriangle>& fill, std::int32_t s, std::int32_t e);

// Two point indices, the lower first: an edge.
using PointPair = std::pair<std::int32_t, std::int32_t>;

// Fills the cavity again: its border is cut at s and e into two polygons, each
// filled by triangles of the smallest circumcircle that fit inside it; corners
// inside the cavity are then inserted. Surviving triangles walled in by the
// cavity are added to `cavity` first, unless that would open an edge in
// `lines` (the other break lines). False, with `fill` unusable, when the
// cavity's border cannot be made one simple loop through s and e.
bool FillCavitySides(const TDelaunay& store, std::vector<std::int32_t>& cavity, std::int32_t s,
                     std::int32_t e, const std::set<PointPair>& lines,
                     std::vector<FillTriangle>& fill);

} // namespace dtm
