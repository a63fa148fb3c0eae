// The canonical order of the triangles.
//
// Every later stage orders triangles with the program's quicksort, whose
// order among equal keys (most triangles share their leftmost or lowest point
// with a neighbour) follows the order it is given; contours are chained, and
// closed ones start, in that order. Fixing the order here makes the drawing a
// function of the triangles alone, whichever way they were found.
#include "tin/delaunay.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace dtm {

void TDelaunay::orderTrianglesCanonically(std::int32_t count)
{
    if (count < 2)
        return;
    // Rotating keeps the turn, clockwise from either triangulation.
    for (std::int32_t t = 1; t <= count; ++t) {
        TTriangle& tri = Triangle[t];
        if (tri.P2 < tri.P1 && tri.P2 < tri.P3)
            tri = TTriangle{tri.P2, tri.P3, tri.P1, tri.Removed};
        else if (tri.P3 < tri.P1 && tri.P3 < tri.P2)
            tri = TTriangle{tri.P3, tri.P1, tri.P2, tri.Removed};
    }
    // A counting sort on the first corner, then the few triangles that share
    // it by the other two.
    std::int32_t highest = 0;
    for (std::int32_t t = 1; t <= count; ++t)
        highest = std::max(highest, Triangle[t].P1);
    std::vector<std::int32_t> start(static_cast<std::size_t>(highest) + 2, 0);
    for (std::int32_t t = 1; t <= count; ++t)
        ++start[static_cast<std::size_t>(Triangle[t].P1) + 1];
    for (std::size_t p = 1; p < start.size(); ++p)
        start[p] += start[p - 1];
    std::vector<TTriangle> sorted(static_cast<std::size_t>(count));
    {
        std::vector<std::int32_t> next(start.begin(), start.end() - 1);
        for (std::int32_t t = 1; t <= count; ++t)
            sorted[static_cast<std::size_t>(next[static_cast<std::size_t>(Triangle[t].P1)]++)] =
                Triangle[t];
    }
    const auto byCorners = [](const TTriangle& a, const TTriangle& b) {
        if (a.P2 != b.P2)
            return a.P2 < b.P2;
        if (a.P3 != b.P3)
            return a.P3 < b.P3;
        return a.Removed < b.Removed;
    };
    for (std::size_t p = 0; p + 1 < start.size(); ++p)
        if (start[p + 1] - start[p] > 1)
            std::sort(sorted.begin() + start[p], sorted.begin() + start[p + 1], byCorners);
    std::copy(sorted.begin(), sorted.end(), Triangle.begin() + 1);
}

} // namespace dtm
