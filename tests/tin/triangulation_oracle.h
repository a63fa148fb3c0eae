// Checks a triangulation against oracles that share nothing with the code
// under test: long double geometry, a monotone-chain convex hull, an edge map.
#pragma once

#include "tin/delaunay.h"

#include <string>
#include <vector>

namespace dtm::test {

struct OracleReport {
    std::vector<std::string> faults; // empty when the triangulation is sound
    int surfaceTriangles = 0;
    int hullVertices = 0;   // points at corners of the convex hull
    int distinctPoints = 0; // points with Skip = 0
};

// Checks the surface triangles (Removed = 0) of the store: proper orientation,
// no stored point strictly inside any circumcircle, no overlap, every edge
// shared by at most two triangles from opposite sides, areas adding up to the
// convex hull of the distinct points, every distinct point used. With
// `linked`, also that Vizinhos links surface triangles exactly across shared
// edges.
OracleReport checkTriangulation(const TDelaunay& store, bool linked = false);

// For a surface with break lines forced in, which is no longer Delaunay: the
// checks above but the empty circumcircles, and for every segment of Linhas
// that is to be enforced (V1 and V2 set and different, Ignore 0): it is an
// edge of a surface triangle (or a chain of edges through the points exactly
// on it), and no surface triangle is crossed by it. `linked` as above.
OracleReport checkBreakLines(const TDelaunay& store, bool linked = false);

} // namespace dtm::test
