/*
 * Judges a finished triangulation by recomputing its geometry in long double and collecting each
 * discrepancy as text. checkSurface does the shared work: it gathers the triangles and points
 * still in use, maps edges to triangles, compares the summed area with the convex hull, and on
 * request tests circumcircles and neighbour links. checkTriangulation asks for the circumcircles;
 * checkBreakLines leaves them out and adds a pairwise overlap search and a walk along each forced
 * segment. Points, triangles and lines are numbered from 1, and the store is only read.
 */
#include "tin/triangulation_oracle.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace dtm::test {
namespace {

using LD = long double;

// Twice the signed area of o, a, b, positive for a counterclockwise turn: (0,0), (1,0), (0,1)
// gives 1. The casts make each subtraction happen in long double, which matters for map
// coordinates in the millions.
LD cross(const TVertex& o, const TVertex& a, const TVertex& b)
{
    return (static_cast<LD>(a.X) - o.X) * (static_cast<LD>(b.Y) - o.Y) -
           (static_cast<LD>(a.Y) - o.Y) * (static_cast<LD>(b.X) - o.X);
}

// Monotone chain over the distinct points; returns the hull area and the
// number of strict corners.
LD hullArea(std::vector<TVertex> pts, int& corners)
{
    std::sort(pts.begin(), pts.end(), [](const TVertex& a, const TVertex& b) {
        return a.X < b.X || (a.X == b.X && a.Y < b.Y);
    });
    std::vector<TVertex> h(2 * pts.size() + 1);
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Popping on zero as well as on right turns drops collinear points, so what is left are
        // strict corners.
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    // t keeps the second pass from popping into the finished first chain; the decrement in the
    // test starts the walk at the last point but one.
    for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    h.resize(k > 0 ? k - 1 : 0);
    corners = static_cast<int>(h.size());
    LD area = 0;
    for (std::size_t i = 0; i < h.size(); ++i) {
        const TVertex &a = h[i], &b = h[(i + 1) % h.size()];
        // Shoelace sum; the modulo closes the ring. A unit square adds up to 2, halved to 1 on
        // return.
        area += static_cast<LD>(a.X) * b.Y - static_cast<LD>(b.X) * a.Y;
    }
    return std::fabs(area) / 2;
}

OracleReport checkSurface(const TDelaunay& store, bool linked, bool delaunay)
{
    OracleReport r;
    const std::int32_t n = store.NextPoint - 1;
    std::vector<TVertex> distinct;
    for (std::int32_t p = 1; p <= n; ++p)
        if (store.Vertex[p].Skip == 0)
            distinct.push_back(store.Vertex[p]);
    r.distinctPoints = static_cast<int>(distinct.size());
    const LD hull = hullArea(distinct, r.hullVertices);

    std::vector<std::int32_t> surface;
    for (std::int32_t t = 1; t <= store.TriangleCount; ++t)
        if (store.Triangle[t].Removed == 0)
            surface.push_back(t);
    r.surfaceTriangles = static_cast<int>(surface.size());

    LD area = 0;
    // The key has the smaller point number first, so 7-3 and 3-7 meet in one entry. Each value
    // pairs a triangle with the corner opposite the edge, needed below to tell its side.
    std::map<std::pair<int, int>, std::vector<std::pair<std::int32_t, int>>> edges;
    std::set<std::int32_t> used;
    for (std::int32_t t : surface) {
        const TTriangle& tri = store.Triangle[t];
        const int c[3] = {tri.P1, tri.P2, tri.P3};
        for (int v : c) {
            // Tested before Vertex is indexed by these numbers; the report ends here because the
            // later geometry would use them too.
            if (v < 1 || v > n) {
                r.faults.push_back("triangle " + std::to_string(t) + " uses point " +
                                   std::to_string(v));
                return r;
            }
            used.insert(v);
        }
        const LD twice = cross(store.Vertex[c[0]], store.Vertex[c[1]], store.Vertex[c[2]]);
        if (twice == 0)
            r.faults.push_back("triangle " + std::to_string(t) + " has no area");
        area += std::fabs(twice) / 2;
        for (int e = 0; e < 3; ++e) {
            const int a = c[e], b = c[(e + 1) % 3];
            edges[{std::min(a, b), std::max(a, b)}].push_back({t, c[(e + 2) % 3]});
        }
    }
    for (const auto& [edge, sides] : edges) {
        if (sides.size() > 2)
            r.faults.push_back("edge " + std::to_string(edge.first) + "-" +
                               std::to_string(edge.second) + " has " +
                               std::to_string(sides.size()) + " triangles");
        if (sides.size() == 2) {
            const TVertex &a = store.Vertex[edge.first], &b = store.Vertex[edge.second];
            const LD s1 = cross(a, b, store.Vertex[sides[0].second]);
            const LD s2 = cross(a, b, store.Vertex[sides[1].second]);
            // Two neighbours must have their third corners on opposite sides of the edge. Both
            // crosses take the edge in key order, so the signs are comparable.
            if ((s1 > 0) == (s2 > 0))
                r.faults.push_back("triangles " + std::to_string(sides[0].first) + " and " +
                                   std::to_string(sides[1].first) + " overlap");
        }
    }
    // A hole lowers the sum and an overlap raises it. The slack is relative plus absolute: a hull
    // of 40000 allows about 4e-5.
    if (std::fabs(area - hull) > 1e-9L * hull + 1e-9L)
        r.faults.push_back("areas add up to " + std::to_string(static_cast<double>(area)) +
                           ", the hull has " + std::to_string(static_cast<double>(hull)));
    if (static_cast<int>(used.size()) != r.distinctPoints && r.surfaceTriangles > 0)
        r.faults.push_back(std::to_string(r.distinctPoints - static_cast<int>(used.size())) +
                           " points are in no triangle");

    // Empty circumcircles, in long double with a margin for its own rounding.
    for (std::int32_t t : delaunay ? surface : std::vector<std::int32_t>{}) {
        const TTriangle& tri = store.Triangle[t];
        const TVertex &a = store.Vertex[tri.P1], &b = store.Vertex[tri.P2],
                      &c = store.Vertex[tri.P3];
        const LD orient = cross(a, b, c);
        for (const TVertex& d : distinct) {
            const LD adx = static_cast<LD>(a.X) - d.X, ady = static_cast<LD>(a.Y) - d.Y;
            const LD bdx = static_cast<LD>(b.X) - d.X, bdy = static_cast<LD>(b.Y) - d.Y;
            const LD cdx = static_cast<LD>(c.X) - d.X, cdy = static_cast<LD>(c.Y) - d.Y;
            const LD al = adx * adx + ady * ady, bl = bdx * bdx + bdy * bdy,
                     cl = cdx * cdx + cdy * cdy;
            // In-circle determinant with d moved to the origin. For (0,0), (1,0), (0,1) and d
            // (0.5,0.5) it is 0.5, inside; for d (1,1), on the circle, it is 0. A clockwise
            // triangle reverses the sign, hence orient below. The triangle's own corners give 0
            // and are not reported.
            const LD det = al * (bdx * cdy - cdx * bdy) + bl * (cdx * ady - adx * cdy) +
                           cl * (adx * bdy - bdx * ady);
            // The same products with their absolute values: the size against which the rounding
            // error of det is measured.
            const LD perm = al * (std::fabs(bdx * cdy) + std::fabs(cdx * bdy)) +
                            bl * (std::fabs(cdx * ady) + std::fabs(adx * cdy)) +
                            cl * (std::fabs(adx * bdy) + std::fabs(bdx * ady));
            if ((orient > 0 ? det : -det) > 1e-15L * perm) {
                r.faults.push_back("a point lies inside the circumcircle of triangle " +
                                   std::to_string(t));
                break;
            }
        }
        if (r.faults.size() > 10)
            return r;
    }

    if (linked) {
        for (std::int32_t t : surface) {
            const TTriangle& tri = store.Triangle[t];
            const TVizinhos& v = store.Vizinhos[t];
            const int c[3] = {tri.P1, tri.P2, tri.P3};
            const std::int32_t slots[3] = {v.N1, v.N2, v.N3};
            for (int e = 0; e < 3; ++e) {
                const int a = c[e], b = c[(e + 1) % 3];
                // -1 is what a border edge must hold; N1, N2, N3 belong to the edges P1-P2, P2-P3,
                // P3-P1.
                std::int32_t other = -1;
                for (const auto& side : edges[{std::min(a, b), std::max(a, b)}])
                    if (side.first != t)
                        other = side.first;
                if (slots[e] != other)
                    r.faults.push_back("triangle " + std::to_string(t) + " edge " +
                                       std::to_string(e) + " links " + std::to_string(slots[e]) +
                                       ", expected " + std::to_string(other));
            }
        }
    }
    return r;
}

} // namespace

OracleReport checkTriangulation(const TDelaunay& store, bool linked)
{
    return checkSurface(store, linked, true);
}

OracleReport checkBreakLines(const TDelaunay& store, bool linked)
{
    OracleReport r = checkSurface(store, linked, false);
    const std::int32_t n = store.NextPoint - 1;
    std::set<std::pair<int, int>> edges;
    std::vector<std::int32_t> surface;
    for (std::int32_t t = 1; t <= store.TriangleCount; ++t) {
        const TTriangle& tri = store.Triangle[t];
        if (tri.Removed != 0)
            continue;
        surface.push_back(t);
        const int c[3] = {tri.P1, tri.P2, tri.P3};
        for (int e = 0; e < 3; ++e)
            edges.insert({std::min(c[e], c[(e + 1) % 3]), std::max(c[e], c[(e + 1) % 3])});
    }
    // A duplicate point stands for the triangulated point at its place (1e-6 m).
    const auto triangulated = [&](std::int32_t p) {
        // The Skip test in the loop condition lets a point that was not skipped return itself at
        // once; a skipped one without a match also comes back unchanged.
        for (std::int32_t q = 1; q <= n && store.Vertex[p].Skip != 0; ++q)
            if (store.Vertex[q].Skip == 0 &&
                std::fabs(store.Vertex[q].X - store.Vertex[p].X) < 1e-6 &&
                std::fabs(store.Vertex[q].Y - store.Vertex[p].Y) < 1e-6)
                return q;
        return p;
    };
    // Sign of the turn a, b, c; 0 within the rounding of the long double products.
    const auto turn = [](const TVertex& a, const TVertex& b, const TVertex& c) {
        const LD v = cross(a, b, c);
        const LD bx = static_cast<LD>(b.X) - a.X, by = static_cast<LD>(b.Y) - a.Y;
        const LD cx = static_cast<LD>(c.X) - a.X, cy = static_cast<LD>(c.Y) - a.Y;
        // v is the product of both lengths and the sine of the angle between them, so the squares
        // compare that sine with 1e-12 whatever the lengths.
        return v * v <= 1e-24L * (bx * bx + by * by) * (cx * cx + cy * cy) ? 0 : v > 0 ? 1 : -1;
    };
    // Overlap of any two surface triangles (the edge and area checks miss an
    // overlap that a hole elsewhere makes up for): by separating axes, a
    // triangle's edge with the other wholly on its outer side, touching allowed.
    const auto corner = [&](std::int32_t t, int k) -> const TVertex& {
        const TTriangle& tri = store.Triangle[t];
        return store.Vertex[k == 0 ? tri.P1 : k == 1 ? tri.P2 : tri.P3];
    };
    // Multiplying by t's own turn o makes the inner side positive for either orientation. Only t's
    // edges are tried, so the caller asks both ways round: two triangles that do not overlap are
    // separated by an edge of one of them.
    const auto separates = [&](std::int32_t t, std::int32_t u) {
        const int o = turn(corner(t, 0), corner(t, 1), corner(t, 2));
        for (int k = 0; k < 3; ++k) {
            const TVertex &a = corner(t, k), &b = corner(t, (k + 1) % 3);
            bool outside = true;
            for (int m = 0; m < 3 && outside; ++m)
                outside = turn(a, b, corner(u, m)) * o <= 0;
            if (outside)
                return true;
        }
        return false;
    };
    const auto extent = [&](std::int32_t t, double TVertex::*axis) {
        const double a = corner(t, 0).*axis, b = corner(t, 1).*axis, c = corner(t, 2).*axis;
        return std::pair{std::min({a, b, c}), std::max({a, b, c})};
    };
    std::vector<std::int32_t> byX = surface;
    std::sort(byX.begin(), byX.end(), [&](std::int32_t a, std::int32_t b) {
        return extent(a, &TVertex::X).first < extent(b, &TVertex::X).first;
    });
    for (std::size_t i = 0; i < byX.size() && r.faults.size() <= 20; ++i) {
        const auto [left, right] = extent(byX[i], &TVertex::X);
        const auto [low, high] = extent(byX[i], &TVertex::Y);
        for (std::size_t j = i + 1; j < byX.size(); ++j) {
            // byX is sorted by left end, so once one triangle starts at or past this one's right
            // end, the rest do too.
            if (extent(byX[j], &TVertex::X).first >= right)
                break;
            const auto [low2, high2] = extent(byX[j], &TVertex::Y);
            if (low2 >= high || high2 <= low || separates(byX[i], byX[j]) ||
                separates(byX[j], byX[i]))
                continue;
            r.faults.push_back("triangles " + std::to_string(byX[i]) + " and " +
                               std::to_string(byX[j]) + " overlap");
        }
    }

    for (std::int32_t i = 1; i < store.NextLine; ++i) {
        const TLinha& line = store.Linhas[i];
        if (line.V1 == 0 || line.V2 == 0 || line.V1 == line.V2 || line.Ignore != 0)
            continue;
        const std::int32_t s = triangulated(line.V1), e = triangulated(line.V2);
        const TVertex &vs = store.Vertex[s], &ve = store.Vertex[e];
        const std::string name = "segment " + std::to_string(i) + " (" + std::to_string(s) + "-" +
                                 std::to_string(e) + ")";
        // The points on it, in order from s.
        std::vector<std::pair<LD, std::int32_t>> on = {{0, s}, {1, e}};
        const LD dx = static_cast<LD>(ve.X) - vs.X, dy = static_cast<LD>(ve.Y) - vs.Y;
        for (std::int32_t p = 1; p <= n; ++p) {
            const TVertex& v = store.Vertex[p];
            if (p == s || p == e || v.Skip != 0 || turn(vs, ve, v) != 0)
                continue;
            // Position along the segment as a fraction: from (0,0) to (10,0), the point (4,0)
            // gives 40/100 = 0.4.
            const LD along = ((v.X - vs.X) * dx + (v.Y - vs.Y) * dy) / (dx * dx + dy * dy);
            if (along > 0 && along < 1)
                on.push_back({along, p});
        }
        std::sort(on.begin(), on.end());
        for (std::size_t k = 0; k + 1 < on.size(); ++k) {
            const int a = on[k].second, b = on[k + 1].second;
            // With a point p between s and e this asks for the edges s-p and p-e; s-e itself need
            // not be one.
            if (!edges.count({std::min(a, b), std::max(a, b)}))
                r.faults.push_back(name + " is not an edge of the surface");
        }
        for (std::int32_t t : surface) {
            const TTriangle& tri = store.Triangle[t];
            const int c[3] = {tri.P1, tri.P2, tri.P3};
            for (int k = 0; k < 3; ++k) {
                const TVertex &a = store.Vertex[c[k]], &b = store.Vertex[c[(k + 1) % 3]];
                // Both pairs must lie strictly on opposite sides, so a shared corner or a touch,
                // where turn is 0, is no crossing.
                if (turn(vs, ve, a) * turn(vs, ve, b) < 0 && turn(a, b, vs) * turn(a, b, ve) < 0) {
                    r.faults.push_back(name + " crosses triangle " + std::to_string(t));
                    break;
                }
            }
        }
        if (r.faults.size() > 20)
            return r;
    }
    return r;
}

} // namespace dtm::test
