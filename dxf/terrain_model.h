// The terrain-model file (".mdt"): the triangulated surface for other programs
// of the suite, as text with CR LF line ends, one value per line.
//
//   "Modelo Digital V-2"
//   number of point records, number of triangle records
//   per point: absolute X, Y and Z (SciReal)
//   per triangle: P1, P2, P3 (point record numbers), N1, N2, N3 (neighbour
//   triangle numbers across P1-P2, P2-P3, P3-P1; -1 for none)
#pragma once

#include <filesystem>

namespace dtm {

class Progress;
class TDelaunay;

// Sorts and links triangles 1..TriangleCount and writes the surface ones with every
// stored point. The file is written whole: a failure leaves an existing file
// of that name as it was. Throws IoError.
void ExportTerrainModel(TDelaunay& store, const std::filesystem::path& file, Progress& progress);

} // namespace dtm
