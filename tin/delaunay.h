// TDelaunay: the one in-memory store of the terrain model.
//
// Data model
// - Every array is 1-based. Vertex slot 0 and Linhas slot 0 hold no data;
//   Triangle slot 0 (and Vizinhos slot 0) is the scratch slot of the
//   triangulation. Points are 1..NextPoint-1, segments 1..NextLine-1,
//   triangles 1..TriangleCount.
// - X and Y are relative to the origin (OriginX, OriginY, multiples of 10000,
//   held in extended precision); Z is the absolute elevation. Units: metres.
// - Triangle.Removed = 1 takes a triangle out of the surface; every consumer
//   skips such triangles.
// - Vizinhos is parallel to Triangle: the sorts move Vizinhos[t] with
//   Triangle[t]. The neighbour numbers inside it (-1 = no neighbour) hold from
//   BuildNeighbours (or SortAndLinkTriangles) until the triangles are next
//   reordered or added to; a consumer that needs them links first.
// - Linhas holds the constraint segments (break lines, limit, exclusion areas)
//   from loading to the end of the surface stages; nothing else uses it.
// - Arrays are zero-filled when allocated. PointCapacity and TriangleCapacity
//   are the slot counts (slot 0 included); nothing is ever written at or
//   beyond them. Linhas keeps its first size across data sets and grows only
//   when AddLine finds it full; Triangle and Vizinhos grow only when
//   break-line enforcement appends more triangles than they hold.
//
// Loaders fill the store, the triangulation builds and cleans triangles in it,
// contouring and the writers read it. Fields are public, as the stages of the
// program read and write records and counters directly.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/number_reader.h" // kLargestCoordinate
#include "base/stage_times.h"
#include "tin/zero_filled_array.h"

namespace dtm {

class Progress;

struct TVertex {
    double X = 0, Y = 0, Z = 0;
    std::uint8_t Skip = 0;  // 1 = duplicate of another point, not triangulated
    std::uint8_t Added = 0; // 1 = made by the program where constraint lines cross
};

struct TTriangle {
    std::int32_t P1 = 0, P2 = 0, P3 = 0;
    std::uint8_t Removed = 0; // 1 = not part of the surface
};

struct TVizinhos {
    std::int32_t N1 = 0; // across P1-P2, -1 = none
    std::int32_t N2 = 0; // across P2-P3
    std::int32_t N3 = 0; // across P3-P1
    std::uint8_t Linked = 0;
};

// Which polyline a constraint segment belongs to.
inline constexpr std::int32_t kBreakLineOwner = 0;
inline constexpr std::int32_t kLimitOwner = 1;
// Exclusion area k (1 for the first of dtm.exc) owns its sides as 1 + k.
inline constexpr std::int32_t ExclusionOwner(std::int32_t k)
{
    return kLimitOwner + k;
}

struct TLinha {
    double X1 = 0, Y1 = 0;
    std::int32_t V1 = 0;    // point the first end was snapped to, 0 = none
    std::int32_t Owner = 0; // kBreakLineOwner, kLimitOwner or ExclusionOwner(k)
    double X2 = 0, Y2 = 0;
    std::int32_t V2 = 0;
    std::uint8_t Ignore = 0;
};

// Circumcircle cache of the triangulation.
struct TCircle {
    double X = 0, Y = 0, Right = 0, RSquared = 0, Top = 0, Bottom = 0;
};

// The record sizes the memory accounting counts with.
static_assert(sizeof(TVertex) == 32);
static_assert(sizeof(TTriangle) == 16);
static_assert(sizeof(TVizinhos) == 16);
static_assert(sizeof(TLinha) == 48);
static_assert(sizeof(TCircle) == 48);

// A position in the store's relative coordinates.
struct TPlanePoint {
    double X = 0, Y = 0;
};

// What break-line enforcement did beyond the plain cavity fill.
struct TLineOutcome {
    // Segments that crossed triangles and had them replaced.
    std::int32_t Cavities = 0;
    // Segments (in Linhas as enforcement sorted it) that could not be forced
    // in; the surface around them is as it was.
    std::vector<std::int32_t> Unenforced;
};

// Pairs of point indices (first point, second point).
using tDuplicados = std::vector<std::pair<std::int32_t, std::int32_t>>;

class TDelaunay {
public:
    TDelaunay();

    ZeroFilledArray<TVertex> Vertex;
    ZeroFilledArray<TTriangle> Triangle;
    ZeroFilledArray<TVizinhos> Vizinhos;
    ZeroFilledArray<TLinha> Linhas;

    std::int32_t NextPoint = 1;
    std::int32_t NextLine = 1;
    std::int32_t TriangleCount = 0;
    std::int32_t PointCapacity = 0;
    std::int32_t TriangleCapacity = 0;

    long double OriginX = 0;
    long double OriginY = 0;

    bool EnforceLines = false;
    bool KeepSorted = false;
    bool EliminateBorders = false;
    double MinAngle = 0;
    double MaxDistance = 0;
    bool WideLineSearch = false;
    // Set by "Cancelar"; the store's long loops stop at their next check point.
    std::atomic<bool> Cancelled{false};
    StageTimes* Times = nullptr; // where Triangulate reports its stages' times, when set
    // Tests and the bench only: triangulate with the plain sweep the fast
    // insertion is checked against. It refuses relative coordinates beyond
    // 100 km, as its bounding rectangle needs.
    bool ReferenceTriangulation = false;

    TLineOutcome LineOutcome;

    // Bytes requested since the store was created; never reduced.
    double TotalBytesRequested = 0;

    // Sizes the store for n points (PointCapacity = n + 3). Throws StoreError
    // with the "Falta de Memória. " message when an array cannot be had; the
    // store is then empty (capacities 0) and nothing can be written into it.
    void AllocateArrays(std::int64_t n);
    void Reset();
    void SetOrigin(long double x, long double y);
    // Throws StoreError "Falta espaço para incluir ponto!!!" when full; the
    // point is then not stored.
    void AddPoint(double x, double y, double z);
    // Grows Linhas when it is full, so a segment is never written past it.
    void AddLine(double x1, double y1, double x2, double y2);
    void ShiftToPositive();
    // Shifts so that stored X (or Y) values are non-negative, given their minimum.
    void ShiftX(double minimum);
    void ShiftY(double minimum);

    // On points sorted by X: pairs at the same position (1e-4) whose elevations
    // differ by more than 0.01. Returns the number of pairs.
    std::int32_t ListDuplicatePoints(std::int32_t lo, std::int32_t hi, tDuplicados& pairs) const;

    // The Delaunay triangulation of points 1..NextPoint-1, then (as switched
    // on) neighbour links and the filter. Duplicate points get Skip = 1.
    // Throws SurfaceError, with nothing changed, when the first point lies
    // beyond the coordinate limit or any point beyond kLargestCoordinate.
    // Stops at a check point once `progress` polls true or Cancelled is set,
    // leaving a partial triangulation.
    void Triangulate(Progress& progress);
    // Skip := 1 on every point that coincides (1e-6) with an earlier one; on points sorted by X.
    void MarkDuplicatePoints(std::int32_t lo, std::int32_t hi);
    // Neighbour links of triangles sorted by SortTrianglesByX.
    void BuildNeighbours(std::int32_t lo, std::int32_t hi);
    void SortAndLinkTriangles(std::int32_t lo, std::int32_t hi);
    // Marks too long, zero-sided and (with EliminateBorders) sharp border triangles Removed.
    void FilterTriangles(std::int32_t count, Progress& progress);

    // Forces segments 1..NextLine-1 into the triangulation of triangles
    // 1..TriangleCount as chains of edges: ends snapped to points, zero-length
    // and repeated segments skipped, then segment by segment the triangles it
    // crosses, found by walking along it, are replaced in their slots by the
    // constrained Delaunay triangles of its two sides. A segment passing
    // exactly through a point becomes two. Records in LineOutcome what could
    // not be forced in (segments that cross an edge already forced in).
    void EnforceBreakLines(Progress& progress);
    // Moves each segment end onto its nearest point (the kept one of
    // duplicates) and records it in V1 or V2.
    void SnapLineEnds();
    // Ignore := 1 on zero-length segments and on repeats of an earlier one.
    void MarkRedundantLines(std::int32_t lo, std::int32_t hi);
    // Makes room for `count` more points beyond NextPoint, growing Vertex
    // (and the triangle arrays with it) when needed.
    void ReservePoints(std::int32_t count);

    void SortPointsByX(std::int32_t lo, std::int32_t hi);
    void SortTrianglesByX(std::int32_t lo, std::int32_t hi);
    void SortTrianglesByZ(std::int32_t lo, std::int32_t hi);
    void SortLinesByX(std::int32_t lo, std::int32_t hi);

    std::int32_t LineCapacity() const { return static_cast<std::int32_t>(Linhas.size()); }

private:
    struct Insertion;
    // Makes Triangle slot `slot` writable, growing Triangle and Vizinhos when
    // it lies at or beyond TriangleCapacity.
    void reserveTriangleSlot(std::int64_t slot);
    // The smallest and largest X and Y of points 1..n.
    struct Extent {
        double minX, maxX, minY, maxY;
    };
    Extent pointExtent(std::int32_t n) const;
    // Moves the data so that points 1..n have non-negative coordinates.
    void shiftPointsToNonNegative(std::int32_t n);
    // The triangulation: points 1..n (sorted by X, duplicates skipped) into
    // Triangle 1..count, clockwise; returns count, or -1 when the points lie
    // on one line.
    std::int32_t insertPointsWalking(std::int32_t n, Progress& progress);
    // The sweep over a super-rectangle, then completion to the convex hull:
    // the reference the walking one is held to.
    std::int32_t insertPoints(std::int32_t n, Progress& progress);
    void completeHull(std::int32_t& count);
    // Puts triangles 1..count in an order that depends only on which
    // triangles there are, not on how they were made: corners clockwise from
    // the lowest point number, triangles by their corners' numbers.
    void orderTrianglesCanonically(std::int32_t count);
    // Counts the items of a long loop; every `step` items it polls for input
    // and moves the progress bar on. advance() is false once the run has been
    // cancelled.
    class ProgressStepper {
    public:
        ProgressStepper(const TDelaunay& store, Progress& progress, std::int32_t step)
            : store_(store), progress_(progress), step_(step)
        {
        }
        bool advance();

    private:
        const TDelaunay& store_;
        Progress& progress_;
        std::int32_t step_;
        std::int32_t counter_ = 0;
        std::int32_t steps_ = 0;
    };

    template <class T>
    void allocate(ZeroFilledArray<T>& array, std::int64_t count, const char* word);
    // Orders each triangle's corners by `coord`, then the triangles by the
    // `coord` of P1, moving `companion` (Vizinhos) with them.
    template <class Companion>
    void sortTriangles(std::int32_t lo, std::int32_t hi, double TVertex::*coord,
                       ZeroFilledArray<Companion>& companion);
    void shiftAxis(double minimum, long double& origin, double TVertex::*coord,
                   double TLinha::*end1, double TLinha::*end2);
    void checkPointRange(std::int32_t lo, std::int32_t hi, const char* operation) const;
    void checkTriangleRange(std::int32_t lo, std::int32_t hi, const char* operation) const;
};

// Triangles 1..TriangleCount with Removed = 0.
std::int32_t SurfaceTriangleCount(const TDelaunay& store);

// The stored point nearest to (x, y), in the store's relative coordinates:
// plane distance over points 1..NextPoint-1 (Skip not consulted), the first of
// equally near points winning; 0 when the store holds no point.
std::int32_t NearestPoint(const TDelaunay& store, double x, double y);
// The same answer on points sorted by X (not checked), looking only at those
// whose X is no farther from x than the nearest found so far.
std::int32_t NearestPointSortedByX(const TDelaunay& store, double x, double y);

// NearestPoint among the survey points, leaving out those the program added
// where constraint lines cross (Added = 1); `sorted`: the points are in order
// of X (PointsSortedByX), so only those near x in X are looked at.
std::int32_t NearestSurveyPoint(const TDelaunay& store, double x, double y, bool sorted);
bool PointsSortedByX(const TDelaunay& store);

// Whether points 1..NextPoint-1 hold three that do not lie on one line (exactly).
bool PointsSpanAnArea(const TDelaunay& store);

} // namespace dtm
