// Douglas-Peucker thinning of contour curves.
//
// Keeps the first and last point of a polyline and every point that lies
// farther than the tolerance (drawing units) from the piece of simplified line
// that would replace it. Distances are measured to the chord segment, not to
// its line: a point beyond an end of the chord is measured to that end.
#pragma once

#include "contour/curves.h"

#include <cstdint>
#include <vector>

namespace dtm {

struct Vec3 {
    double X = 0, Y = 0, Z = 0;
};

// Writes the kept points of P[0..h] to Q from index 0 and returns their
// number (0 when P has fewer than 2 points). Q must have room for h + 1 points.
std::int32_t SimplifyPolyline(const std::vector<Vec3>& P, std::int32_t h, std::vector<Vec3>& Q,
                              double tolerance);

// The point strictly between i and j (i + 1 < j) that lies farthest from the
// chord P[i]-P[j], the lowest index on a tie, and its squared distance: where
// the thinning splits that section.
struct ChordSplit {
    std::int32_t at = 0;
    double distance2 = 0;
};
ChordSplit FarthestFromChord(const std::vector<Vec3>& P, std::int32_t i, std::int32_t j);

// Marks, between i and j (exclusive), the points to keep for a squared
// tolerance. Works with an explicit stack, so a curve of millions of points
// cannot overflow the call stack; the kept set is that of the recursion.
void SimplifySection(double tolerance2, const std::vector<Vec3>& P, std::int32_t i, std::int32_t j,
                     std::vector<std::uint8_t>& keep);

// Replaces each curve of curves[0..high] with more than one point by its
// simplified form, with `tolerance` in drawing units.
void SimplifyLevelCurves(tCurveList& curves, std::int32_t high, double tolerance);

} // namespace dtm
