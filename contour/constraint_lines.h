// Constraint polylines handed over by the CAD side: break lines (dtm.obg), the
// limit of the contours (dtm.arr) and exclusion areas (dtm.exc).
//
// A polyline file is a sequence of records, one value per line: a header line,
// then n times an easting line and a northing line. Coordinates are absolute,
// in metres. A file whose first line is empty holds no polylines. The header
// is the count n alone (a plain file), or "n;z" with the elevation z of the
// polyline (dtm.obg when it carries contour curves selected in the drawing).
#pragma once

#include "base/number_reader.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dtm {

class Progress;
class TDelaunay;

struct PolylinePoint {
    long double X = 0;
    long double Y = 0;
};

enum class PolylineHeader {
    Count,             // "n": the first token an integer, the rest of the line ignored
    CountAndElevation, // "n;z"
    Either,            // whichever the line holds
};

class PolylineReader {
public:
    PolylineReader(std::string_view bytes, std::string fileName,
                   PolylineHeader header = PolylineHeader::Count);

    // Reads the next record into `points` (its declared count is `count`; a
    // count of 1 still has its one point read). Returns false at the end of
    // the file. Throws IoError naming the line for a count below 1, a header
    // that is not of the expected form, or a file that ends inside a record,
    // rather than inventing points at 0, 0.
    bool next(long& count, std::vector<PolylinePoint>& points);

    // The elevation of the last record read; 0 for a plain header.
    long double elevation() const { return elevation_; }

private:
    void readHeader(long& count);

    NumberReader reader_;
    PolylineHeader header_;
    long double elevation_ = 0;
    bool empty_ = false;
};

// The number of polyline segments in the given polyline files together
// (break lines, limit, exclusion areas; a polyline of n points counts n - 1),
// with either header form; missing files count nothing.
std::int64_t CountConstraintSegments(const std::vector<std::filesystem::path>& files);
// The number of polylines in them, read the same way.
std::int64_t CountPolylines(const std::vector<std::filesystem::path>& files);

// The polylines of the existing files among `files` as constraint segments of
// the store, appended with AddLine in file order and, within a polyline, from
// point k - 1 to point k, relative to the store's origin. Throws IoError.
void ReadConstraintLines(TDelaunay& store, const std::vector<std::filesystem::path>& files);

// Drawn vertices moved farther than this onto their survey point are told to
// the user, in metres.
inline constexpr double kMoveTold = 0.01;

// What preparing the constraint lines did, for the user to hear.
struct ConstraintPreparation {
    std::int32_t MovedVertices = 0;                 // drawn vertices moved farther than kMoveTold
    double LargestMove = 0;                         // metres
    long double LargestMoveX = 0, LargestMoveY = 0; // where that vertex was drawn, absolute
    std::int32_t AddedPoints = 0;                   // points made where constraint lines cross
    std::int32_t SplitAtPoints = 0;                 // segments split at a point lying on them
};

// Makes segments 1..NextLine-1 what the surface can hold as chains of edges:
// every end moved onto its nearest survey point (however far; never onto a
// point added here), zero-length pieces dropped; then, until nothing changes,
// each segment split at every point within 0.1 mm of it, and two segments
// that cross split at their crossing, which becomes a new point (Added = 1;
// its elevation along the break line, where one of the two is) or the point
// already within a millimetre of it. Linhas is rewritten with the pieces,
// their owners kept and V1, V2 set. Grows the store for the new points.
// Once `progress` polls true it stops, leaving Linhas as it was.
ConstraintPreparation PrepareConstraintLines(TDelaunay& store, Progress& progress);

// Appends the sides of a polygon (relative vertices, in order) as segments of `owner`.
void AddConstraintPolygon(TDelaunay& store, const std::vector<PolylinePoint>& vertices,
                          std::int32_t owner);

// The contour curves selected in the drawing, from `file` with "n;z" headers,
// replace the store's points and segments: each curve is simplified with
// `tolerance` (unless it has two points or fewer), its kept vertices become
// points at its elevation and its pieces segments. A curve of elevation 0 is
// not simplified and adds segments only. Nothing when the file is missing.
// Returns the number of points now in the store. Throws IoError.
std::int32_t ReadConstraintCurves(TDelaunay& store, const std::filesystem::path& file,
                                  double tolerance);

} // namespace dtm
