// The prepared triangulation dtm.tri, which the CAD side leaves for the start
// modes "NAOTRIANGULAR" and "REINTERPOLAR" instead of points to triangulate.
//
//   line 1      the CAD version (the whole line)
//   line 2      the drawing scale denominator (its first number, rounded)
//   line 3      L, the number of listed contour elevations (first number)
//   L lines     characters 1 to 15 the elevation, 16 to 45 the layer name
//   next line   T, the number of triangles (first number)
//   9 lines per triangle: E1 N1 Z1 E2 N2 Z2 E3 N3 Z3 (Z1 and Z3 the first
//               number of their line, the others the whole line)
//   "FIM"
//
// Every triangle brings its own three corners: triangle i uses the point
// slots 3i - 2, 3i - 1 and 3i. One listed elevation of -9999 means no list:
// the levels come from the intervals.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dtm {

class Progress;
class TDelaunay;

// Room of the level-name list.
inline constexpr std::int64_t kMaxContourLevelNames = 50000;

// What a load found besides the triangles.
struct PreparedTriangulation {
    std::optional<std::int32_t> CadVersion;
    std::optional<long double> DrawingScale;
    // The listed levels, 1-based (slot 0 holds none), with their layer names
    // (UTF-8); set only when the file lists them.
    std::optional<std::vector<long double>> ContourLevels;
    std::vector<std::string> ContourLevelNames;
    // false when the file lists the levels, true for the -9999 list, nothing
    // for an empty list.
    std::optional<bool> LevelsFromIntervals;
    std::int32_t TrianglesRead = 0;
    long double ElevationMin = 1e37L;
    long double ElevationMax = -1e37L;
};

// Reads `file` into the store (sized for 3 or, with `roomForMore`, 6 point
// slots a triangle, for no more triangles than the file has lines for),
// shifts it to non-negative coordinates and sorts and links the triangles;
// fills `found` as it reads. A "FIM" before T triangles keeps the triangles
// read. Throws IoError naming the line for a bad number, a CAD version beyond
// 32 bits, a coordinate or elevation beyond kLargestCoordinate, a list longer
// than the tables, a negative or oversized count, or a file that ends without
// "FIM"; CancelledError when `progress` polls true.
void LoadPreparedTriangulation(TDelaunay& store, const std::filesystem::path& file,
                               bool roomForMore, PreparedTriangulation& found, Progress& progress);

} // namespace dtm
