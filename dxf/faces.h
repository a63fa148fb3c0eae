// The terrain model in the drawing: one 3DFACE per surface triangle, tagged
// "TRIANGULACAO" for the CAD side, and optionally the triangle numbers.
#pragma once

namespace dtm {

class Program;

// Writes the faces of triangles 1..TriangleCount with Removed = 0 on the
// triangulation layer (Edit8), and with cbdesnuntri checked a TEXT with the
// triangle number at each centroid on "TEXTOTRI". Stops at a progress step
// when the run has been cancelled. Throws IoError on a write failure.
void WriteTriangulationFaces(Program& program);

} // namespace dtm
