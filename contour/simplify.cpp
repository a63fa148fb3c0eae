/*
 * Thins polylines by repeatedly splitting a section at its farthest point from the chord, until
 * what remains lies within the tolerance. SimplifyLevelCurves copies each curve into 3D points
 * with Z = 0 and calls SimplifyPolyline, which marks both ends, lets SimplifySection mark interior
 * points, then gathers the marked ones in order. The marks travel in a byte array parallel to the
 * points, and distances are compared squared throughout, so no root is taken.
 */
#include "contour/simplify.h"

#include "base/error.h"

#include <cassert>
#include <string>
#include <utility>

namespace dtm {
namespace {

// Each vector operation runs in extended precision and is rounded to a double
// before the next one uses it, so that the kept set does not depend on how the
// compiler keeps intermediates.
Vec3 minus(const Vec3& a, const Vec3& b)
{
    return {static_cast<double>(static_cast<long double>(a.X) - b.X),
            static_cast<double>(static_cast<long double>(a.Y) - b.Y),
            static_cast<double>(static_cast<long double>(a.Z) - b.Z)};
}

double dot(const Vec3& a, const Vec3& b)
{
    return static_cast<double>(static_cast<long double>(a.X) * b.X +
                               static_cast<long double>(a.Y) * b.Y +
                               static_cast<long double>(a.Z) * b.Z);
}

// A + f D.
Vec3 along(const Vec3& a, double f, const Vec3& d)
{
    return {static_cast<double>(a.X + static_cast<long double>(f) * d.X),
            static_cast<double>(a.Y + static_cast<long double>(f) * d.Y),
            static_cast<double>(a.Z + static_cast<long double>(f) * d.Z)};
}

// Squared distance from p to the segment a-b (to the nearer end beyond it).
double segmentDistance2(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& d, double dd)
{
    const Vec3 w = minus(p, a);
    const double c = dot(w, d);
    // On a closed curve a equals b, so d, dd and c are all 0 and this branch measures to the
    // shared end without reaching the division.
    if (c <= 0)
        return dot(w, w);
    // With a = (0,0), b = (10,0) and p = (12,1), c = 120 exceeds dd = 100, so the result is 5,
    // from b, and not 1, from the endless line.
    if (c > dd) {
        const Vec3 e = minus(p, b);
        return dot(e, e);
    }
    // For the same chord and p = (4,3), c = 40 and f = 0.4; the foot is (4,0) and the result 9.
    const double f = dd != 0 ? static_cast<double>(static_cast<long double>(c) / dd) : 0;
    const Vec3 e = minus(p, along(a, f, d));
    return dot(e, e);
}

} // namespace

std::int32_t SimplifyPolyline(const std::vector<Vec3>& P, std::int32_t h, std::vector<Vec3>& Q,
                              double tolerance)
{
    if (h >= 0 && static_cast<std::size_t>(h) >= P.size())
        throw InternalError("SimplifyPolyline: the highest index " + std::to_string(h) +
                            " lies beyond the " + std::to_string(P.size()) +
                            " points of the polyline.");
    const std::int32_t n = h + 1;
    // A single point also gives 0 and leaves Q untouched, so a caller must not take 0 to mean that
    // the point was copied.
    if (n < 2)
        return 0;
    const double tol2 = static_cast<double>(static_cast<long double>(tolerance) * tolerance);

    std::vector<std::uint8_t> keep(static_cast<std::size_t>(n), 0);
    keep.front() = 1;
    keep.back() = 1;
    SimplifySection(tol2, P, 0, n - 1, keep);

    // Q only grows here; entries from the returned count onwards are leftovers.
    if (Q.size() < static_cast<std::size_t>(n))
        Q.resize(static_cast<std::size_t>(n));
    std::int32_t count = 0;
    for (std::int32_t k = 0; k < n; ++k)
        if (keep[static_cast<std::size_t>(k)] != 0)
            Q[static_cast<std::size_t>(count++)] = P[static_cast<std::size_t>(k)];
    return count;
}

ChordSplit FarthestFromChord(const std::vector<Vec3>& P, std::int32_t i, std::int32_t j)
{
    assert(0 <= i && i + 1 < j && static_cast<std::size_t>(j) < P.size() &&
           "a section with a point inside it");
    const Vec3& a = P[static_cast<std::size_t>(i)];
    const Vec3& b = P[static_cast<std::size_t>(j)];
    const Vec3 d = minus(b, a);
    const double dd = dot(d, d);
    // Starting below any squared distance lets the first point win even when it lies on the chord.
    ChordSplit farthest{i + 1, -1};
    for (std::int32_t k = i + 1; k < j; ++k) {
        const double s = segmentDistance2(P[static_cast<std::size_t>(k)], a, b, d, dd);
        if (s > farthest.distance2) // the lowest index wins a tie
            farthest = {k, s};
    }
    return farthest;
}

// Sets marks but never clears them, and leaves i and j to the caller.
void SimplifySection(double tolerance2, const std::vector<Vec3>& P, std::int32_t i, std::int32_t j,
                     std::vector<std::uint8_t>& keep)
{
    // The sections still to look at, the next on top. A section's marks do
    // not depend on any other's, so the order only mirrors the recursion's
    // (left before right) to keep the work in the same sequence.
    assert(0 <= i && i <= j && static_cast<std::size_t>(j) < P.size() &&
           static_cast<std::size_t>(j) < keep.size() &&
           "a section lies inside its polyline and its marks");
    std::vector<std::pair<std::int32_t, std::int32_t>> pending;
    if (i + 1 < j)
        pending.emplace_back(i, j);
    while (!pending.empty()) {
        const auto [first, last] = pending.back();
        pending.pop_back();
        const auto [at, best] = FarthestFromChord(P, first, last);
        // A point exactly at the tolerance is dropped. When the farthest point passes, so does the
        // whole section, and nothing in it is marked.
        if (best > tolerance2) {
            keep[static_cast<std::size_t>(at)] = 1;
            // Sections without an interior point are not pushed, as FarthestFromChord requires
            // one. Each split is strictly inside its section, so the loop ends.
            if (at + 1 < last)
                pending.emplace_back(at, last);
            if (first + 1 < at)
                pending.emplace_back(first, at);
        }
    }
}

// A negative high does nothing; one too large throws before any curve is changed.
void SimplifyLevelCurves(tCurveList& curves, std::int32_t high, double tolerance)
{
    if (high >= 0 && static_cast<std::size_t>(high) >= curves.size())
        throw InternalError("SimplifyLevelCurves: the highest index " + std::to_string(high) +
                            " lies beyond the " + std::to_string(curves.size()) +
                            " curves of the level.");
    std::vector<Vec3> in, out;
    for (std::int32_t c = 0; c <= high; ++c) {
        std::vector<tPonto>& points = curves[static_cast<std::size_t>(c)].Pontos;
        if (points.size() < 2)
            continue;
        in.clear();
        for (const tPonto& p : points)
            in.push_back({p.X, p.Y, 0});
        out.resize(in.size());
        const std::int32_t kept =
            SimplifyPolyline(in, static_cast<std::int32_t>(in.size()) - 1, out, tolerance);
        // At least 2 points remain, because both ends are always marked.
        points.resize(static_cast<std::size_t>(kept));
        for (std::int32_t k = 0; k < kept; ++k)
            points[static_cast<std::size_t>(k)] = {out[static_cast<std::size_t>(k)].X,
                                                   out[static_cast<std::size_t>(k)].Y};
    }
}

} // namespace dtm
