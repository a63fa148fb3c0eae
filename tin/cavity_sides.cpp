// The check of a cavity fill and the side-polygon fill behind it.
//
// Both work on point indices with the exact predicates, so they agree with
// each other and with the triangulation on every tie.
//
// A fill covers its cavity exactly when, with every triangle taken
// counter-clockwise, each edge inside the cavity has one triangle on each side
// and each border edge of the cavity one triangle on the cavity's side: the
// fill's boundary is then the cavity's border, so every point of the cavity
// lies in exactly one triangle and no point outside it in any.
#include "tin/cavity.h"
#include "tin/predicates.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace dtm {
namespace {

using Edge = PointPair;

constexpr int kEnclosingRounds = 8; // holes are one or two triangles; more is given up

Edge edgeOf(std::int32_t a, std::int32_t b)
{
    return {std::min(a, b), std::max(a, b)};
}

// +1 when the directed edge a -> b runs from the lower index to the higher.
int direction(std::int32_t a, std::int32_t b)
{
    return a < b ? 1 : -1;
}

struct Plane {
    const TDelaunay& store;

    double orient(std::int32_t a, std::int32_t b, std::int32_t c) const
    {
        const TVertex &p = store.Vertex[a], &q = store.Vertex[b], &r = store.Vertex[c];
        return orient2d(p.X, p.Y, q.X, q.Y, r.X, r.Y);
    }
    // Strictly inside the circle through a, b, c (counter-clockwise).
    bool inCircle(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) const
    {
        const TVertex &p = store.Vertex[a], &q = store.Vertex[b], &r = store.Vertex[c],
                      &s = store.Vertex[d];
        return incircle(p.X, p.Y, q.X, q.Y, r.X, r.Y, s.X, s.Y) > 0;
    }
    bool inClosedTriangle(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t p) const
    {
        return orient(a, b, p) >= 0 && orient(b, c, p) >= 0 && orient(c, a, p) >= 0;
    }
    bool properlyCross(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) const
    {
        const double abc = orient(a, b, c), abd = orient(a, b, d);
        const double cda = orient(c, d, a), cdb = orient(c, d, b);
        return ((abc > 0 && abd < 0) || (abc < 0 && abd > 0)) &&
               ((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0));
    }
};

// The cavity's border edges, each with the direction that has the cavity on
// its left; false when the triangles do not form a proper patch.
bool borderOf(const Plane& plane, const std::vector<std::int32_t>& cavity,
              std::map<Edge, int>& border, std::set<std::int32_t>& corners)
{
    std::map<Edge, std::vector<int>> uses;
    for (std::int32_t t : cavity) {
        const TTriangle& tri = plane.store.Triangle[t];
        const double o = plane.orient(tri.P1, tri.P2, tri.P3);
        if (o == 0)
            return false;
        const std::int32_t c[3] = {tri.P1, o > 0 ? tri.P2 : tri.P3, o > 0 ? tri.P3 : tri.P2};
        for (int k = 0; k < 3; ++k) {
            uses[edgeOf(c[k], c[(k + 1) % 3])].push_back(direction(c[k], c[(k + 1) % 3]));
            corners.insert(c[k]);
        }
    }
    for (const auto& [edge, sides] : uses) {
        if (sides.size() == 1)
            border[edge] = sides[0];
        else if (sides.size() != 2 || sides[0] == sides[1])
            return false;
    }
    return true;
}

// Fills the counter-clockwise polygon `ring` (closed by its last point back to
// its first) with triangles that lie inside it, each piece cut off the base
// with the apex of the smallest circumcircle among those that fit.
bool fillPolygon(const Plane& plane, const std::vector<std::int32_t>& ring,
                 std::vector<FillTriangle>& fill)
{
    std::vector<std::pair<std::size_t, std::size_t>> pending = {{0, ring.size() - 1}};
    while (!pending.empty()) {
        // Plain copies: clang 14 cannot capture structured bindings in the lambda below.
        const std::size_t i = pending.back().first, j = pending.back().second;
        pending.pop_back();
        if (j < i + 2)
            continue;
        const std::int32_t a = ring[i], c = ring[j];
        const auto fits = [&](std::size_t m) {
            const std::int32_t b = ring[m];
            if (plane.orient(a, b, c) <= 0)
                return false;
            for (std::size_t t = i; t <= j; ++t) {
                const std::int32_t p = ring[t];
                if (p != a && p != b && p != c && plane.inClosedTriangle(a, b, c, p))
                    return false;
            }
            for (std::size_t t = i; t < j; ++t) {
                const std::int32_t p = ring[t], q = ring[t + 1];
                for (const Edge& side : {Edge{a, b}, Edge{b, c}})
                    if (p != side.first && p != side.second && q != side.first &&
                        q != side.second && plane.properlyCross(side.first, side.second, p, q))
                        return false;
            }
            return true;
        };
        std::size_t best = 0;
        for (std::size_t m = i + 1; m < j; ++m)
            if (fits(m) && (best == 0 || plane.inCircle(a, ring[best], c, ring[m])))
                best = m;
        if (best == 0)
            return false;
        fill.push_back(FillTriangle{a, ring[best], c});
        pending.push_back({i, best});
        pending.push_back({best, j});
    }
    return true;
}

// Splits the fill's triangle that holds point p (on an edge: both triangles
// of the edge); false when p lies on the fill's border or in no triangle.
bool insertPoint(const Plane& plane, std::int32_t p, std::vector<FillTriangle>& fill)
{
    for (std::size_t f = 0; f < fill.size(); ++f) {
        const std::int32_t c[3] = {fill[f].A, fill[f].B, fill[f].C};
        double o[3];
        for (int k = 0; k < 3; ++k)
            o[k] = plane.orient(c[k], c[(k + 1) % 3], p);
        if (o[0] < 0 || o[1] < 0 || o[2] < 0)
            continue;
        const int zeros = (o[0] == 0) + (o[1] == 0) + (o[2] == 0);
        if (zeros == 0) {
            fill[f] = FillTriangle{c[0], c[1], p};
            fill.push_back(FillTriangle{c[1], c[2], p});
            fill.push_back(FillTriangle{c[2], c[0], p});
            return true;
        }
        if (zeros > 1)
            return false;
        const int k = o[0] == 0 ? 0 : o[1] == 0 ? 1 : 2;
        const std::int32_t x = c[k], y = c[(k + 1) % 3], z = c[(k + 2) % 3];
        for (std::size_t g = 0; g < fill.size(); ++g) {
            const std::int32_t d[3] = {fill[g].A, fill[g].B, fill[g].C};
            for (int n = 0; n < 3; ++n) {
                if (d[n] != y || d[(n + 1) % 3] != x)
                    continue;
                const std::int32_t w = d[(n + 2) % 3];
                fill[f] = FillTriangle{x, p, z};
                fill[g] = FillTriangle{y, p, w};
                fill.push_back(FillTriangle{p, y, z});
                fill.push_back(FillTriangle{p, x, w});
                return true;
            }
        }
        return false;
    }
    return false;
}

// The border as one loop from s, each edge with the cavity on its left; false
// when the border touches itself or has more than one loop.
bool borderLoop(const std::map<Edge, int>& border, std::int32_t s, std::vector<std::int32_t>& loop)
{
    std::map<std::int32_t, std::int32_t> next;
    for (const auto& [edge, side] : border) {
        const std::int32_t from = side > 0 ? edge.first : edge.second;
        if (!next.emplace(from, side > 0 ? edge.second : edge.first).second)
            return false;
    }
    loop.clear();
    for (std::int32_t p = s;;) {
        const auto n = next.find(p);
        if (n == next.end() || loop.size() == next.size())
            return false;
        loop.push_back(p);
        p = n->second;
        if (p == s)
            break;
    }
    return loop.size() == next.size();
}

// A triangle the segment does not cross can still be walled in by the ones it
// does (a thin fan around a point near the line): the cavity then has a hole.
// Takes in the surviving triangles that close it, those with all three edges
// on the border first, else those with two; never across another break line.
bool encloseHoles(const TDelaunay& store, const std::map<Edge, int>& border,
                  const std::set<PointPair>& lines, std::vector<std::int32_t>& cavity)
{
    const std::set<std::int32_t> inside(cavity.begin(), cavity.end());
    std::vector<std::int32_t> three, two;
    for (std::int32_t t = 1; t <= store.TriangleCount; ++t) {
        const TTriangle& tri = store.Triangle[t];
        if (tri.Removed != 0 || inside.count(t))
            continue;
        int onBorder = 0;
        bool crossesLine = false;
        for (const Edge& edge :
             {edgeOf(tri.P1, tri.P2), edgeOf(tri.P2, tri.P3), edgeOf(tri.P3, tri.P1)}) {
            if (border.count(edge)) {
                ++onBorder;
                crossesLine = crossesLine || lines.count(edge);
            }
        }
        if (!crossesLine && onBorder == 3)
            three.push_back(t);
        else if (!crossesLine && onBorder == 2)
            two.push_back(t);
    }
    const std::vector<std::int32_t>& taken = three.empty() ? two : three;
    cavity.insert(cavity.end(), taken.begin(), taken.end());
    return !taken.empty();
}

} // namespace

bool TilesCavity(const TDelaunay& store, const std::vector<std::int32_t>& cavity,
                 const std::vector<FillTriangle>& fill, std::int32_t s, std::int32_t e)
{
    const Plane plane{store};
    std::map<Edge, int> border;
    std::set<std::int32_t> corners;
    if (!borderOf(plane, cavity, border, corners))
        return false;
    std::map<Edge, std::vector<int>> uses;
    std::set<std::int32_t> used;
    for (const FillTriangle& f : fill) {
        if (plane.orient(f.A, f.B, f.C) <= 0)
            return false;
        const std::int32_t c[3] = {f.A, f.B, f.C};
        for (int k = 0; k < 3; ++k) {
            uses[edgeOf(c[k], c[(k + 1) % 3])].push_back(direction(c[k], c[(k + 1) % 3]));
            used.insert(c[k]);
        }
    }
    for (const auto& [edge, sides] : uses) {
        const auto b = border.find(edge);
        if (b != border.end() ? sides.size() != 1 || sides[0] != b->second
                              : sides.size() != 2 || sides[0] == sides[1])
            return false;
    }
    for (const auto& [edge, side] : border)
        if (!uses.count(edge))
            return false;
    if (used != corners)
        return false;

    // The segment: its own edge, or edges between the points exactly on it.
    const TVertex &vs = store.Vertex[s], &ve = store.Vertex[e];
    const long double dx = static_cast<long double>(ve.X) - vs.X,
                      dy = static_cast<long double>(ve.Y) - vs.Y;
    std::vector<std::pair<long double, std::int32_t>> on = {{0, s}, {dx * dx + dy * dy, e}};
    for (std::int32_t p : corners) {
        if (p == s || p == e || plane.orient(s, e, p) != 0)
            continue;
        const long double along = (static_cast<long double>(store.Vertex[p].X) - vs.X) * dx +
                                  (static_cast<long double>(store.Vertex[p].Y) - vs.Y) * dy;
        if (along > 0 && along < on[1].first)
            on.push_back({along, p});
    }
    std::sort(on.begin(), on.end());
    for (std::size_t k = 0; k + 1 < on.size(); ++k)
        if (!uses.count(edgeOf(on[k].second, on[k + 1].second)))
            return false;
    return true;
}

bool FillCavitySides(const TDelaunay& store, std::vector<std::int32_t>& cavity, std::int32_t s,
                     std::int32_t e, const std::set<PointPair>& lines,
                     std::vector<FillTriangle>& fill)
{
    const Plane plane{store};
    std::map<Edge, int> border;
    std::set<std::int32_t> corners;
    std::vector<std::int32_t> loop;
    for (int round = 0;; ++round) {
        border.clear();
        corners.clear();
        if (!borderOf(plane, cavity, border, corners))
            return false;
        if (borderLoop(border, s, loop))
            break;
        if (round == kEnclosingRounds || !encloseHoles(store, border, lines, cavity))
            return false;
    }
    const auto at = std::find(loop.begin(), loop.end(), e);
    if (at == loop.end())
        return false;

    // The cavity lies left of its border, so each side, closed by the
    // segment, is a counter-clockwise polygon.
    std::vector<std::int32_t> first(loop.begin(), at + 1);
    std::vector<std::int32_t> second(at, loop.end());
    second.push_back(s);
    fill.clear();
    if (!fillPolygon(plane, first, fill) || !fillPolygon(plane, second, fill))
        return false;
    for (std::int32_t p : corners)
        if (std::find(loop.begin(), loop.end(), p) == loop.end() && !insertPoint(plane, p, fill))
            return false;
    return true;
}

} // namespace dtm
