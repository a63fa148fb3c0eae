// Delaunay triangulation by incremental insertion in spatial order.
//
// The points go in along a Hilbert curve over their extent, so each one lies
// near the one before: it is found by walking from the last triangle made,
// and its cavity (the triangles whose circumcircle holds it strictly) is
// replaced by a fan around it (Bowyer-Watson). The outside of the convex
// hull is covered by "ghost" triangles that share the point at infinity, so
// the hull needs no bounding figure and no completion afterwards: the result
// is the Delaunay triangulation of the points, whatever their extent.
//
// Every decision is an exact predicate. Where four or more points lie on one
// circle (regular grids) several Delaunay triangulations exist; a point on a
// triangle's circle leaves that triangle alone, so the one made is the one
// this insertion order gives, the same on every run.
#include "base/error.h"
#include "base/progress.h"
#include "tin/delaunay.h"
#include "tin/predicates.h"
#include "tin/zero_filled_array.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace dtm {
namespace {

constexpr int kProgressSteps = 30;
constexpr std::int32_t kInfinite = 0; // the point at infinity: Vertex slot 0 holds no point

// Position along a Hilbert curve of order 16 of the cell (x, y), each in 0..65535.
std::uint32_t hilbertIndex(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t d = 0;
    for (std::uint32_t s = 1u << 15; s > 0; s >>= 1) {
        const std::uint32_t rx = (x & s) ? 1 : 0;
        const std::uint32_t ry = (y & s) ? 1 : 0;
        d += s * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = 65535 - x;
                y = 65535 - y;
            }
            std::swap(x, y);
        }
    }
    return d;
}

struct Walker {
    // The points in insertion order, 1..m (0 is the point at infinity): the
    // walk and the cavities then touch memory near the last point's.
    struct Point {
        double X, Y;
    };
    std::vector<Point> points;
    // Triangle t has corners v[3t..3t+2], counter-clockwise, one of them
    // kInfinite for a ghost; n[3t+k] is the triangle across the side
    // opposite corner k.
    std::vector<std::int32_t> v, n;
    std::vector<std::int32_t> freeSlots;
    struct Side {
        std::int32_t a, b;    // ends, counter-clockwise round the cavity
        std::int32_t outside; // the triangle beyond it
        std::int32_t back;    // the entry of n in which `outside` points across it
    };
    std::vector<std::int32_t> cavity, stack;
    std::vector<Side> border;
    std::vector<std::uint8_t> inCavity;
    std::vector<std::int32_t> fanAt; // new triangle whose first corner is the point, per point
    std::int32_t last = 0;           // where the next walk starts
    std::uint32_t random = 12345;    // the walk's own deterministic choices

    std::int32_t triangles() const { return static_cast<std::int32_t>(v.size() / 3); }

    double orient(std::int32_t a, std::int32_t b, std::int32_t c) const
    {
        const Point &p = points[static_cast<std::size_t>(a)],
                    &q = points[static_cast<std::size_t>(b)],
                    &r = points[static_cast<std::size_t>(c)];
        return orient2d(p.X, p.Y, q.X, q.Y, r.X, r.Y);
    }

    std::int32_t make(std::int32_t a, std::int32_t b, std::int32_t c)
    {
        std::int32_t t;
        if (!freeSlots.empty()) {
            t = freeSlots.back();
            freeSlots.pop_back();
        } else {
            t = triangles();
            v.resize(v.size() + 3);
            n.resize(n.size() + 3, -1);
            inCavity.push_back(0);
        }
        v[3 * t] = a;
        v[3 * t + 1] = b;
        v[3 * t + 2] = c;
        return t;
    }

    bool isGhost(std::int32_t t) const
    {
        return v[3 * t] == kInfinite || v[3 * t + 1] == kInfinite || v[3 * t + 2] == kInfinite;
    }

    // Whether point p lies strictly inside the circle of triangle t; for a
    // ghost, strictly outside its hull side or on the side between its ends.
    bool conflicts(std::int32_t t, std::int32_t p) const
    {
        const std::int32_t* c = &v[3 * t];
        const Point& q = points[static_cast<std::size_t>(p)];
        for (int k = 0; k < 3; ++k) {
            if (c[k] != kInfinite)
                continue;
            const std::int32_t a = c[(k + 1) % 3], b = c[(k + 2) % 3];
            const Point &va = points[static_cast<std::size_t>(a)],
                        &vb = points[static_cast<std::size_t>(b)];
            // The ghost (a, b, infinity) lies left of a -> b, outside the hull.
            const double o = orient2d(va.X, va.Y, vb.X, vb.Y, q.X, q.Y);
            if (o != 0)
                return o > 0;
            return (q.X - va.X) * (q.X - vb.X) + (q.Y - va.Y) * (q.Y - vb.Y) < 0;
        }
        const Point &a = points[static_cast<std::size_t>(c[0])],
                    &b = points[static_cast<std::size_t>(c[1])],
                    &d = points[static_cast<std::size_t>(c[2])];
        return incircle(a.X, a.Y, b.X, b.Y, d.X, d.Y, q.X, q.Y) > 0;
    }

    // A triangle in conflict with p: walks from `last` towards p, crossing a
    // side that p lies strictly beyond, picked from a varying first side so
    // that the walk cannot circle; a ghost reached this way holds p outside
    // the hull.
    std::int32_t locate(std::int32_t p)
    {
        std::int32_t t = last;
        if (isGhost(t)) {
            for (int k = 0; k < 3; ++k)
                if (v[3 * t + k] == kInfinite) {
                    t = n[3 * t + k];
                    break;
                }
        }
        for (;;) {
            random = random * 1103515245u + 12345u;
            const int first = static_cast<int>((random >> 16) % 3);
            int k = 0;
            for (; k < 3; ++k) {
                const int e = (first + k) % 3;
                const std::int32_t a = v[3 * t + (e + 1) % 3], b = v[3 * t + (e + 2) % 3];
                if (orient(a, b, p) < 0)
                    break;
            }
            if (k == 3)
                return t;
            t = n[3 * t + (first + k) % 3];
            if (isGhost(t))
                return t;
        }
    }

    void insert(std::int32_t p)
    {
        const std::int32_t start = locate(p);
        // The cavity: triangles in conflict, reached from the first through shared sides.
        cavity.clear();
        border.clear();
        stack.assign(1, start);
        inCavity[static_cast<std::size_t>(start)] = 1;
        while (!stack.empty()) {
            const std::int32_t t = stack.back();
            stack.pop_back();
            cavity.push_back(t);
            for (int k = 0; k < 3; ++k) {
                const std::int32_t u = n[3 * t + k];
                if (inCavity[static_cast<std::size_t>(u)] != 0)
                    continue;
                if (conflicts(u, p)) {
                    inCavity[static_cast<std::size_t>(u)] = 1;
                    stack.push_back(u);
                } else {
                    // The side opposite corner k of t, and where u points back across it.
                    const std::int32_t a = v[3 * t + (k + 1) % 3], b = v[3 * t + (k + 2) % 3];
                    int j = 0;
                    while (n[3 * u + j] != t || v[3 * u + (j + 1) % 3] != b)
                        ++j;
                    border.push_back(Side{a, b, u, 3 * u + j});
                }
            }
        }
        for (std::int32_t t : cavity) {
            inCavity[static_cast<std::size_t>(t)] = 0;
            freeSlots.push_back(t);
        }
        // A fan of new triangles, one on each border side, linked to the
        // triangle outside that side and to each other.
        std::vector<std::int32_t>& made = stack;
        made.clear();
        for (const Side& side : border) {
            const std::int32_t f = make(side.a, side.b, p);
            n[3 * f + 2] = side.outside;
            n[static_cast<std::size_t>(side.back)] = f;
            fanAt[static_cast<std::size_t>(side.a)] = f;
            made.push_back(f);
        }
        for (std::int32_t f : made) {
            const std::int32_t b = v[3 * f + 1];
            const std::int32_t g = fanAt[static_cast<std::size_t>(b)];
            n[3 * f] = g;     // across b-p
            n[3 * g + 1] = f; // across p-b
            if (!isGhost(f))
                last = f;
        }
        if (isGhost(last))
            last = made.front();
    }
};

} // namespace

std::int32_t TDelaunay::insertPointsWalking(std::int32_t n, Progress& progress)
{
    // The insertion order: points not skipped, along the Hilbert curve.
    const auto [minX, maxX, minY, maxY] = pointExtent(n);
    const double side = std::max({maxX - minX, maxY - minY, 1e-9});
    const double scale = 65535.0 / side;
    std::vector<std::uint64_t> keyed;
    keyed.reserve(static_cast<std::size_t>(n));
    for (std::int32_t p = 1; p <= n; ++p) {
        if (Vertex[p].Skip != 0)
            continue;
        const auto x = static_cast<std::uint32_t>((Vertex[p].X - minX) * scale);
        const auto y = static_cast<std::uint32_t>((Vertex[p].Y - minY) * scale);
        keyed.push_back(static_cast<std::uint64_t>(hilbertIndex(x, y)) << 32 |
                        static_cast<std::uint32_t>(p));
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::int32_t> order(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        order[i] = static_cast<std::int32_t>(keyed[i] & 0xffffffffu);
    std::vector<std::uint64_t>().swap(keyed);
    if (progress.poll() || Cancelled)
        return 0;

    // Local numbers: order[k - 1] is the store's point k.
    Walker w;
    w.points.resize(order.size() + 1);
    for (std::size_t k = 0; k < order.size(); ++k)
        w.points[k + 1] = {Vertex[order[k]].X, Vertex[order[k]].Y};
    const auto m = static_cast<std::int32_t>(order.size());
    w.v.reserve(static_cast<std::size_t>(m) * 6 + 12);
    w.n.reserve(static_cast<std::size_t>(m) * 6 + 12);
    w.inCavity.reserve(static_cast<std::size_t>(m) * 2 + 4);
    w.fanAt.assign(static_cast<std::size_t>(m) + 1, 0);
    adviseHugePages(w.v.data(), w.v.capacity() * 4);
    adviseHugePages(w.n.data(), w.n.capacity() * 4);

    // The first triangle: the first two points and the first point off their line.
    std::int32_t third = 3;
    while (third <= m && w.orient(1, 2, third) == 0)
        ++third;
    if (third > m)
        return -1; // all on one line: no triangle
    std::int32_t a = 1, b = 2, c = third;
    if (w.orient(a, b, c) < 0)
        std::swap(b, c);
    // Slots 0..3: the triangle and a ghost on each of its sides.
    w.make(a, b, c);
    w.make(b, a, kInfinite);
    w.make(c, b, kInfinite);
    w.make(a, c, kInfinite);
    // Ghost (b, a, inf) borders the triangle on a-b, ghost (a, c, inf) across
    // a-inf and ghost (c, b, inf) across inf-b; the others alike.
    w.n = {2, 3, 1, /* ghosts: */ 3, 2, 0, 1, 3, 0, 2, 1, 0};
    w.last = 0;

    progress.range(0, kProgressSteps);
    const auto step =
        static_cast<std::int32_t>(std::nearbyint(static_cast<double>(NextPoint) / kProgressSteps));
    ProgressStepper stepper(*this, progress, step);
    for (std::int32_t k = 1; k <= m; ++k) {
        if (!stepper.advance())
            break;
        if (k > 2 && k != third)
            w.insert(k);
    }

    // The finite triangles, clockwise as the store keeps them.
    std::int32_t count = 0;
    const std::int32_t made = w.triangles();
    std::vector<std::uint8_t> freed(static_cast<std::size_t>(made), 0);
    for (std::int32_t t : w.freeSlots)
        freed[static_cast<std::size_t>(t)] = 1;
    for (std::int32_t t = 0; t < made; ++t) {
        if (freed[static_cast<std::size_t>(t)] != 0 || w.isGhost(t))
            continue;
        if (count + 1 >= TriangleCapacity)
            throw InternalError("Triangulate: more triangles than the store holds.");
        ++count;
        const auto point = [&](int k) {
            return order[static_cast<std::size_t>(w.v[3 * t + k]) - 1];
        };
        Triangle[count] = TTriangle{point(0), point(2), point(1), 0};
    }
    return count;
}

} // namespace dtm
