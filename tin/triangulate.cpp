// Triangulate: the sorts and checks around the insertion, which the walking
// triangulation does (walk_triangulation.cpp).
//
// The sweep, kept as the reference the walk is tested against: incremental
// insertion into a super-rectangle (Bowyer-Watson), points in ascending X,
// circumcircles cached per triangle, triangles whose circle lies wholly left
// of the sweep moved to the front ("completed") and never examined again.
//
// Robustness: the cached circle only prunes. Whether a point lies strictly
// inside a triangle's circumcircle is decided by the circle when the point is
// clearly in or out, and by the exact predicate otherwise, so every triangle
// of a cavity agrees with its neighbours and no triangle overlaps another.
// Circles that cannot be computed reliably (nearly collinear corners) are
// never used for pruning.
#include "base/error.h"
#include "base/progress.h"
#include "tin/delaunay.h"
#include "tin/predicates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace dtm {
namespace {

constexpr double kCoordinateLimit = 100000; // metres; larger relative values are refused
// Relative coordinates up to this keep millimetres in a double (its spacing
// there is 0.12 mm), whatever the survey's extent.
constexpr double kExtentLimit = 1e12;
constexpr double kSuperMargin = 100000;         // metres around the points
constexpr double kDuplicateDistance = 1e-6;     // metres
constexpr long double kReliableCondition = 1e8; // above: the circle is too ill-conditioned to prune
constexpr double kCircleSlack = 1e-8;           // relative error allowed for a cached circle
constexpr double kCircleSlackAbsolute = 1e-9;   // metres
constexpr int kProgressSteps = 30;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Every point within kLargestCoordinate, in absolute terms; false for a value
// that is not finite.
bool withinLargestCoordinate(const TDelaunay& store)
{
    for (std::int32_t p = 1; p < store.NextPoint; ++p) {
        const TVertex& v = store.Vertex[p];
        if (!(std::fabs(store.OriginX + v.X) <= kLargestCoordinate &&
              std::fabs(store.OriginY + v.Y) <= kLargestCoordinate &&
              std::fabs(v.Z) <= kLargestCoordinate))
            return false;
    }
    return true;
}

TCircle circumcircle(const TVertex& a, const TVertex& b, const TVertex& c)
{
    const long double bx = static_cast<long double>(b.X) - a.X,
                      by = static_cast<long double>(b.Y) - a.Y;
    const long double cx = static_cast<long double>(c.X) - a.X,
                      cy = static_cast<long double>(c.Y) - a.Y;
    const long double cross = bx * cy - by * cx;
    const long double magnitude = std::fabs(bx * cy) + std::fabs(by * cx);
    if (cross == 0 || magnitude / std::fabs(cross) > kReliableCondition)
        return TCircle{0, 0, kInfinity, -1, kInfinity, -kInfinity};
    const long double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const long double d = 2 * cross;
    const long double xc = a.X + (cy * b2 - by * c2) / d;
    const long double yc = a.Y + (bx * c2 - cx * b2) / d;
    // The radius is measured to the second corner.
    const long double r2 = (xc - b.X) * (xc - b.X) + (yc - b.Y) * (yc - b.Y);
    const long double r = std::sqrt(r2);
    const long double slack = kCircleSlack * r + kCircleSlackAbsolute;
    return TCircle{static_cast<double>(xc),
                   static_cast<double>(yc),
                   static_cast<double>(xc + r + slack),
                   static_cast<double>(r2),
                   static_cast<double>(yc + r + slack),
                   static_cast<double>(yc - r - slack)};
}

} // namespace

struct TDelaunay::Insertion {
    TDelaunay& store;
    ZeroFilledArray<TCircle> circles;
    ZeroFilledArray<std::int32_t> first, second; // cavity edges, 1-based
    std::int32_t count = 0;
    std::int32_t completed = 0;

    // Strictly inside the circumcircle of triangle t; a point on it is outside.
    bool inCircle(std::int32_t t, const TVertex& p) const
    {
        const TCircle& c = circles[t];
        if (p.Y > c.Top || p.Y < c.Bottom)
            return false;
        if (c.RSquared >= 0) {
            const long double dx = static_cast<long double>(c.X) - p.X;
            const long double dy = static_cast<long double>(c.Y) - p.Y;
            const long double d2 = dx * dx + dy * dy;
            const long double e = kCircleSlack * std::sqrt(static_cast<long double>(c.RSquared)) +
                                  kCircleSlackAbsolute;
            const long double band =
                4 * e * std::sqrt(static_cast<long double>(c.RSquared)) + 4 * e * e;
            if (d2 > c.RSquared + band)
                return false;
            if (d2 < c.RSquared - band)
                return true;
        }
        const TTriangle& tri = store.Triangle[t];
        const TVertex &a = store.Vertex[tri.P1], &b = store.Vertex[tri.P2],
                      &v = store.Vertex[tri.P3];
        const double o = orient2d(a.X, a.Y, b.X, b.Y, v.X, v.Y);
        if (o == 0)
            return false; // corners on one line: no circle, so it swallows nothing
        const double ic = incircle(a.X, a.Y, b.X, b.Y, v.X, v.Y, p.X, p.Y);
        return o > 0 ? ic > 0 : ic < 0;
    }

    void setCircle(std::int32_t t)
    {
        const TTriangle& tri = store.Triangle[t];
        circles[t] = circumcircle(store.Vertex[tri.P1], store.Vertex[tri.P2], store.Vertex[tri.P3]);
    }

    void addTriangle(std::int32_t p1, std::int32_t p2, std::int32_t p3)
    {
        if (count + 1 >= store.TriangleCapacity)
            throw InternalError("Triangulate: more triangles than the store holds.");
        ++count;
        store.Triangle[count] = TTriangle{p1, p2, p3, 0};
        setCircle(count);
    }

    void addEdge(std::int32_t& k, std::int32_t a, std::int32_t b)
    {
        if (k + 1 >= static_cast<std::int32_t>(first.size())) {
            const auto grown = static_cast<std::int64_t>(first.size()) * 2;
            ZeroFilledArray<std::int32_t> f, s;
            store.allocate(f, grown, "Edges");
            store.allocate(s, grown, "Edges");
            std::copy(first.begin(), first.end(), f.begin());
            std::copy(second.begin(), second.end(), s.begin());
            first = std::move(f);
            second = std::move(s);
        }
        ++k;
        first[k] = a;
        second[k] = b;
    }

    void insert(std::int32_t p)
    {
        const TVertex& v = store.Vertex[p];
        std::int32_t j = completed;
        std::int32_t k = 0;
        do {
            ++j;
            if (circles[j].Right < v.X) {
                // Points come in ascending X: this circle can never contain one again.
                ++completed;
                store.Triangle[0] = store.Triangle[j];
                store.Triangle[j] = store.Triangle[completed];
                store.Triangle[completed] = store.Triangle[0];
                circles[0] = circles[j];
                circles[j] = circles[completed];
                circles[completed] = circles[0];
            } else if (inCircle(j, v)) {
                const TTriangle& t = store.Triangle[j];
                addEdge(k, t.P1, t.P2);
                addEdge(k, t.P2, t.P3);
                addEdge(k, t.P3, t.P1);
                store.Triangle[j] = store.Triangle[count];
                circles[j] = circles[count];
                --j;
                --count;
            }
        } while (j < count);

        // An edge shared by two cavity triangles appears twice, reversed.
        std::int32_t m = 0;
        do {
            ++m;
            for (std::int32_t q = m + 1; q <= k; ++q) {
                if (first[m] == second[q] && second[m] == first[q]) {
                    if (m >= k - 1) {
                    } else if (q == k) {
                        first[m] = first[k - 1];
                        second[m] = second[k - 1];
                    } else {
                        first[m] = first[k];
                        second[m] = second[k];
                        first[q] = first[k - 1];
                        second[q] = second[k - 1];
                    }
                    k -= 2;
                    --m;
                    break;
                }
            }
        } while (k - 1 > m);

        for (std::int32_t e = 1; e <= k; ++e)
            addTriangle(first[e], second[e], p);
    }
};

void TDelaunay::MarkDuplicatePoints(std::int32_t lo, std::int32_t hi)
{
    checkPointRange(lo, hi, "MarkDuplicatePoints");
    // Point a marks every later point nearer than the distance in X and in Y,
    // unless a itself was marked first. Only points in one run of X values
    // spaced no wider than the distance can meet; on a grid such a run is a
    // whole column, searched by Y instead of point by point.
    std::vector<std::int32_t> byY;
    std::vector<std::int32_t> rank;
    for (std::int32_t first = lo; first <= hi;) {
        std::int32_t last = first;
        while (last < hi && std::fabs(Vertex[last + 1].X - Vertex[last].X) <= kDuplicateDistance)
            ++last;
        if (last - first < 32) {
            for (std::int32_t a = first; a < last; ++a) {
                if (Vertex[a].Skip != 0)
                    continue;
                for (std::int32_t i = a + 1;
                     i <= last && std::fabs(Vertex[a].X - Vertex[i].X) <= kDuplicateDistance; ++i)
                    if (std::fabs(Vertex[a].X - Vertex[i].X) < kDuplicateDistance &&
                        std::fabs(Vertex[a].Y - Vertex[i].Y) < kDuplicateDistance)
                        Vertex[i].Skip = 1;
            }
        } else {
            byY.resize(static_cast<std::size_t>(last - first + 1));
            for (std::int32_t p = first; p <= last; ++p)
                byY[static_cast<std::size_t>(p - first)] = p;
            std::sort(byY.begin(), byY.end(), [this](std::int32_t p, std::int32_t q) {
                return Vertex[p].Y < Vertex[q].Y || (Vertex[p].Y == Vertex[q].Y && p < q);
            });
            rank.resize(byY.size());
            for (std::size_t k = 0; k < byY.size(); ++k)
                rank[static_cast<std::size_t>(byY[k] - first)] = static_cast<std::int32_t>(k);
            const auto near = [this](std::int32_t a, std::int32_t i) {
                return std::fabs(Vertex[a].X - Vertex[i].X) < kDuplicateDistance &&
                       std::fabs(Vertex[a].Y - Vertex[i].Y) < kDuplicateDistance;
            };
            for (std::int32_t a = first; a < last; ++a) {
                if (Vertex[a].Skip != 0)
                    continue;
                const auto k = static_cast<std::size_t>(rank[static_cast<std::size_t>(a - first)]);
                for (std::size_t j = k + 1;
                     j < byY.size() && Vertex[byY[j]].Y - Vertex[a].Y < kDuplicateDistance; ++j)
                    if (byY[j] > a && near(a, byY[j]))
                        Vertex[byY[j]].Skip = 1;
                for (std::size_t j = k;
                     j-- > 0 && Vertex[a].Y - Vertex[byY[j]].Y < kDuplicateDistance;)
                    if (byY[j] > a && near(a, byY[j]))
                        Vertex[byY[j]].Skip = 1;
            }
        }
        first = last + 1;
    }
}

std::int32_t TDelaunay::insertPoints(std::int32_t n, Progress& progress)
{
    if (static_cast<std::int64_t>(n) + 4 >= PointCapacity)
        throw StoreError("Falta espaço para incluir ponto!!!");
    Insertion ins{*this, {}, {}, {}, 0, 0};
    allocate(ins.circles, TriangleCapacity, "CompTri");
    allocate(ins.first, PointCapacity, "Edges");
    allocate(ins.second, PointCapacity, "Edges");

    shiftPointsToNonNegative(n);
    const auto [minX, maxX, minY, maxY] = pointExtent(n);

    Vertex[n + 1] = TVertex{minX - kSuperMargin, minY - kSuperMargin, 0, 0};
    Vertex[n + 2] = TVertex{minX - kSuperMargin, maxY + kSuperMargin, 0, 0};
    Vertex[n + 3] = TVertex{maxX + kSuperMargin, minY - kSuperMargin, 0, 0};
    Vertex[n + 4] = TVertex{maxX + kSuperMargin, maxY + kSuperMargin, 0, 0};
    ins.addTriangle(n + 1, n + 2, n + 3);
    ins.addTriangle(n + 2, n + 4, n + 3);

    progress.range(0, kProgressSteps);
    const auto step =
        static_cast<std::int32_t>(std::nearbyint(static_cast<double>(NextPoint) / kProgressSteps));
    ProgressStepper stepper(*this, progress, step);
    for (std::int32_t p = 1; p <= n; ++p) {
        if (!stepper.advance())
            break;
        if (Vertex[p].Skip == 0)
            ins.insert(p);
    }

    // Triangles on the super-rectangle go; when no other is left, triangle 1
    // stays, marked, so that the run finds an empty surface.
    std::int32_t count = ins.count;
    const auto onSuper = [n](const TTriangle& t) { return t.P1 > n || t.P2 > n || t.P3 > n; };
    for (std::int32_t j = 2; j <= count;) {
        if (onSuper(Triangle[j])) {
            Triangle[j] = Triangle[count];
            --count;
        } else {
            ++j;
        }
    }
    for (std::int32_t t = 1; t <= count; ++t)
        Triangle[t].Removed = 0;
    if (count >= 2 && onSuper(Triangle[1])) {
        Triangle[1] = Triangle[count];
        --count;
    } else if (count >= 1 && onSuper(Triangle[1])) {
        Triangle[1].Removed = 1;
    }
    if (!Cancelled)
        completeHull(count);
    // The hull's notches were filled counter-clockwise; all turn one way now.
    for (std::int32_t t = 1; t <= count; ++t) {
        TTriangle& tri = Triangle[t];
        const TVertex &a = Vertex[tri.P1], &b = Vertex[tri.P2], &c = Vertex[tri.P3];
        if (tri.Removed == 0 && orient2d(a.X, a.Y, b.X, b.Y, c.X, c.Y) > 0)
            std::swap(tri.P2, tri.P3);
    }
    return count;
}

TDelaunay::Extent TDelaunay::pointExtent(std::int32_t n) const
{
    Extent e{kInfinity, -kInfinity, kInfinity, -kInfinity};
    for (std::int32_t p = 1; p <= n; ++p) {
        e.minX = std::min(e.minX, Vertex[p].X);
        e.maxX = std::max(e.maxX, Vertex[p].X);
        e.minY = std::min(e.minY, Vertex[p].Y);
        e.maxY = std::max(e.maxY, Vertex[p].Y);
    }
    return e;
}

void TDelaunay::shiftPointsToNonNegative(std::int32_t n)
{
    for (;;) {
        const auto [minX, maxX, minY, maxY] = pointExtent(n);
        if (minX >= 0 && minY >= 0)
            return;
        if (minX < 0)
            ShiftX(minX);
        if (minY < 0)
            ShiftY(minY);
    }
}

void TDelaunay::Triangulate(Progress& progress)
{
    const double limit = ReferenceTriangulation ? kCoordinateLimit : kExtentLimit;
    if (NextPoint > 3 && PointCapacity > 1 &&
        (Vertex[1].X > limit || Vertex[1].Y > limit || Vertex[1].Z > kCoordinateLimit ||
         !withinLargestCoordinate(*this)))
        throw SurfaceError(
            "Triangulação não pode ser realizada com valores de coordenadas muito altos.");
    std::int32_t count = 0;
    {
        const StageClock clock(Times, "Triangulação");
        SortPointsByX(1, NextPoint - 1);
        MarkDuplicatePoints(1, NextPoint - 1);
        if (NextPoint <= 3)
            return;
        progress.status("Calculando Triangulação . . .");
        progress.range(0, kProgressSteps);
        progress.position(1);
        if (progress.poll() || Cancelled)
            return; // a million points take a noticeable while to sort
        const std::int32_t n = NextPoint - 1;
        shiftPointsToNonNegative(n);
        count = ReferenceTriangulation ? -1 : insertPointsWalking(n, progress);
        if (count < 0) // the sweep also gives the answer for points on one line
            count = insertPoints(n, progress);
        if (!Cancelled)
            orderTrianglesCanonically(count);
    }
    if (!Cancelled && EnforceLines) {
        const StageClock clock(Times, "Linhas de quebra na superfície");
        TriangleCount = count;
        EnforceBreakLines(progress);
        // The new triangles sit in the slots of those they replaced.
        if (!Cancelled)
            orderTrianglesCanonically(count);
    }
    progress.status("Classificando Triângulos . . .");
    const StageClock clock(Times, "Filtragem dos triângulos");
    if (!Cancelled && (EnforceLines || EliminateBorders || KeepSorted))
        SortTrianglesByX(1, count);
    if (EliminateBorders)
        BuildNeighbours(1, count);
    FilterTriangles(count, progress);
    TriangleCount = count;
}

bool TDelaunay::ProgressStepper::advance()
{
    if (++counter_ < step_)
        return true;
    counter_ = 0;
    ++steps_;
    if (progress_.poll() || store_.Cancelled)
        return false;
    progress_.position(steps_);
    return true;
}

} // namespace dtm
