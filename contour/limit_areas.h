// Trimming the surface to the area drawn in the CAD: triangles outside the
// limit polygon (dtm.arr) and inside exclusion polygons (dtm.exc) get
// Removed = 1. Neither step changes the triangulation; with break lines
// enforced, the polygon sides are already edges of it, so the trimming
// follows them exactly.
//
// Polygon vertices are read as absolute eastings and northings, one value a
// line, and each is moved onto the stored point nearest to it, so the
// polygons live in the store's relative coordinates. A closed polygon repeats
// its first vertex at the end: no edge from the last vertex back to the first
// is implied.
//
//   dtm.arr: a count line (ignored), then easting and northing lines to the
//            end of the file: one polygon.
//   dtm.exc: records of a count line n, then n easting and northing lines.
#pragma once

#include <filesystem>
#include <vector>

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

// The limit polygon of `file`, vertices moved onto the nearest stored points;
// empty when the file is missing or holds fewer than 3 vertices. Throws
// IoError for a bad number or a vertex cut off by the end of the file.
std::vector<PolygonVertex> ReadLimitPolygon(const TDelaunay& store,
                                            const std::filesystem::path& file);

// The exclusion polygons of `file` up to the first record of fewer than 3
// vertices, vertices moved onto the nearest stored points. Throws IoError as
// ApplyExclusionAreas does.
std::vector<std::vector<PolygonVertex>> ReadExclusionPolygons(const TDelaunay& store,
                                                              const std::filesystem::path& file);

// Removed := 1 on every surface triangle whose incenter lies outside the limit
// polygon of `file`. Nothing when the file is missing or holds fewer than 3
// vertices. Stops where it is when `progress` polls true. Throws IoError for a
// bad number or a vertex cut off by the end of the file.
void ApplyContourLimit(TDelaunay& store, const std::filesystem::path& file, Progress& progress);

// Removed := 1 on every surface triangle whose three corners each lie inside
// an exclusion polygon of `file` or on one of its edges (0.001), polygon by
// polygon. A record of fewer than 3 vertices ends the file; a count below 1
// is refused with an IoError naming the line. After a cancel the remaining
// polygons are read but mark nothing.
void ApplyExclusionAreas(TDelaunay& store, const std::filesystem::path& file, Progress& progress);

// The break-line option of the processing switches has no work of its own:
// break lines are forced into the surface while triangulating.
inline void ApplyBreakLineOption() {}

} // namespace dtm
