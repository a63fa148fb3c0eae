// Cavity re-triangulation: the core of break-line enforcement.
//
// For one segment S-E (both ends stored points) and the triangles it crosses:
// 1. The corners of those triangles, with S and E as entries 0 and 1, become
//    CavityPoints; corners within 1e-4 of each other are one point.
// 2. The crossed triangles get Removed = 1.
// 3. Four points (the segment crosses one edge): the two triangles on S-E.
//    More: the points split into the right and the left side of S-E (points
//    on the line belong to both), and each side is filled, first greedily
//    (around the point farthest from the line, the triangle with the smallest
//    circumcircle that overlaps nothing), then by every triple that still
//    fits. Overlap is judged against LocalTriangles: the surviving triangles
//    that touch a cavity point and the triangles made so far.
// 4. New triangles with a repeated corner, or crossing a surviving triangle,
//    get Removed = 1.
//
// The overlap tests have two blind spots. The corner test looks only at local
// triangles at least as wide as the candidate, so a new triangle can hold a
// corner of another and overlap it; and neighbours retired by Complete are
// not among the local triangles, so a new triangle can cross one, to be
// removed in step 4, leaving a hole. On random surveys about one cavity in
// twenty comes out wrong. So the result is checked (TilesCavity), and a
// cavity not filled exactly is filled again side by side (FillCavitySides).
// The lists keep the sizes the CAD side has always had (5000 points, 5001 a
// side, 2000 local triangles); a cavity that outgrows one goes to the side
// fill. The fill is cubic in a side's points and scans LocalTriangles for
// every triple: a cavity just small enough for the lists (some 400 points)
// takes half a minute.
#include "tin/cavity.h"
#include "base/error.h"
#include "tin/delaunay.h"
#include "tin/predicates.h"
#include "tin/quick_sort.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace dtm {
namespace {

constexpr double kSameCavityPoint = 1e-4;       // metres
constexpr long double kNoBestRadius = 1e37L;    // greedy search start, below the collinear 1e38
constexpr long double kFarFromLine = 1e37L;     // nearest-point search start
constexpr std::size_t kCavityPointsRoom = 5000; // the lists' sizes in the CAD side's fill
constexpr std::size_t kSideListRoom = 5001;
constexpr std::size_t kLocalTrianglesRoom = 2000;

TPlanePoint at(const TCavityPoint& p)
{
    return {p.X, p.Y};
}

bool samePosition(const TCavityPoint& a, const TCavityPoint& b)
{
    return a.X == b.X && a.Y == b.Y;
}

void orderCornersByX(TLocalTriangle& t)
{
    if (t.B.X < t.A.X)
        std::swap(t.A, t.B);
    if (t.C.X < t.A.X)
        std::swap(t.A, t.C);
    if (t.C.X < t.B.X)
        std::swap(t.B, t.C);
}

} // namespace

struct TDelaunay::Cavity {
    TDelaunay& store;
    std::int32_t v;    // the last Triangle slot used
    bool full = false; // a list outgrew its room: the fill stops and is replaced

    std::span<const TLocalTriangle> local() const
    {
        return std::span<const TLocalTriangle>(store.LocalTriangles).subspan(1);
    }
    const TCavityPoint& S() const { return store.CavityPoints[0]; }
    const TCavityPoint& E() const { return store.CavityPoints[1]; }

    void addCavityPoint(const TVertex& corner, std::int32_t index)
    {
        std::vector<TCavityPoint>& points = store.CavityPoints;
        for (std::size_t k = points.size(); k-- > 0;) {
            if (std::fabs(points[k].Y - corner.Y) < kSameCavityPoint &&
                std::fabs(points[k].X - corner.X) < kSameCavityPoint) {
                // Repairs ends whose point indices the line sort exchanged.
                if (k <= 2)
                    points[k].PointIndex = index;
                return;
            }
        }
        points.push_back(TCavityPoint{corner.X, corner.Y, index, 0, 0});
    }

    bool exists(const TCavityPoint& a, const TCavityPoint& b, const TCavityPoint& c) const
    {
        return TriangleExists(local(), at(a), at(b), at(c));
    }

    bool conflicts(const TCavityPoint& a, const TCavityPoint& b, const TCavityPoint& c) const
    {
        return Conflicts(local(), at(a), at(b), at(c));
    }

    bool hasSegmentEnds(const TCavityPoint& a, const TCavityPoint& b, const TCavityPoint& c) const
    {
        const auto corner = [&](const TCavityPoint& p) {
            return samePosition(p, a) || samePosition(p, b) || samePosition(p, c);
        };
        return corner(S()) && corner(E());
    }

    // Appends a triangle in the next slot, corners ordered by X.
    void writeTriangle(std::int32_t a, std::int32_t b, std::int32_t c)
    {
        store.reserveTriangleSlot(std::int64_t{v} + 1);
        ++v;
        TTriangle t{a, b, c, 0};
        const auto x = [this](std::int32_t p) { return store.Vertex[p].X; };
        if (x(t.P2) < x(t.P1))
            std::swap(t.P1, t.P2);
        if (x(t.P3) < x(t.P1))
            std::swap(t.P1, t.P3);
        if (x(t.P3) < x(t.P2))
            std::swap(t.P2, t.P3);
        store.Triangle[v] = t;
        store.Complete[v] = 0;
    }

    void appendTriangle(const TCavityPoint& a, const TCavityPoint& b, const TCavityPoint& c)
    {
        std::vector<TLocalTriangle>& locals = store.LocalTriangles;
        if (locals.size() - 1 >= kLocalTrianglesRoom) {
            full = true;
            return;
        }
        writeTriangle(a.PointIndex, b.PointIndex, c.PointIndex);
        locals.push_back(TLocalTriangle{at(a), at(b), at(c)});
        const auto last = static_cast<std::int32_t>(locals.size() - 1);
        for (std::int32_t k = 1; k <= last; ++k)
            orderCornersByX(locals[k]);
        quickSort(
            1, last, [&](std::int32_t k) { return locals[k].A.X; },
            [&](std::int32_t i, std::int32_t j) { std::swap(locals[i], locals[j]); });
    }

    // The surviving triangles that touch a cavity point, once per point they touch.
    void addNearbyTriangles()
    {
        const std::vector<TCavityPoint>& points = store.CavityPoints;
        double maxX = points[0].X;
        for (const TCavityPoint& p : points)
            maxX = std::max(maxX, p.X);
        for (std::int32_t f = 1; f <= store.TriangleCount; ++f) {
            const TTriangle& t = store.Triangle[f];
            if (store.Complete[f] == 1 || t.Removed != 0)
                continue;
            const TVertex &a = store.Vertex[t.P1], &b = store.Vertex[t.P2], &c = store.Vertex[t.P3];
            const double d = store.WideLineSearch ? c.X - a.X : 0;
            if (a.X - d > maxX)
                return;
            for (const TCavityPoint& k : points) {
                const auto is = [&k](const TVertex& corner) {
                    return corner.X == k.X && corner.Y == k.Y;
                };
                if (!is(a) && !is(b) && !is(c))
                    continue;
                if (store.LocalTriangles.size() - 1 >= kLocalTrianglesRoom) {
                    full = true;
                    return;
                }
                store.LocalTriangles.push_back(TLocalTriangle{{a.X, a.Y}, {b.X, b.Y}, {c.X, c.Y}});
            }
        }
    }

    // Distances from the line, the two side lists and each side's point
    // nearest to the line. S and E lead both lists, available like every
    // other entry (either choice gives the same triangles: the leading
    // copies are never an apex, and each pairing they allow is reached
    // again through the copies S and E get as cavity points 0 and 1).
    void splitSides(std::size_t& rightNearest, std::size_t& leftNearest)
    {
        std::vector<TCavityPoint>& points = store.CavityPoints;
        for (TCavityPoint& q : points) {
            q.Distance = static_cast<double>(SignedDistance(at(S()), at(E()), at(q)));
            q.Available = 1;
        }
        for (std::vector<TCavityPoint>* side : {&store.RightPoints, &store.LeftPoints}) {
            side->assign({S(), E()});
            for (TCavityPoint& end : *side)
                end.Distance = 0;
        }
        long double rightMin = kFarFromLine, leftMin = kFarFromLine;
        for (std::size_t q = 0; q < points.size(); ++q) {
            const double d = points[q].Distance;
            if (d >= 0) {
                store.RightPoints.push_back(points[q]);
                if (std::fabs(d) <= rightMin) {
                    rightMin = std::fabs(d);
                    rightNearest = q;
                }
            }
            if (d <= 0) {
                store.LeftPoints.push_back(points[q]);
                if (std::fabs(d) <= leftMin) {
                    leftMin = std::fabs(d);
                    leftNearest = q;
                }
            }
        }
        if (store.RightPoints.size() > kSideListRoom || store.LeftPoints.size() > kSideListRoom)
            full = true;
    }

    void greedyFill(std::vector<TCavityPoint>& list)
    {
        const auto c = static_cast<std::int64_t>(list.size()) - 1;
        for (std::int64_t r = 0; r <= c - 2 && !full; ++r) {
            std::int64_t apex = -1;
            long double farthest = -1;
            for (std::int64_t k = 0; k <= c; ++k)
                if (list[k].Available == 1 && std::fabs(list[k].Distance) >= farthest) {
                    farthest = std::fabs(list[k].Distance);
                    apex = k;
                }
            if (apex < 0)
                return;
            list[apex].Available = 0;
            const TCavityPoint& top = list[apex];
            std::int64_t bestA = -1, bestB = -1;
            long double smallest = kNoBestRadius, previous = 0;
            for (std::int64_t a = r; a <= c - 1; ++a) {
                for (std::int64_t b = a; b <= c; ++b) {
                    if (list[b].Available == 1) {
                        if (samePosition(list[a], list[b]) || samePosition(list[b], top) ||
                            samePosition(list[a], top))
                            continue;
                        const long double radius = Circumradius(at(top), at(list[a]), at(list[b]));
                        if (radius <= smallest && radius != previous &&
                            !conflicts(top, list[a], list[b]) && !exists(top, list[a], list[b])) {
                            bestA = a;
                            bestB = b;
                            smallest = radius;
                        }
                    }
                    if (smallest != 0 && smallest != kNoBestRadius && top.PointIndex != 0 &&
                        list[bestA].PointIndex != 0 && list[bestB].PointIndex != 0 &&
                        !exists(top, list[bestA], list[bestB]) &&
                        !hasSegmentEnds(top, list[bestA], list[bestB])) {
                        appendTriangle(top, list[bestA], list[bestB]);
                        if (full)
                            return;
                    }
                    previous = smallest;
                }
            }
        }
    }

    void exhaustiveFill(const std::vector<TCavityPoint>& list)
    {
        const auto c = static_cast<std::int64_t>(list.size()) - 1;
        for (std::int64_t q = 0; q <= c - 2; ++q)
            for (std::int64_t r = q; r <= c - 1; ++r)
                for (std::int64_t s = r; s <= c; ++s) {
                    if (q == r || r == s || q == s)
                        continue;
                    if (!conflicts(list[q], list[r], list[s]) &&
                        !exists(list[q], list[r], list[s])) {
                        appendTriangle(list[q], list[r], list[s]);
                        if (full)
                            return;
                    }
                }
    }

    void retire(std::int32_t t)
    {
        store.Triangle[t].Removed = 1;
        store.Complete[t] = 1;
    }

    void clearDegenerate()
    {
        for (std::int32_t k = store.TriangleCount + 1; k <= v; ++k) {
            const TTriangle& t = store.Triangle[k];
            if (t.Removed == 0 && (t.P1 == t.P2 || t.P1 == t.P3 || t.P2 == t.P3))
                retire(k);
        }
    }

    void clearCrossing()
    {
        if (v <= store.TriangleCount)
            return;
        // The Y range of every triangle, read once: a triangle whose range
        // misses the new one's is crossed by none of its sides, which is the
        // first thing SegmentCrossesTriangle would find out, side by side.
        std::vector<std::pair<double, double>> range(static_cast<std::size_t>(v) + 1);
        const auto yRange = [this](std::int32_t m) {
            const TTriangle& t = store.Triangle[m];
            const double a = store.Vertex[t.P1].Y, b = store.Vertex[t.P2].Y,
                         c = store.Vertex[t.P3].Y;
            return std::pair{std::min({a, b, c}), std::max({a, b, c})};
        };
        for (std::int32_t m = 1; m <= v; ++m)
            if (store.Triangle[m].Removed == 0)
                range[static_cast<std::size_t>(m)] = yRange(m);
        for (std::int32_t l = store.TriangleCount + 1; l <= v; ++l) {
            if (store.Triangle[l].Removed != 0)
                continue;
            const TTriangle& t = store.Triangle[l];
            const TVertex &a = store.Vertex[t.P1], &b = store.Vertex[t.P2], &c = store.Vertex[t.P3];
            const TPlanePoint p1{a.X, a.Y}, p2{b.X, b.Y}, p3{c.X, c.Y};
            const auto [low, high] = yRange(l);
            for (std::int32_t m = 1; m <= v && store.Triangle[l].Removed == 0; ++m) {
                if (store.Triangle[m].Removed != 0)
                    continue;
                const auto [mLow, mHigh] = range[static_cast<std::size_t>(m)];
                if (high < mLow || low > mHigh)
                    continue;
                if (SegmentCrossesTriangle(store, p1, p2, m) ||
                    SegmentCrossesTriangle(store, p2, p3, m) ||
                    SegmentCrossesTriangle(store, p3, p1, m))
                    retire(l);
            }
        }
    }

    // The steps of the CAD side's fill after the crossed triangles are gone.
    void fill()
    {
        std::vector<TCavityPoint>& points = store.CavityPoints;
        if (points.size() > kCavityPointsRoom) {
            full = true;
            return;
        }
        if (points.size() == 4) {
            if (!exists(points[0], points[1], points[2]))
                appendTriangle(points[0], points[1], points[2]);
            if (!full && !exists(points[0], points[1], points[3]))
                appendTriangle(points[0], points[1], points[3]);
        } else if (points.size() > 4) {
            addNearbyTriangles();
            std::size_t rightNearest = 0, leftNearest = 0;
            if (!full)
                splitSides(rightNearest, leftNearest);
            for (std::size_t nearest : {rightNearest, leftNearest})
                if (!full && !exists(points[0], points[1], points[nearest]))
                    appendTriangle(points[0], points[1], points[nearest]);
            if (!full)
                greedyFill(store.LeftPoints);
            if (!full)
                exhaustiveFill(store.LeftPoints);
            if (!full)
                greedyFill(store.RightPoints);
            if (!full)
                exhaustiveFill(store.RightPoints);
        }
    }

    // The surviving new triangles, counter-clockwise; false when one has no area.
    bool survivors(std::vector<FillTriangle>& out) const
    {
        out.clear();
        for (std::int32_t k = store.TriangleCount + 1; k <= v; ++k) {
            const TTriangle& t = store.Triangle[k];
            if (t.Removed != 0)
                continue;
            const TVertex &a = store.Vertex[t.P1], &b = store.Vertex[t.P2], &c = store.Vertex[t.P3];
            const double o = orient2d(a.X, a.Y, b.X, b.Y, c.X, c.Y);
            if (o == 0)
                return false;
            out.push_back(o > 0 ? FillTriangle{t.P1, t.P2, t.P3} : FillTriangle{t.P1, t.P3, t.P2});
        }
        return true;
    }
};

std::int32_t TDelaunay::RetriangulateCavity(std::int32_t segment,
                                            const std::vector<std::int32_t>& crossed)
{
    if (segment < 1 || segment >= NextLine)
        throw InternalError("RetriangulateCavity: segment " + std::to_string(segment) +
                            " is not stored.");
    if (Complete.size() < static_cast<std::size_t>(TriangleCapacity))
        throw InternalError("RetriangulateCavity: Complete does not cover the triangles.");
    const TLinha& line = Linhas[segment];
    Cavity cavity{*this, TriangleCount};

    CavityPoints.assign({TCavityPoint{line.X1, line.Y1, line.V1, 0, 1},
                         TCavityPoint{line.X2, line.Y2, line.V2, 0, 1}});
    LocalTriangles.assign(1, TLocalTriangle{});
    for (std::int32_t t : crossed) {
        const TTriangle& tri = Triangle[t];
        for (std::int32_t p : {tri.P1, tri.P2, tri.P3})
            cavity.addCavityPoint(Vertex[p], p);
    }
    const std::int32_t s = CavityPoints[0].PointIndex, e = CavityPoints[1].PointIndex;
    if (s == 0 || e == 0)
        return 0;
    ++LineOutcome.Cavities;

    std::vector<std::int32_t> distinct;
    std::vector<std::uint8_t> wasRemoved;
    for (std::int32_t t : crossed) {
        if (std::find(distinct.begin(), distinct.end(), t) == distinct.end()) {
            distinct.push_back(t);
            wasRemoved.push_back(Triangle[t].Removed);
        }
        cavity.retire(t);
    }

    cavity.fill();
    std::vector<FillTriangle> made;
    if (!cavity.full) {
        cavity.clearDegenerate();
        cavity.clearCrossing();
        if (cavity.survivors(made) && TilesCavity(*this, distinct, made, s, e))
            return cavity.v - TriangleCount;
    }

    // The fill did not cover the cavity exactly: fill it again, side by side.
    ++(cavity.full ? LineOutcome.Oversize : LineOutcome.Refilled);
    for (std::int32_t k = TriangleCount + 1; k <= cavity.v; ++k)
        cavity.retire(k);
    std::set<PointPair> lines;
    for (std::int32_t j = 1; j < NextLine; ++j) {
        const TLinha& other = Linhas[j];
        if (j != segment && other.V1 != 0 && other.V2 != 0 && other.V1 != other.V2 &&
            other.Ignore == 0)
            lines.insert({std::min(other.V1, other.V2), std::max(other.V1, other.V2)});
    }
    std::vector<std::int32_t> region = distinct;
    if (FillCavitySides(*this, region, s, e, lines, made) &&
        TilesCavity(*this, region, made, s, e)) {
        for (std::size_t k = distinct.size(); k < region.size(); ++k)
            cavity.retire(region[k]);
        for (const FillTriangle& f : made)
            cavity.writeTriangle(f.A, f.B, f.C);
    } else {
        for (std::size_t k = 0; k < distinct.size(); ++k) {
            Triangle[distinct[k]].Removed = wasRemoved[k];
            Complete[distinct[k]] = 0;
        }
        LineOutcome.Unenforced.push_back(segment);
    }
    return cavity.v - TriangleCount;
}

} // namespace dtm
