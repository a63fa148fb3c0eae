// The geometric tests of the cavity fill, as the CAD side has always computed
// them (in extended precision, with its tolerances).
#include "tin/cavity.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dtm {
namespace {

using LD = long double;

constexpr double kCrossingEndGap = 1e-6; // metres: segment ends closer than this meet at a corner
constexpr double kEdgeEndGap = 0.001;    // metres: edge ends closer than this meet at a corner
constexpr double kSameCorner = 1e-4;     // metres: corners closer than this are the same point
constexpr LD kCollinearRadius = 1e38L;
constexpr double kBoxMargin = 1e-6; // metres

// The gap is tested on each axis, so the reach is a square, not a circle: with a gap of 0.001,
// offsets of 0.0009 in both X and Y count as near although the distance is about 0.00127. An
// offset of exactly the gap does not.
bool near(const TPlanePoint& a, const TPlanePoint& b, double gap)
{
    return std::fabs(a.X - b.X) < gap && std::fabs(a.Y - b.Y) < gap;
}

bool endsMeet(const TPlanePoint& a1, const TPlanePoint& a2, const TPlanePoint& b1,
              const TPlanePoint& b2, double gap)
{
    return near(a1, b1, gap) || near(a1, b2, gap) || near(a2, b1, gap) || near(a2, b2, gap);
}

// Inside the triangle c1, c2, c3 by the crossing-number rule; a point near a
// corner counts as outside.
bool insideByCrossings(const TPlanePoint& k, const TPlanePoint& c1, const TPlanePoint& c2,
                       const TPlanePoint& c3)
{
    // Each corner is the first end of one edge, so testing only that end below covers all three
    // corners.
    const TPlanePoint* edges[3][2] = {{&c1, &c2}, {&c2, &c3}, {&c3, &c1}};
    bool inside = false;
    for (const auto& edge : edges) {
        const TPlanePoint &f = *edge[0], &g = *edge[1];
        if (near(k, f, kEdgeEndGap))
            return false;
        // Counting an end at exactly k.Y as not above makes a ray through a corner count once, and
        // it skips horizontal edges, which keeps the division away from zero.
        if ((f.Y > k.Y) != (g.Y > k.Y)) {
            const LD x = f.X + (static_cast<LD>(k.Y) - f.Y) * (static_cast<LD>(g.X) - f.X) /
                                   (static_cast<LD>(g.Y) - f.Y);
            // Only crossings at smaller X count. For corners (0,0), (4,0), (0,4) and k = (1,1),
            // the edges cross at x = 3 and x = 0; only the second toggles, so k is inside.
            if (x < k.X)
                inside = !inside;
        }
    }
    return inside;
}

// Compares X alone, so corners with equal X may end up in either order.
void orderByX(TPlanePoint& a, TPlanePoint& b, TPlanePoint& c)
{
    if (b.X < a.X)
        std::swap(a, b);
    if (c.X < a.X)
        std::swap(a, c);
    if (c.X < b.X)
        std::swap(b, c);
}

} // namespace

long double SignedDistance(const TPlanePoint& s, const TPlanePoint& e, const TPlanePoint& q)
{
    const LD ex = static_cast<LD>(e.X) - s.X, ey = static_cast<LD>(e.Y) - s.Y;
    const LD cross = ex * (static_cast<LD>(q.Y) - s.Y) - (static_cast<LD>(q.X) - s.X) * ey;
    // Returning here also avoids dividing by a zero length when s and e coincide.
    if (cross == 0 || (s.X == e.X && s.Y == e.Y))
        return 0;
    // The cross product is positive on the left, hence the sign change. For s = (0,0), e = (4,0),
    // q = (1,-2) it is -8, giving 2: two metres to the right.
    return -cross / std::sqrt(ex * ex + ey * ey);
}

long double Circumradius(const TPlanePoint& a, const TPlanePoint& b, const TPlanePoint& c)
{
    const LD bx = static_cast<LD>(b.X) - a.X, by = static_cast<LD>(b.Y) - a.Y;
    const LD cx = static_cast<LD>(c.X) - a.X, cy = static_cast<LD>(c.Y) - a.Y;
    // Twice the signed area; the winding cancels out in the centre, since the numerators change
    // sign with it.
    const LD g = bx * cy - cx * by;
    if (g == 0)
        return kCollinearRadius;
    const LD ax2 = static_cast<LD>(a.X) * a.X, ay2 = static_cast<LD>(a.Y) * a.Y;
    // h and l are the right-hand sides of the perpendicular bisectors of a-b and a-c, solved below
    // by Cramer's rule. For (0,0), (2,0), (0,2): g = 4, h = l = 2, centre (1,1), radius about
    // 1.414.
    const LD h = ((static_cast<LD>(b.X) * b.X - ax2) + (static_cast<LD>(b.Y) * b.Y - ay2)) / 2;
    const LD l = ((static_cast<LD>(c.X) * c.X - ax2) + (static_cast<LD>(c.Y) * c.Y - ay2)) / 2;
    const LD centreX = (cy * h - by * l) / g;
    const LD centreY = (bx * l - cx * h) / g;
    return std::hypot(centreX - a.X, centreY - a.Y);
}

bool SegmentsCross(const TPlanePoint& a1, const TPlanePoint& a2, const TPlanePoint& b1,
                   const TPlanePoint& b2)
{
    if (endsMeet(a1, a2, b1, b2, kCrossingEndGap))
        return false;
    const LD bx = static_cast<LD>(b2.X) - b1.X, by = static_cast<LD>(b2.Y) - b1.Y;
    const LD ax = static_cast<LD>(a2.X) - a1.X, ay = static_cast<LD>(a2.Y) - a1.Y;
    const LD denominator = by * ax - bx * ay;
    // Parallel segments count as not crossing, even when they overlap on one line.
    if (denominator == 0)
        return false;
    const LD dx = static_cast<LD>(a1.X) - b1.X, dy = static_cast<LD>(a1.Y) - b1.Y;
    // ua and ub are the fractions along a1-a2 and b1-b2 where the lines meet. For (0,0)-(4,0) and
    // (1,-1)-(1,3) both are 0.25, the point (1,0).
    const LD ua = (bx * dy - by * dx) / denominator;
    const LD ub = (ax * dy - ay * dx) / denominator;
    return ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1;
}

bool EdgesCross(const TPlanePoint& p1, const TPlanePoint& p2, const TPlanePoint& q1,
                const TPlanePoint& q2)
{
    // This rejection needs the ends ordered by X; a reversed edge could be dismissed although it
    // crosses.
    if (!(p2.X >= q1.X && p1.X <= q2.X))
        return false;
    if (endsMeet(p1, p2, q1, q2, kEdgeEndGap))
        return false;
    const LD qx = static_cast<LD>(q2.X) - q1.X, qy = static_cast<LD>(q2.Y) - q1.Y;
    const LD px = static_cast<LD>(p2.X) - p1.X, py = static_cast<LD>(p2.Y) - p1.Y;
    const LD denominator = qy * px - qx * py;
    const LD dx = static_cast<LD>(p1.X) - q1.X, dy = static_cast<LD>(p1.Y) - q1.Y;
    const LD numeratorP = qx * dy - qy * dx, numeratorQ = px * dy - py * dx;
    // Parallel edges, or an end exactly on the other line, give 0, which the strict bounds below
    // reject, so touching is no crossing.
    const LD up = numeratorP == 0 || denominator == 0 ? 0 : numeratorP / denominator;
    const LD uq = numeratorQ == 0 || denominator == 0 ? 0 : numeratorQ / denominator;
    return up > 0 && up < 1 && uq > 0 && uq < 1;
}

bool CornerInside(std::span<const TLocalTriangle> local, const TPlanePoint& c1,
                  const TPlanePoint& c2, const TPlanePoint& c3)
{
    // The span test takes A as the entry's leftmost corner and C as its rightmost.
    for (const TLocalTriangle& t : local)
        if (t.A.X <= c1.X && t.C.X >= c3.X &&
            (insideByCrossings(t.A, c1, c2, c3) || insideByCrossings(t.B, c1, c2, c3) ||
             insideByCrossings(t.C, c1, c2, c3)))
            return true;
    return false;
}

bool TriangleExists(std::span<const TLocalTriangle> local, const TPlanePoint& p,
                    const TPlanePoint& q, const TPlanePoint& r)
{
    const double smallestX = std::min({p.X, q.X, r.X});
    const auto same = [](const TPlanePoint& a, const TPlanePoint& b) {
        return near(a, b, kSameCorner);
    };
    for (const TLocalTriangle& t : local) {
        if (t.A.X > smallestX)
            continue;
        // All six pairings are tried, so the order and winding of p, q, r do not matter.
        if ((same(t.A, p) && ((same(t.B, q) && same(t.C, r)) || (same(t.B, r) && same(t.C, q)))) ||
            (same(t.A, q) && ((same(t.B, p) && same(t.C, r)) || (same(t.B, r) && same(t.C, p)))) ||
            (same(t.A, r) && ((same(t.B, p) && same(t.C, q)) || (same(t.B, q) && same(t.C, p)))))
            return true;
    }
    return false;
}

// An entry with the same three corners is no conflict, because shared corners are exempt from both
// tests; TriangleExists finds such duplicates.
bool Conflicts(std::span<const TLocalTriangle> local, const TPlanePoint& p, const TPlanePoint& q,
               const TPlanePoint& r)
{
    // Works on copies, as CornerInside and EdgesCross need the corners ordered by X while the
    // caller's order stays untouched.
    TPlanePoint c1 = p, c2 = q, c3 = r;
    orderByX(c1, c2, c3);
    if (CornerInside(local, c1, c2, c3))
        return true;
    // The last edge is c1-c3, not c3-c1, to keep the smaller X first.
    const TPlanePoint* mine[3][2] = {{&c1, &c2}, {&c2, &c3}, {&c1, &c3}};
    const double lowY = std::min({c1.Y, c2.Y, c3.Y}), highY = std::max({c1.Y, c2.Y, c3.Y});
    for (const TLocalTriangle& t : local) {
        // Edges that cross share a point, so their triangles' boxes overlap;
        // the margin is far beyond the rounding of the crossing test.
        if (t.A.X > c3.X + kBoxMargin || t.C.X < c1.X - kBoxMargin ||
            std::min({t.A.Y, t.B.Y, t.C.Y}) > highY + kBoxMargin ||
            std::max({t.A.Y, t.B.Y, t.C.Y}) < lowY - kBoxMargin)
            continue;
        const TPlanePoint* theirs[3][2] = {{&t.A, &t.B}, {&t.B, &t.C}, {&t.A, &t.C}};
        for (const auto& m : mine)
            for (const auto& o : theirs)
                if (EdgesCross(*m[0], *m[1], *o[0], *o[1]))
                    return true;
    }
    return false;
}

bool SegmentCrossesTriangle(const TDelaunay& store, const TPlanePoint& a, const TPlanePoint& b,
                            std::int32_t t)
{
    const TTriangle& tri = store.Triangle[t];
    const TVertex &v1 = store.Vertex[tri.P1], &v2 = store.Vertex[tri.P2],
                  &v3 = store.Vertex[tri.P3];
    const double low = std::min({v1.Y, v2.Y, v3.Y}), high = std::max({v1.Y, v2.Y, v3.Y});
    if (std::max(a.Y, b.Y) < low || std::min(a.Y, b.Y) > high)
        return false;
    const TPlanePoint p1{v1.X, v1.Y}, p2{v2.X, v2.Y}, p3{v3.X, v3.Y};
    // A segment lying wholly inside the triangle meets no edge and gives false. One that starts at
    // a corner can only be found through the opposite edge, since the two edges at that corner
    // share its end.
    return SegmentsCross(a, b, p1, p2) || SegmentsCross(a, b, p2, p3) ||
           SegmentsCross(a, b, p3, p1);
}

} // namespace dtm
