// The store's sorts and the duplicate listing.
#include "tin/delaunay.h"
#include "tin/quick_sort.h"

#include "base/error.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace dtm {
namespace {

// Orders a triangle's corners by a key with three compare-exchanges, in the
// order (P1, P2), (P1, P3), (P2, P3); equal keys stay where they are.
template <class Key> void orderCorners(TTriangle& t, const Key& key)
{
    if (key(t.P2) < key(t.P1))
        std::swap(t.P1, t.P2);
    if (key(t.P3) < key(t.P1))
        std::swap(t.P1, t.P3);
    if (key(t.P3) < key(t.P2))
        std::swap(t.P2, t.P3);
}

// Positions closer than this are the same point, in metres.
constexpr double kSamePosition = 1e-4;
// Elevations differing by more than this make a duplicate worth reporting, in metres.
constexpr double kElevationDifference = 0.01;

} // namespace

void TDelaunay::SortPointsByX(std::int32_t lo, std::int32_t hi)
{
    checkPointRange(lo, hi, "SortPointsByX");
    quickSortOnTwoCores(
        lo, hi, [this](std::int32_t i) { return Vertex[i].X; },
        [this](std::int32_t i, std::int32_t j) { std::swap(Vertex[i], Vertex[j]); });
}

template <class Companion>
void TDelaunay::sortTriangles(std::int32_t lo, std::int32_t hi, double TVertex::*coord,
                              ZeroFilledArray<Companion>& companion)
{
    const auto key = [this, coord](std::int32_t p) { return Vertex[p].*coord; };
    if (hi < lo)
        return;
    // The keys move with their triangles in an array of their own: the same
    // comparisons, so the same order, without a lookup of a corner per comparison.
    std::vector<double> keys(static_cast<std::size_t>(hi - lo + 1));
    for (std::int32_t t = lo; t <= hi; ++t) {
        orderCorners(Triangle[t], key);
        keys[static_cast<std::size_t>(t - lo)] = key(Triangle[t].P1);
    }
    quickSortOnTwoCores(
        lo, hi, [&](std::int32_t t) { return keys[static_cast<std::size_t>(t - lo)]; },
        [&](std::int32_t i, std::int32_t j) {
            std::swap(keys[static_cast<std::size_t>(i - lo)],
                      keys[static_cast<std::size_t>(j - lo)]);
            std::swap(Triangle[i], Triangle[j]);
            std::swap(companion[i], companion[j]);
        });
}

void TDelaunay::SortTrianglesByX(std::int32_t lo, std::int32_t hi)
{
    checkTriangleRange(lo, hi, "SortTrianglesByX");
    sortTriangles(lo, hi, &TVertex::X, Vizinhos);
}

void TDelaunay::SortTrianglesByZ(std::int32_t lo, std::int32_t hi)
{
    checkTriangleRange(lo, hi, "SortTrianglesByZ");
    sortTriangles(lo, hi, &TVertex::Z, Vizinhos);
}

void TDelaunay::SortLinesByX(std::int32_t lo, std::int32_t hi)
{
    if (lo <= hi && (lo < 1 || hi >= LineCapacity()))
        throw InternalError("SortLinesByX: segment range " + std::to_string(lo) + ".." +
                            std::to_string(hi) + " lies outside the store.");
    for (std::int32_t s = lo; s <= hi; ++s) {
        TLinha& l = Linhas[s];
        if (l.X2 < l.X1) {
            std::swap(l.X1, l.X2);
            std::swap(l.Y1, l.Y2);
        }
    }
    quickSort(
        lo, hi, [this](std::int32_t s) { return Linhas[s].X1; },
        [this](std::int32_t i, std::int32_t j) { std::swap(Linhas[i], Linhas[j]); });
}

std::int32_t TDelaunay::ListDuplicatePoints(std::int32_t lo, std::int32_t hi,
                                            tDuplicados& pairs) const
{
    checkPointRange(lo, hi, "ListDuplicatePoints");
    pairs.clear();
    for (std::int32_t a = lo; a < hi; ++a) {
        const TVertex& va = Vertex[a];
        if (va.Skip == 1 || !(std::fabs(va.X - Vertex[a + 1].X) < kSamePosition))
            continue;
        for (std::int32_t i = a + 1; i <= hi; ++i) {
            const TVertex& vi = Vertex[i];
            const double dx = std::fabs(va.X - vi.X);
            if (dx > kSamePosition)
                break;
            if (dx < kSamePosition && std::fabs(va.Y - vi.Y) < kSamePosition &&
                std::fabs(va.Z - vi.Z) > kElevationDifference)
                pairs.emplace_back(a, i);
        }
    }
    return static_cast<std::int32_t>(pairs.size());
}

} // namespace dtm
