// Constraint polylines handed over by the CAD side: break lines (dtm.obg), the
// limit of the contours (dtm.arr) and exclusion areas (dtm.exc).
//
// A plain polyline file is a sequence of records, one value per line: a count
// line n, then n times an easting line and a northing line. Coordinates are
// absolute, in metres. A file whose first line is empty holds no polylines.
#pragma once

#include "base/number_reader.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dtm {

struct PolylinePoint {
    long double X = 0;
    long double Y = 0;
};

class PlainPolylineReader {
public:
    PlainPolylineReader(std::string_view bytes, std::string fileName);

    // Reads the next record into `points` (its declared count is `count`,
    // which may be below 2: such a record still has its one point read).
    // Returns false at the end of the file. A file that ends inside a record
    // throws IoError naming the line, rather than inventing points at 0, 0.
    bool next(long& count, std::vector<PolylinePoint>& points);

private:
    NumberReader reader_;
    bool empty_ = false;
};

// The number of polyline segments in the given plain polyline files together
// (break lines, limit, exclusion areas; a polyline of n points counts n - 1);
// missing files count nothing.
std::int64_t CountConstraintSegments(const std::vector<std::filesystem::path>& files);

} // namespace dtm
