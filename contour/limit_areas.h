// Trimming the surface to the area drawn in the CAD: triangles outside the
// limit polygon (dtm.arr) and inside exclusion polygons (dtm.exc) get
// Removed = 1. Neither step changes the triangulation; with break lines
// enforced, the polygon sides are already edges of it, so the trimming
// follows them exactly.
//
// Polygon vertices are read as absolute eastings and northings, one value a
// line, and each is moved onto the survey point nearest to it (never onto a
// point the program added where constraint lines cross), so the polygons live
// in the store's relative coordinates. A polygon that does not repeat its
// first vertex at the end is closed by a side from the last back to the
// first, as the CAD draws a closed polyline.
//
// With break lines forced in, the sides are edges of the surface and decide
// alone: the triangles are grouped into regions that no side separates, and
// walking from the outside of the surface across sides, each polygon's sides
// crossed an odd number of times put a region inside it (as constrained
// triangulations mark their domains). A triangle is then on the side of the
// edges around it, whatever a point test would say at its centre. Only a
// polygon whose sides enclose nothing consistently (an open one) is decided
// triangle by triangle.
//
//   dtm.arr: a count line (ignored), then easting and northing lines to the
//            end of the file: one polygon.
//   dtm.exc: records of a count line n, then n easting and northing lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "contour/constraint_lines.h"

namespace dtm {

class Progress;
class TDelaunay;

struct PolygonVertex {
    long double X = 0, Y = 0;
};

// The crossing-number test: (x, y) lies inside when an odd number of the edges
// P0-P1 .. P(n-2)-P(n-1) straddle its horizontal to its left. A point exactly
// on the crossing abscissa is not counted.
bool InsidePolygon(const std::vector<PolygonVertex>& polygon, long double x, long double y);

// The centre of the inscribed circle, which always lies inside the triangle.
PolygonVertex Incenter(long double ax, long double ay, long double bx, long double by,
                       long double cx, long double cy);

// The vertices of the limit polygon of `file` as read, relative to the
// store's origin; empty when the file is missing or holds fewer than 3.
std::vector<PolylinePoint> ReadLimitVertices(const TDelaunay& store,
                                             const std::filesystem::path& file);
// The vertices of the exclusion polygons of `file` as read, up to the first
// record of fewer than 3 vertices. Throws IoError as ApplyExclusionAreas does.
std::vector<std::vector<PolylinePoint>> ReadExclusionVertices(const TDelaunay& store,
                                                              const std::filesystem::path& file);

// The limit polygon of `file`, vertices moved onto the nearest survey points;
// empty when the file is missing or holds fewer than 3 vertices. Throws
// IoError for a bad number or a vertex cut off by the end of the file.
std::vector<PolygonVertex> ReadLimitPolygon(const TDelaunay& store,
                                            const std::filesystem::path& file);

// The exclusion polygons of `file` up to the first record of fewer than 3
// vertices, vertices moved onto the nearest stored points. Throws IoError as
// ApplyExclusionAreas does.
std::vector<std::vector<PolygonVertex>> ReadExclusionPolygons(const TDelaunay& store,
                                                              const std::filesystem::path& file);

// Which polygons each triangle lies inside, as the polygon sides forced into
// the surface enclose them. Made once, on first use, for the limit and the
// exclusion areas alike: the trimming changes Removed, not the triangles.
class ConstraintRegions {
public:
    // Without `sidesAreEdges` nothing is decided by the sides.
    explicit ConstraintRegions(bool sidesAreEdges = false) : sidesAreEdges_(sidesAreEdges) {}
    // Made from triangles 1..TriangleCount, Removed or not, and the sides in
    // Linhas, unless made already. False when `progress` asked to stop.
    bool prepare(const TDelaunay& store, Progress& progress);
    // Whether the sides of `owner` are edges that enclose regions consistently.
    bool decides(std::int32_t owner) const;
    // Whether triangle t lies inside the polygon of `owner` (when it decides).
    bool inside(std::int32_t t, std::int32_t owner) const;

private:
    bool build(const TDelaunay& store, Progress& progress);

    bool sidesAreEdges_ = false;
    bool made_ = false;
    std::vector<std::int32_t> region_;             // per triangle, -1 = none
    std::vector<std::vector<std::int32_t>> state_; // per region: owners it lies inside
    std::vector<std::int32_t> walled_, undecided_; // owners with sides; owners with a contradiction
};

// Removed := 1 on every surface triangle outside the limit polygon of `file`:
// where `regions` has its sides (segments of Linhas owned by kLimitOwner,
// forced in) decide, the triangles its sides enclose are inside;
// otherwise those whose incenter lies inside. Nothing when the file is missing
// or holds fewer than 3 vertices. Stops where it is when `progress` polls
// true. Throws IoError for a bad number or a vertex cut off by the end of the
// file.
void ApplyContourLimit(TDelaunay& store, const std::filesystem::path& file, Progress& progress,
                       ConstraintRegions& regions);
void ApplyContourLimit(TDelaunay& store, const std::filesystem::path& file, Progress& progress);

// Removed := 1 on every surface triangle inside an exclusion polygon of
// `file`, polygon by polygon: where `regions` has the sides of area k (owned
// by ExclusionOwner(k)) decide, the triangles they enclose; otherwise those whose three
// corners each lie inside the polygon or on one of its edges (0.001) and
// whose incenter is not outside it. A record of fewer than 3 vertices ends
// the file; a count below 1 is refused with an IoError naming the line. After
// a cancel the remaining polygons are read but mark nothing.
void ApplyExclusionAreas(TDelaunay& store, const std::filesystem::path& file, Progress& progress,
                         ConstraintRegions& regions);
void ApplyExclusionAreas(TDelaunay& store, const std::filesystem::path& file, Progress& progress);

// The break-line option of the processing switches has no work of its own:
// break lines are forced into the surface while triangulating.
inline void ApplyBreakLineOption() {}

} // namespace dtm
