// Completing the triangulation up to the convex hull.
//
// The super-rectangle lies a fixed 100 km around the data, so a triangle on
// the hull whose circumcircle is wider than that (three nearly collinear
// border points) loses out to a super-rectangle corner and is dropped with the
// corner's triangles. That leaves notches between the border of the surface
// and the convex hull. Each notch is bounded by one hull side and a chain of
// border points; it is filled with the Delaunay triangles of that chain: for a
// base side, the chain point whose circle through the side holds no other
// chain point, then the same for the two new sides.
#include "base/error.h"
#include "tin/delaunay.h"
#include "tin/predicates.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace dtm {
namespace {

struct Filler {
    TDelaunay& store;
    std::int32_t& count;
    const std::vector<std::int32_t>& chain;

    double orient(std::int32_t a, std::int32_t b, std::int32_t c) const
    {
        const TVertex &p = store.Vertex[a], &q = store.Vertex[b], &r = store.Vertex[c];
        return orient2d(p.X, p.Y, q.X, q.Y, r.X, r.Y);
    }

    bool strictlyInside(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) const
    {
        const TVertex &p = store.Vertex[a], &q = store.Vertex[b], &r = store.Vertex[c],
                      &s = store.Vertex[d];
        const double o = orient2d(p.X, p.Y, q.X, q.Y, r.X, r.Y);
        const double ic = incircle(p.X, p.Y, q.X, q.Y, r.X, r.Y, s.X, s.Y);
        return o > 0 ? ic > 0 : ic < 0;
    }

    // Fills the part of the notch between chain[i] and chain[j]; the region
    // lies to the left of the base side chain[i] -> chain[j].
    void fill(std::size_t i, std::size_t j)
    {
        if (j <= i + 1)
            return;
        std::size_t best = 0;
        for (std::size_t c = i + 1; c < j; ++c) {
            if (orient(chain[i], chain[j], chain[c]) <= 0)
                continue;
            if (best == 0 || strictlyInside(chain[i], chain[best], chain[j], chain[c]))
                best = c;
        }
        if (best == 0)
            return; // the chain runs along the side: nothing to fill
        if (count + 1 >= store.TriangleCapacity)
            throw InternalError("Triangulate: more triangles than the store holds.");
        ++count;
        store.Triangle[count] = TTriangle{chain[i], chain[j], chain[best], 0};
        fill(i, best);
        fill(best, j);
    }
};

} // namespace

void TDelaunay::completeHull(std::int32_t& count)
{
    // Border edges of the surface (edges of one triangle only), directed so
    // that the surface lies on their left. Edges are sorted as numbers, lower
    // point first: a million-point surface has six million edge uses.
    const auto key = [](std::int32_t p, std::int32_t q) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::min(p, q))) << 32 |
               static_cast<std::uint32_t>(std::max(p, q));
    };
    std::vector<std::uint64_t> edges;
    edges.reserve(static_cast<std::size_t>(std::max(count, 0)) * 3);
    for (std::int32_t t = 1; t <= count; ++t) {
        const TTriangle& tri = Triangle[t];
        if (tri.Removed != 0)
            continue;
        edges.push_back(key(tri.P1, tri.P2));
        edges.push_back(key(tri.P2, tri.P3));
        edges.push_back(key(tri.P3, tri.P1));
    }
    std::sort(edges.begin(), edges.end());
    std::vector<std::uint64_t> single;
    for (std::size_t i = 0; i < edges.size();) {
        std::size_t j = i + 1;
        while (j < edges.size() && edges[j] == edges[i])
            ++j;
        if (j == i + 1)
            single.push_back(edges[i]);
        i = j;
    }
    std::vector<std::uint64_t>().swap(edges);
    std::map<std::int32_t, std::int32_t> next;
    for (std::int32_t t = 1; t <= count; ++t) {
        const TTriangle& tri = Triangle[t];
        if (tri.Removed != 0)
            continue;
        const TVertex &a = Vertex[tri.P1], &b = Vertex[tri.P2], &c = Vertex[tri.P3];
        const bool ccw = orient2d(a.X, a.Y, b.X, b.Y, c.X, c.Y) > 0;
        const std::int32_t v[3] = {tri.P1, ccw ? tri.P2 : tri.P3, ccw ? tri.P3 : tri.P2};
        for (int e = 0; e < 3; ++e) {
            const std::int32_t p = v[e], q = v[(e + 1) % 3];
            if (std::binary_search(single.begin(), single.end(), key(p, q))) {
                if (next.count(p))
                    return; // a border that touches itself: leave it as it is
                next[p] = q;
            }
        }
    }
    if (next.size() < 3)
        return;

    // Walk the border once (counter-clockwise) and cut it into notches at the
    // points where it meets the hull: a border point is on the hull when no
    // other border point lies strictly right of the hull side through it.
    std::vector<std::int32_t> border;
    std::int32_t start = next.begin()->first;
    for (const auto& [p, q] : next) // the lowest-leftmost point is on the hull
        if (Vertex[p].X < Vertex[start].X ||
            (Vertex[p].X == Vertex[start].X && Vertex[p].Y < Vertex[start].Y))
            start = p;
    for (std::int32_t p = start;;) {
        border.push_back(p);
        p = next[p];
        if (p == start)
            break;
        if (border.size() > next.size())
            return; // more than one loop
    }
    // Hull corners along the border, by a monotone stack over the closed walk.
    std::vector<std::size_t> hull = {0};
    for (std::size_t i = 1; i <= border.size(); ++i) {
        const std::int32_t p = border[i % border.size()];
        while (hull.size() >= 2) {
            const TVertex &a = Vertex[border[hull[hull.size() - 2]]],
                          &b = Vertex[border[hull.back()]];
            if (orient2d(a.X, a.Y, b.X, b.Y, Vertex[p].X, Vertex[p].Y) >= 0)
                break;
            hull.pop_back();
        }
        hull.push_back(i);
    }
    border.push_back(start);
    for (std::size_t h = 0; h + 1 < hull.size(); ++h) {
        if (hull[h + 1] - hull[h] < 2)
            continue;
        const std::vector<std::int32_t> chain(border.begin() + static_cast<std::ptrdiff_t>(hull[h]),
                                              border.begin() +
                                                  static_cast<std::ptrdiff_t>(hull[h + 1]) + 1);
        // The border dents into the hull, so its points lie left of the hull side.
        Filler{*this, count, chain}.fill(0, chain.size() - 1);
    }
}

} // namespace dtm
