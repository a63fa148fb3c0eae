/*
 * Turns the store's triangles into a mesh with counter-clockwise corners and links across their
 * sides, walks round a point through those links, and writes the corners back. build leaves out
 * unusable triangles, lists the triangles at each point, and pairs sides by searching only the
 * list of a side's first end. around depends on both the links and the triangle recorded for the
 * point. After set, the caller must restore these through link and setTriangleAt before walking
 * there again.
 */
#include "tin/triangle_mesh.h"

#include "base/progress.h"
#include "tin/predicates.h"

#include <algorithm>

namespace dtm {
namespace {

constexpr std::int32_t kPollEvery = 1 << 16; // triangles between two looks at "Cancelar"

} // namespace

bool TriangleMesh::build(const TDelaunay& store, std::int32_t count, Progress& progress)
{
    count_ = count;
    const auto slots = static_cast<std::size_t>(count) + 1;
    // Corner 0 stays 0 for a triangle skipped below, which present reads as absent.
    corners_.assign(slots, {0, 0, 0});
    neighbours_.assign(slots, {-1, -1, -1});
    at_.assign(static_cast<std::size_t>(std::max(store.NextPoint, 1)), 0);
    const auto& V = store.Vertex;
    for (std::int32_t t = 1; t <= count; ++t) {
        const TTriangle& tri = store.Triangle[t];
        std::int32_t a = tri.P1, b = tri.P2, c = tri.P3;
        if (a < 1 || b < 1 || c < 1 || a >= store.NextPoint || b >= store.NextPoint ||
            c >= store.NextPoint || a == b || b == c || a == c)
            continue;
        const double turn = orient2d(V[a].X, V[a].Y, V[b].X, V[b].Y, V[c].X, V[c].Y);
        if (turn == 0)
            continue;
        if (turn < 0)
            std::swap(b, c);
        corners_[static_cast<std::size_t>(t)] = {a, b, c};
        if (t % kPollEvery == 0 && progress.poll())
            return false;
    }

    // The triangles at each point, then each side's other triangle among
    // those at its first end.
    std::vector<std::int32_t> first(at_.size() + 1, 0);
    for (std::int32_t t = 1; t <= count; ++t)
        if (present(t))
            for (int k = 0; k < 3; ++k)
                ++first[static_cast<std::size_t>(corner(t, k)) + 1];
    // After the running sum, point p owns incident from first[p] up to but not including first[p +
    // 1]. Two triangles at point 1 and one at point 2 give first[1] = 0, first[2] = 2, first[3] =
    // 3.
    for (std::size_t p = 1; p < first.size(); ++p)
        first[p] += first[p - 1];
    std::vector<std::int32_t> incident(static_cast<std::size_t>(first.back()));
    {
        std::vector<std::int32_t> next(first.begin(), first.end() - 1);
        for (std::int32_t t = 1; t <= count; ++t)
            if (present(t))
                for (int k = 0; k < 3; ++k)
                    incident[static_cast<std::size_t>(
                        next[static_cast<std::size_t>(corner(t, k))]++)] = t;
    }
    for (std::int32_t t = 1; t <= count; ++t) {
        if (!present(t))
            continue;
        if (t % kPollEvery == 0 && progress.poll())
            return false;
        for (int k = 0; k < 3; ++k) {
            const std::int32_t a = corner(t, k), b = corner(t, k + 1);
            at_[static_cast<std::size_t>(a)] = t;
            if (neighbour(t, k) != -1)
                continue;
            const auto p = static_cast<std::size_t>(a);
            for (std::int32_t i = first[p]; i < first[p + 1]; ++i) {
                const std::int32_t u = incident[static_cast<std::size_t>(i)];
                if (u == t)
                    continue;
                const int j = cornerIndex(u, a);
                // The neighbour runs the side the other way: b then a.
                if (corner(u, j + 2) == b) {
                    link(t, k, u);
                    // Side j + 2 of u ends at a. link does not reduce its index as corner does,
                    // hence the % 3.
                    link(u, (j + 2) % 3, t);
                    break;
                }
            }
        }
    }
    return true;
}

void TriangleMesh::around(std::int32_t p, std::vector<std::int32_t>& out) const
{
    out.clear();
    const std::int32_t start = triangleAt(p);
    if (start == 0)
        return;
    // Clockwise to the border (or round to the start), then counter-clockwise from there.
    // A sound mesh has fewer triangles at a point than in all; the bound
    // keeps a broken one from turning for ever.
    std::int32_t t = start;
    for (std::int32_t n = 0; n <= count_; ++n) {
        // The side from p to the next corner has the clockwise neighbour behind it; the side into
        // p, at index + 2, has the counter-clockwise one. In a closed ring 5, 6, 7 started at 5
        // this loop stops at 6, and out becomes 6, 7, 5.
        const std::int32_t before = neighbour(t, cornerIndex(t, p));
        if (before == -1 || before == start)
            break;
        t = before;
    }
    const std::int32_t first = t;
    do {
        out.push_back(t);
        t = neighbour(t, cornerIndex(t, p) + 2);
    } while (t != -1 && t != first && static_cast<std::int32_t>(out.size()) <= count_);
}

void TriangleMesh::set(std::int32_t t, std::int32_t a, std::int32_t b, std::int32_t c)
{
    corners_[static_cast<std::size_t>(t)] = {a, b, c};
    neighbours_[static_cast<std::size_t>(t)] = {-1, -1, -1};
}

void TriangleMesh::store(TDelaunay& store) const
{
    for (std::int32_t t = 1; t <= count_; ++t)
        if (present(t)) {
            TTriangle& tri = store.Triangle[t];
            tri.P1 = corner(t, 0);
            // Exchanging corners 1 and 2 reverses the turn: a clockwise 4, 7, 9 was held as 4, 9,
            // 7 and goes back as 4, 7, 9. Removed is left as it was.
            tri.P2 = corner(t, 2);
            tri.P3 = corner(t, 1);
        }
}

} // namespace dtm
