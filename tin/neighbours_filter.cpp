// Neighbour links and the filter of long and sharp border triangles.
#include "tin/delaunay.h"

#include "base/progress.h"
#include "tin/predicates.h"

#include <cmath>

namespace dtm {
namespace {

constexpr int kProgressSteps = 30;
constexpr long double kPi = 3.1415926535897932385L;

// Azimuth of the direction from c to q, degrees clockwise from north (+Y).
long double azimuth(const TVertex& c, const TVertex& q)
{
    const long double dx = static_cast<long double>(q.X) - c.X;
    const long double dy = static_cast<long double>(q.Y) - c.Y;
    // Acute angle between the direction and the Y axis, which the quadrant tests below turn into
    // an azimuth. It stays 0 when dx or dy is 0, which also keeps dy = 0 out of the division.
    const long double a = dx != 0 && dy != 0 ? std::fabs(std::atan(dx / dy)) * 180 / kPi : 0;
    if (dx == 0 && dy > 0)
        return 0;
    if (dy == 0 && dx > 0)
        return 90;
    if (dx == 0 && dy < 0)
        return 180;
    if (dy == 0 && dx < 0)
        return 270;
    // Only directions off both axes reach these tests, each measured from the nearer end of the Y
    // axis: dx = 1, dy = -1 gives a = 45 and 180 - 45 = 135.
    if (dx > 0 && dy < 0)
        return 180 - a;
    if (dx < 0 && dy < 0)
        return 180 + a;
    if (dx < 0 && dy > 0)
        return 360 - a;
    return a; // dx > 0 and dy > 0, or both 0
}

// Interior angle at c between the sides toward u and v, 0..180 degrees.
long double interiorAngle(const TVertex& c, const TVertex& u, const TVertex& v)
{
    long double d = std::fabs(azimuth(c, u) - azimuth(c, v));
    // Azimuths jump from 360 to 0 at north, so a wide difference is folded back: 350 and 10 differ
    // by 340, which becomes 20.
    if (d >= 180)
        d = 360 - d;
    return d;
}

bool sameEdge(std::int32_t a1, std::int32_t a2, std::int32_t b1, std::int32_t b2)
{
    return (a1 == b1 && a2 == b2) || (a1 == b2 && a2 == b1);
}

// Edge 0 is P1-P2, 1 is P2-P3 and 2 is P3-P1, as in edgeOf of BuildNeighbours; the two must change
// together.
std::int32_t& slot(TVizinhos& v, int edge)
{
    return edge == 0 ? v.N1 : edge == 1 ? v.N2 : v.N3;
}

bool full(const TVizinhos& v)
{
    return v.N1 != -1 && v.N2 != -1 && v.N3 != -1;
}

} // namespace

// Compares each triangle with the later ones and writes a link on both sides at once. The early
// break is valid only when the triangles ascend by the X of P1, and P1 and P3 are each triangle's
// leftmost and rightmost corners. A side left at -1 is a border.
void TDelaunay::BuildNeighbours(std::int32_t lo, std::int32_t hi)
{
    checkTriangleRange(lo, hi, "BuildNeighbours");
    // -1 marks a free side; links left from an earlier run would make the search pass over those
    // sides as taken.
    for (std::int32_t t = lo; t <= hi; ++t)
        Vizinhos[t] = TVizinhos{-1, -1, -1, 0};
    const auto edgeOf = [this](std::int32_t t, int e, std::int32_t& p, std::int32_t& q) {
        const TTriangle& tri = Triangle[t];
        p = e == 0 ? tri.P1 : e == 1 ? tri.P2 : tri.P3;
        q = e == 0 ? tri.P2 : e == 1 ? tri.P3 : tri.P1;
    };
    for (std::int32_t a = lo; a <= hi; ++a) {
        // A Removed triangle gets no links, so the triangles beside it count as border ones in
        // FilterTriangles.
        if (Vizinhos[a].Linked != 0 || Triangle[a].Removed != 0)
            continue;
        const double rightOfA = Vertex[Triangle[a].P3].X;
        for (std::int32_t i = a + 1; i <= hi; ++i) {
            // Strictly greater, because a triangle that starts exactly at rightOfA can still share
            // a vertical side with a.
            if (Vertex[Triangle[i].P1].X > rightOfA || Vizinhos[a].Linked != 0)
                break;
            if (Vizinhos[i].Linked != 0 || Triangle[i].Removed != 0)
                continue;
            bool matched = false;
            for (int ea = 0; ea < 3 && !matched; ++ea) {
                if (slot(Vizinhos[a], ea) != -1)
                    continue;
                std::int32_t a1, a2;
                edgeOf(a, ea, a1, a2);
                for (int ei = 0; ei < 3 && !matched; ++ei) {
                    std::int32_t i1, i2;
                    edgeOf(i, ei, i1, i2);
                    if (!sameEdge(a1, a2, i1, i2))
                        continue;
                    matched = true;
                    slot(Vizinhos[a], ea) = i;
                    slot(Vizinhos[i], ei) = a;
                    if (full(Vizinhos[a]))
                        Vizinhos[a].Linked = 1;
                    else if (full(Vizinhos[i]))
                        Vizinhos[i].Linked = 1;
                }
            }
        }
    }
}

std::int32_t SurfaceTriangleCount(const TDelaunay& store)
{
    std::int32_t n = 0;
    for (std::int32_t t = 1; t <= store.TriangleCount; ++t)
        n += store.Triangle[t].Removed == 0 ? 1 : 0;
    return n;
}

std::int32_t NearestPoint(const TDelaunay& store, double x, double y)
{
    std::int32_t best = 0;
    double bestDistance = 1e99;
    for (std::int32_t p = 1; p < store.NextPoint; ++p) {
        const double d = std::hypot(store.Vertex[p].X - x, store.Vertex[p].Y - y);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

namespace {

// On points sorted by X: the first point at or right of x, then outwards on
// both sides; a point whose X alone is farther than the best distance cannot
// be nearer, nor as near (the plane distance is never below the X distance).
// Only points `takes` accepts count.
template <class Takes>
std::int32_t nearestSortedByX(const TDelaunay& store, double x, double y, const Takes& takes)
{
    // hi is one past the last point, so when all points lie left of x the search ends at NextPoint
    // and only the leftward scan runs.
    std::int32_t lo = 1, hi = store.NextPoint;
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (store.Vertex[mid].X < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    std::int32_t best = 0;
    double bestDistance = 1e99;
    const auto consider = [&](std::int32_t p) {
        if (!takes(p))
            return;
        const double d = std::hypot(store.Vertex[p].X - x, store.Vertex[p].Y - y);
        // The leftward scan meets the numbers in descending order, so a tie is settled by number
        // to give the same point as a scan from 1 upwards.
        if (d < bestDistance || (d == bestDistance && p < best)) {
            bestDistance = d;
            best = p;
        }
    };
    for (std::int32_t p = lo; p < store.NextPoint && store.Vertex[p].X - x <= bestDistance; ++p)
        consider(p);
    // Equality stays in, since a point at exactly the best distance may win by its lower number.
    // With x = 10 and a best of 3, the scan ends at the first X below 7.
    for (std::int32_t p = lo - 1; p >= 1 && x - store.Vertex[p].X <= bestDistance; --p)
        consider(p);
    return best;
}

} // namespace

std::int32_t NearestPointSortedByX(const TDelaunay& store, double x, double y)
{
    if (store.NextPoint <= 1)
        return 0;
    return nearestSortedByX(store, x, y, [](std::int32_t) { return true; });
}

// Draws a line from point 1 to the first point that differs from it, then looks for a point off
// that line. (0,0), (0,0), (1,1), (2,2) gives false; with (2,3) as the last point it gives true.
bool PointsSpanAnArea(const TDelaunay& store)
{
    const std::int32_t n = store.NextPoint - 1;
    std::int32_t a = 1, b = 0;
    for (std::int32_t p = 2; p <= n && b == 0; ++p)
        if (store.Vertex[p].X != store.Vertex[a].X || store.Vertex[p].Y != store.Vertex[a].Y)
            b = p;
    if (b == 0)
        return false;
    const TVertex &va = store.Vertex[a], &vb = store.Vertex[b];
    for (std::int32_t p = b + 1; p <= n; ++p)
        if (orient2d(va.X, va.Y, vb.X, vb.Y, store.Vertex[p].X, store.Vertex[p].Y) != 0)
            return true;
    return false;
}

void TDelaunay::SortAndLinkTriangles(std::int32_t lo, std::int32_t hi)
{
    SortTrianglesByX(lo, hi);
    BuildNeighbours(lo, hi);
}

// Marks triangles but moves none, so their numbers and links stay valid. Lengths and angles are
// taken in plan, without Z. When the stepper stops the loop, marks already set remain and the
// later triangles go untested.
void TDelaunay::FilterTriangles(std::int32_t count, Progress& progress)
{
    progress.range(0, kProgressSteps);
    const auto step =
        static_cast<std::int32_t>(std::nearbyint(static_cast<double>(count) / kProgressSteps));
    progress.status("Filtrando Triangulação . . .");
    if (count < 1)
        return;
    checkTriangleRange(1, count, "FilterTriangles");
    ProgressStepper stepper(*this, progress, step);
    for (std::int32_t t = 1; t <= count; ++t) {
        if (!stepper.advance())
            return;
        TTriangle& tri = Triangle[t];
        if (tri.Removed == 1)
            continue;
        const TVertex &p1 = Vertex[tri.P1], &p2 = Vertex[tri.P2], &p3 = Vertex[tri.P3];
        const double d1 = std::hypot(p1.X - p2.X, p1.Y - p2.Y);
        const double d2 = std::hypot(p1.X - p3.X, p1.Y - p3.Y);
        const double d3 = std::hypot(p3.X - p2.X, p3.Y - p2.Y);
        if (d1 == 0 || d2 == 0 || d3 == 0)
            tri.Removed = 1;
        if (d1 > MaxDistance || d2 > MaxDistance || d3 > MaxDistance)
            tri.Removed = 1;
        // Zero-length sides must be marked before this test, since azimuth returns 0 for two equal
        // points and the angle would mean nothing. Links are not updated as triangles are marked,
        // so only the border BuildNeighbours found is tested, not the triangles a removal exposes.
        if (EliminateBorders && tri.Removed == 0) {
            const TVizinhos& v = Vizinhos[t];
            if (v.N1 == -1 || v.N2 == -1 || v.N3 == -1) {
                const long double minAngle = MinAngle;
                if (interiorAngle(p1, p2, p3) < minAngle || interiorAngle(p2, p1, p3) < minAngle ||
                    interiorAngle(p3, p1, p2) < minAngle)
                    tri.Removed = 1;
            }
        }
    }
}

bool PointsSortedByX(const TDelaunay& store)
{
    for (std::int32_t p = 2; p < store.NextPoint; ++p)
        if (store.Vertex[p - 1].X > store.Vertex[p].X)
            return false;
    return true;
}

// Pass sorted as true only when PointsSortedByX holds. Both ways return the lowest-numbered of the
// nearest points with Added == 0, or 0 when there is none.
std::int32_t NearestSurveyPoint(const TDelaunay& store, double x, double y, bool sorted)
{
    const auto survey = [&](std::int32_t p) { return store.Vertex[p].Added == 0; };
    if (sorted)
        return nearestSortedByX(store, x, y, survey);
    std::int32_t best = 0;
    double bestDistance = 1e99;
    for (std::int32_t p = 1; p < store.NextPoint; ++p) {
        const double d = std::hypot(store.Vertex[p].X - x, store.Vertex[p].Y - y);
        if (survey(p) && d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

} // namespace dtm
