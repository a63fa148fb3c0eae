// Break-line enforcement: every segment of Linhas becomes a triangle edge.
//
// Segments are taken in ascending X of their first end, so a triangle that
// lies wholly left of one segment lies left of every later one: Complete
// retires it for good, and the search for crossed triangles (on triangles
// sorted by the X of their first corner) starts past the retired ones and
// stops at the first triangle that starts right of the segment. Each segment
// appends its new triangles unsorted at the end, so the triangles are sorted
// again before the next one.
#include "base/error.h"
#include "base/progress.h"
#include "tin/cavity.h"
#include "tin/delaunay.h"

#include <cmath>
#include <string>

namespace dtm {
namespace {

constexpr double kSameEnd = 1e-4; // metres: segment ends closer than this coincide
constexpr int kProgressSteps = 100;
constexpr std::int64_t kCompletePerTriangle = 5; // Complete bytes per Triangle slot

bool sameEnd(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1 - x2) < kSameEnd && std::fabs(y1 - y2) < kSameEnd;
}

} // namespace

void TDelaunay::EnforceBreakLines(Progress& progress)
{
    progress.position(1);
    LineOutcome = {};
    allocate(Complete, kCompletePerTriangle * TriangleCapacity, "Complete");
    struct Release {
        ZeroFilledArray<std::uint8_t>& array;
        ~Release() { array = {}; }
    } release{Complete};

    SortLinesByX(1, NextLine - 1);
    const std::int32_t step = NextLine / kProgressSteps;
    progress.status("Processando Linhas Obrigatórias. . .");
    progress.range(0, kProgressSteps);
    SnapLineEnds();
    if (NextLine > 1) {
        MarkRedundantLines(1, NextLine - 1);
        // May turn a segment round without its V1 and V2; the cavity repairs them.
        SortLinesByX(1, NextLine - 1);
    }

    // A placeholder that stays Removed; all corners on one point, so it has
    // no extent and no segment ever crosses it.
    reserveTriangleSlot(std::int64_t{TriangleCount} + 1);
    ++TriangleCount;
    Triangle[TriangleCount] = TTriangle{0, 0, 0, 1};
    Complete[TriangleCount] = 0;

    ProgressStepper stepper(*this, progress, step);
    for (std::int32_t i = 1; i < NextLine; ++i) {
        if (!stepper.advance())
            break;
        const TLinha& line = Linhas[i];
        if (line.V1 == 0 || line.V2 == 0 || line.V1 == line.V2 || line.Ignore != 0)
            continue;
        SortTrianglesByXWithComplete(1, TriangleCount);
        const std::vector<std::int32_t> crossed = FindCrossedTriangles(i);
        if (!crossed.empty())
            TriangleCount += RetriangulateCavity(i, crossed);
    }
}

void TDelaunay::SnapLineEnds()
{
    bool sorted = true;
    for (std::int32_t p = 2; p < NextPoint && sorted; ++p)
        sorted = Vertex[p - 1].X <= Vertex[p].X;
    const auto nearest = [&](double x, double y) {
        return sorted ? NearestPointSortedByX(*this, x, y) : NearestPoint(*this, x, y);
    };
    for (std::int32_t s = 1; s < NextLine; ++s) {
        TLinha& line = Linhas[s];
        if (const std::int32_t a = nearest(line.X1, line.Y1); a != 0) {
            line.X1 = Vertex[a].X;
            line.Y1 = Vertex[a].Y;
            line.V1 = a;
        }
        if (const std::int32_t b = nearest(line.X2, line.Y2); b != 0) {
            line.X2 = Vertex[b].X;
            line.Y2 = Vertex[b].Y;
            line.V2 = b;
        }
    }
}

void TDelaunay::MarkRedundantLines(std::int32_t lo, std::int32_t hi)
{
    if (lo <= hi && (lo < 1 || hi >= NextLine))
        throw InternalError("MarkRedundantLines: segment range " + std::to_string(lo) + ".." +
                            std::to_string(hi) + " holds no segments.");
    for (std::int32_t i = lo; i <= hi; ++i) {
        TLinha& l = Linhas[i];
        if (l.Ignore == 0 && sameEnd(l.X1, l.Y1, l.X2, l.Y2))
            l.Ignore = 1;
    }
    for (std::int32_t s = lo; s <= hi; ++s) {
        const TLinha& a = Linhas[s];
        if (a.Ignore != 0)
            continue;
        for (std::int32_t i = s + 1; i <= hi; ++i) {
            TLinha& b = Linhas[i];
            if (b.Ignore == 0 &&
                ((sameEnd(a.X1, a.Y1, b.X1, b.Y1) && sameEnd(a.X2, a.Y2, b.X2, b.Y2)) ||
                 (sameEnd(a.X2, a.Y2, b.X1, b.Y1) && sameEnd(a.X1, a.Y1, b.X2, b.Y2))))
                b.Ignore = 1;
        }
    }
}

std::vector<std::int32_t> TDelaunay::FindCrossedTriangles(std::int32_t segment)
{
    if (segment < 1 || segment >= NextLine)
        throw InternalError("FindCrossedTriangles: segment " + std::to_string(segment) +
                            " is not stored.");
    if (Complete.size() <= static_cast<std::size_t>(TriangleCount))
        throw InternalError("FindCrossedTriangles: Complete does not cover the triangles.");
    const TLinha& line = Linhas[segment];
    const TPlanePoint a{line.X1, line.Y1}, b{line.X2, line.Y2};
    std::vector<std::int32_t> list;
    // Returns false where the scan may stop: later triangles start further right.
    const auto examine = [&](std::int32_t t) {
        if (Complete[t] == 1)
            return true;
        const TTriangle& tri = Triangle[t];
        // A triangle on the super-rectangle's corners is no part of the
        // surface and must never become part of a cavity.
        const bool stored = tri.P1 >= 1 && tri.P1 < NextPoint && tri.P2 >= 1 &&
                            tri.P2 < NextPoint && tri.P3 >= 1 && tri.P3 < NextPoint;
        const bool crossed = stored && SegmentCrossesTriangle(*this, a, b, t);
        const double left = Vertex[tri.P1].X, right = Vertex[tri.P3].X;
        const double d = WideLineSearch ? right - left : 0;
        if (right + d < line.X1)
            Complete[t] = 1;
        else if (crossed)
            list.push_back(t);
        return !(left - d > line.X2);
    };
    for (std::int32_t t = 1; t <= TriangleCount; ++t)
        if (!examine(t))
            break;
    if (TriangleCount >= 1)
        examine(TriangleCount);
    return list;
}

} // namespace dtm
