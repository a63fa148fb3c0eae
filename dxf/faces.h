// The terrain model in the drawing: one 3DFACE per surface triangle, tagged
// "TRIANGULACAO" for the CAD side, and optionally the triangle numbers.
#pragma once

#include "dxf/entity_output.h"

#include <string>

namespace dtm {

class Progress;
class TDelaunay;

struct FaceStyle {
    std::string layer;          // the triangulation layer, UTF-8
    bool numbers = false;       // a TEXT with the triangle number at each centroid
    long double textHeight = 0; // of the numbers, drawing units
    std::string textStyle;
};

// Writes the faces of triangles 1..TriangleCount with Removed = 0, and with
// `numbers` a TEXT with the triangle number at each centroid on "TEXTOTRI".
// Returns false when it stopped at a progress check because the run was
// cancelled. Throws IoError on a write failure.
bool WriteTriangulationFaces(EntityOutput& to, const TDelaunay& store, const FaceStyle& style,
                             Progress& progress);

} // namespace dtm
