// The exchange point file dtm.dat, left by the CAD side in the suite folder.
//
// Line 1: the CAD version in its first 10 characters; line 2: the drawing
// scale alone. Then easting, northing, elevation triples, whole points to a
// line (one, as the CAD side writes them, or several). A triple of three
// zeros is no point.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dtm {

class Progress;
class TDelaunay;

// What a load found besides the points.
struct ExchangePoints {
    std::string FirstLine;                   // line 1 as read, without its line end
    std::optional<std::int32_t> CadVersion;  // once line 1 has been read
    std::optional<long double> DrawingScale; // scale denominator, once read
    std::int32_t PointCount = 0;             // points stored
    std::int32_t ZeroSkippedCount = 0;       // points left out for their elevation of 0
    long double ElevationMin = 1e37L;
    long double ElevationMax = -1e37L;
};

// The CAD version held by line 1 of dtm.dat: its first 10 characters as a
// number, rounded to the nearest integer. `fileName` names the file in the
// IoError thrown for a bad value.
std::int32_t CadVersionFromFirstLine(std::string_view line, const std::string& fileName);

// `scale`, read as `token` from line `line` of `fileName`, unless it is no
// drawing scale denominator (above 0, at most 10 000 000): text heights are
// the scale times a size on paper, so 0, a negative scale or one out of all
// proportion would write labels no one can read. Throws IoError.
long double CheckedDrawingScale(long double scale, const std::string& fileName, long line,
                                std::string_view token);

// The CAD version and the drawing scale of an exchange file, read from its
// start only. Throws IoError as LoadExchangePoints does for them.
ExchangePoints ReadExchangeHeader(const std::filesystem::path& file);

// Reads the point file into the store, sized from its line count and the
// `constraintSegments` to come; fills `found` as it reads, with the elevation
// range widened from the values it holds. With `skipZeroElevation`, points of
// elevation 0 (as stored) are left out and counted. Throws IoError on a
// missing file, NUL bytes, a line that holds no whole points, a bad number or
// one beyond kLargestCoordinate, StoreError when the points do not fit, and
// CancelledError when `progress` polls true (every 65536 lines); the points
// read until then stay in the store and in `found`.
void LoadExchangePoints(TDelaunay& store, const std::filesystem::path& file,
                        std::int64_t constraintSegments, bool skipZeroElevation,
                        ExchangePoints& found, Progress& progress);

} // namespace dtm
