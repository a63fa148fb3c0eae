// The exchange point file dtm.dat, left by the CAD side in the suite folder.
//
// Line 1: the CAD version in its first 10 characters. Then a free stream of
// numbers: the drawing scale, then easting, northing, elevation triples until
// the end of the file. A triple of three zeros is no point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dtm {

class Program;

// The CAD version held by line 1 of dtm.dat: its first 10 characters as a
// number, rounded to the nearest integer. `fileName` names the file in the
// IoError thrown for a bad value.
std::int32_t CadVersionFromFirstLine(std::string_view line, const std::string& fileName);

// Reads dtm.dat into the store, sized from its line count and the constraint
// segments; sets CadVersion, HandleSeed, DrawingScale (Label16), PointCount,
// ZeroSkippedCount and the elevation range. Throws IoError on a missing file
// or a bad number, and StoreError when the points do not fit; the points read
// until then stay in the store.
void LoadExchangePoints(Program& program);

} // namespace dtm
