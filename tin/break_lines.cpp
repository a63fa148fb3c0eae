// Break-line enforcement: every segment of Linhas becomes a chain of edges.
//
// A segment is inserted as constrained Delaunay triangulations insert one:
// from its first end, the triangle around that point that the segment enters
// is found, and the walk goes on across the edges the segment crosses until
// it reaches the other end (or a point exactly on it, where the segment
// continues as a new one). The crossed triangles are then replaced, in their
// own slots, by the constrained Delaunay triangles of the two polygons the
// segment cuts their union into: on each side, the point whose circle with
// the segment holds no other, recursively. A polygon of n corners has n - 2
// triangles, so the two sides take exactly the slots they free. Each segment
// costs what it crosses; exact predicates decide every side and circle, so
// no fill can overlap, leave a hole or make a flat triangle.
//
// Segments are expected not to cross one another (the constraint
// preparation splits them where they do); a segment that would cross an edge
// already forced in is left out and reported.
#include "base/error.h"
#include "base/progress.h"
#include "tin/delaunay.h"
#include "tin/predicates.h"
#include "tin/triangle_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

namespace dtm {
namespace {

constexpr double kSameEnd = 1e-4; // metres: segment ends closer than this coincide
constexpr int kProgressSteps = 100;

bool sameEnd(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1 - x2) < kSameEnd && std::fabs(y1 - y2) < kSameEnd;
}

class Enforcer {
public:
    Enforcer(const TDelaunay& store, TriangleMesh& mesh) : V_(store.Vertex), mesh_(mesh)
    {
        mark_.assign(static_cast<std::size_t>(mesh.count()) + 1, 0);
    }

    // Forces a-b in as a chain of edges; false when it would cross an edge
    // forced in before (what was forced in up to there stays).
    bool insert(std::int32_t a, std::int32_t b)
    {
        while (a != b) {
            std::int32_t reached = 0;
            if (!walk(a, b, reached))
                return false;
            if (!crossed_.empty())
                refill(a, reached);
            fixed_.insert(EdgeKey(a, reached));
            a = reached;
        }
        return true;
    }

    std::int32_t cavities() const { return cavities_; }

private:
    double orient(std::int32_t p, std::int32_t q, std::int32_t r) const
    {
        return orient2d(V_[p].X, V_[p].Y, V_[q].X, V_[q].Y, V_[r].X, V_[r].Y);
    }
    // r lies on the ray p -> q beyond p (given that it lies on the line).
    bool ahead(std::int32_t p, std::int32_t q, std::int32_t r) const
    {
        return (V_[r].X - V_[p].X) * (V_[q].X - V_[p].X) +
                   (V_[r].Y - V_[p].Y) * (V_[q].Y - V_[p].Y) >
               0;
    }

    // From a towards b: the crossed triangles in order, the points left and
    // right of the segment in the order met, and where this piece ends (b,
    // or a point exactly on the segment). No triangle is crossed when a-b, or
    // a-point on it, is an edge already.
    bool walk(std::int32_t a, std::int32_t b, std::int32_t& reached)
    {
        crossed_.clear();
        left_.clear();
        right_.clear();
        mesh_.around(a, star_);
        std::int32_t t = 0;
        int k = 0;
        for (const std::int32_t s : star_) {
            const int i = mesh_.cornerIndex(s, a);
            const std::int32_t u = mesh_.corner(s, i + 1), w = mesh_.corner(s, i + 2);
            for (const std::int32_t p : {u, w}) {
                if (p == b || (orient(a, b, p) == 0 && ahead(a, b, p))) {
                    reached = p;
                    return true;
                }
            }
            if (t == 0 && orient(a, u, b) > 0 && orient(a, w, b) < 0) {
                t = s;
                k = i;
            }
        }
        if (t == 0)
            return false; // b lies outside the surface round a: no sound mesh does that
        std::int32_t u = mesh_.corner(t, k + 1), w = mesh_.corner(t, k + 2);
        int side = (k + 1) % 3;
        crossed_.push_back(t);
        right_.push_back(u);
        left_.push_back(w);
        for (;;) {
            if (fixed_.count(EdgeKey(u, w)) != 0)
                return false;
            const std::int32_t n = mesh_.neighbour(t, side);
            if (n < 0)
                return false;
            const int j = mesh_.cornerIndex(n, w);
            const std::int32_t p = mesh_.corner(n, j + 2);
            crossed_.push_back(n);
            if (p == b) {
                reached = b;
                return true;
            }
            const double turn = orient(a, b, p);
            if (turn == 0) {
                reached = p;
                return true;
            }
            if (turn > 0) {
                left_.push_back(p);
                w = p;
                side = (j + 1) % 3;
            } else {
                right_.push_back(p);
                u = p;
                side = (j + 2) % 3;
            }
            t = n;
        }
    }

    // The crossed triangles' slots take the constrained Delaunay triangles of
    // both sides; the neighbours across the cavity's border are linked again.
    void refill(std::int32_t a, std::int32_t e)
    {
        ++cavities_;
        ++generation_;
        for (const std::int32_t t : crossed_)
            mark_[static_cast<std::size_t>(t)] = generation_;
        // The cavity's border sides, as their triangles inside ran them, and
        // the triangle outside each.
        border_.clear();
        for (const std::int32_t t : crossed_)
            for (int k = 0; k < 3; ++k) {
                const std::int32_t n = mesh_.neighbour(t, k);
                if (n >= 0 && mark_[static_cast<std::size_t>(n)] == generation_)
                    continue;
                border_.push_back({directed(mesh_.corner(t, k), mesh_.corner(t, k + 1)), n});
            }
        std::sort(border_.begin(), border_.end());

        made_.clear();
        // Left side: a, e, then the left points back from e to a; right side: e, a,
        // then the right points from a to e.
        chain_.assign(left_.rbegin(), left_.rend());
        fill(a, e);
        chain_ = right_;
        fill(e, a);

        sides_.clear();
        for (std::size_t m = 0; m < made_.size(); ++m) {
            const std::int32_t t = crossed_[m];
            const auto& c = made_[m];
            mesh_.set(t, c[0], c[1], c[2]);
            for (int k = 0; k < 3; ++k) {
                mesh_.setTriangleAt(c[static_cast<std::size_t>(k)], t);
                sides_.push_back({directed(c[static_cast<std::size_t>(k)],
                                           c[static_cast<std::size_t>((k + 1) % 3)]),
                                  t * 4 + k});
            }
        }
        std::sort(sides_.begin(), sides_.end());
        for (const Side& s : sides_) {
            const std::int32_t t = s.where / 4;
            const int k = s.where % 4;
            const auto outside = std::lower_bound(border_.begin(), border_.end(), Side{s.key, -2});
            if (outside != border_.end() && outside->key == s.key) {
                mesh_.link(t, k, outside->where);
                if (outside->where >= 0) {
                    const std::int32_t n = outside->where;
                    const std::int32_t from = static_cast<std::int32_t>(s.key >> 32);
                    mesh_.link(n, (mesh_.cornerIndex(n, from) + 2) % 3, t);
                }
                continue;
            }
            const std::uint64_t back = (s.key << 32) | (s.key >> 32);
            const auto inside = std::lower_bound(sides_.begin(), sides_.end(), Side{back, -2});
            if (inside != sides_.end() && inside->key == back)
                mesh_.link(t, k, inside->where / 4);
        }
    }

    // The polygon p, q, chain_[0..]: q to p through the chain, counter-clockwise.
    void fill(std::int32_t p, std::int32_t q)
    {
        parts_.assign({Part{p, q, 0, chain_.size()}});
        while (!parts_.empty()) {
            const Part part = parts_.back();
            parts_.pop_back();
            if (part.lo >= part.hi)
                continue;
            std::size_t c = part.lo;
            for (std::size_t d = part.lo + 1; d < part.hi; ++d) {
                const TVertex &P = V_[part.p], &Q = V_[part.q], &C = V_[chain_[c]],
                              &D = V_[chain_[d]];
                if (incircle(P.X, P.Y, Q.X, Q.Y, C.X, C.Y, D.X, D.Y) > 0)
                    c = d;
            }
            made_.push_back({part.p, part.q, chain_[c]});
            parts_.push_back({part.p, chain_[c], c + 1, part.hi});
            parts_.push_back({chain_[c], part.q, part.lo, c});
        }
    }

    static std::uint64_t directed(std::int32_t from, std::int32_t to)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) |
               static_cast<std::uint32_t>(to);
    }

    struct Side {
        std::uint64_t key;
        std::int32_t where;
        bool operator<(const Side& o) const { return key != o.key ? key < o.key : where < o.where; }
    };

    const ZeroFilledArray<TVertex>& V_;
    TriangleMesh& mesh_;
    std::unordered_set<std::uint64_t> fixed_;
    std::vector<std::int32_t> star_, crossed_, left_, right_, chain_;
    std::vector<std::array<std::int32_t, 3>> made_;
    std::vector<Side> border_, sides_;
    struct Part {
        std::int32_t p, q;
        std::size_t lo, hi; // chain_[lo, hi)
    };
    std::vector<Part> parts_;
    std::vector<std::uint32_t> mark_;
    std::uint32_t generation_ = 0;
    std::int32_t cavities_ = 0;
};

} // namespace
void TDelaunay::EnforceBreakLines(Progress& progress)
{
    progress.position(1);
    LineOutcome = {};
    SortLinesByX(1, NextLine - 1);
    const std::int32_t step = NextLine / kProgressSteps;
    progress.status("Processando Linhas Obrigatórias. . .");
    progress.range(0, kProgressSteps);
    SnapLineEnds();
    if (NextLine > 1) {
        MarkRedundantLines(1, NextLine - 1);
        SortLinesByX(1, NextLine - 1);
        // The sort turns segments round without their points.
        SnapLineEnds();
    }
    if (TriangleCount < 1 || NextLine <= 1)
        return;
    TriangleMesh mesh;
    if (!mesh.build(*this, TriangleCount, progress))
        return;
    Enforcer enforcer(*this, mesh);
    ProgressStepper stepper(*this, progress, step);
    for (std::int32_t i = 1; i < NextLine; ++i) {
        if (!stepper.advance())
            break;
        const TLinha& line = Linhas[i];
        if (line.V1 == 0 || line.V2 == 0 || line.V1 == line.V2 || line.Ignore != 0)
            continue;
        if (!enforcer.insert(line.V1, line.V2))
            LineOutcome.Unenforced.push_back(i);
    }
    LineOutcome.Cavities = enforcer.cavities();
    mesh.store(*this);
}

void TDelaunay::SnapLineEnds()
{
    bool sorted = true;
    for (std::int32_t p = 2; p < NextPoint && sorted; ++p)
        sorted = Vertex[p - 1].X <= Vertex[p].X;
    const auto nearest = [&](double x, double y) {
        std::int32_t p = sorted ? NearestPointSortedByX(*this, x, y) : NearestPoint(*this, x, y);
        // A duplicate left out of the triangulation stands for the point it repeats.
        if (p != 0 && Vertex[p].Skip != 0 && sorted) {
            const TVertex& d = Vertex[p];
            for (std::int32_t q = p; q-- > 1 && d.X - Vertex[q].X < 1e-6;)
                if (Vertex[q].Skip == 0 && std::fabs(d.Y - Vertex[q].Y) < 1e-6)
                    p = q;
        }
        return p;
    };
    for (std::int32_t s = 1; s < NextLine; ++s) {
        TLinha& line = Linhas[s];
        if (const std::int32_t a = nearest(line.X1, line.Y1); a != 0) {
            line.X1 = Vertex[a].X;
            line.Y1 = Vertex[a].Y;
            line.V1 = a;
        }
        if (const std::int32_t b = nearest(line.X2, line.Y2); b != 0) {
            line.X2 = Vertex[b].X;
            line.Y2 = Vertex[b].Y;
            line.V2 = b;
        }
    }
}

void TDelaunay::MarkRedundantLines(std::int32_t lo, std::int32_t hi)
{
    if (lo <= hi && (lo < 1 || hi >= NextLine))
        throw InternalError("MarkRedundantLines: segment range " + std::to_string(lo) + ".." +
                            std::to_string(hi) + " holds no segments.");
    for (std::int32_t i = lo; i <= hi; ++i) {
        TLinha& l = Linhas[i];
        if (l.Ignore == 0 && sameEnd(l.X1, l.Y1, l.X2, l.Y2))
            l.Ignore = 1;
    }
    // In order of X1 (as enforcement sorts them), a repeat starts within the
    // tolerance of either end's X, so the search can stop past both.
    bool sorted = true;
    for (std::int32_t i = lo + 1; i <= hi && sorted; ++i)
        sorted = Linhas[i - 1].X1 <= Linhas[i].X1;
    for (std::int32_t s = lo; s <= hi; ++s) {
        const TLinha& a = Linhas[s];
        if (a.Ignore != 0)
            continue;
        const double reach = std::max(a.X1, a.X2) + 2 * kSameEnd;
        for (std::int32_t i = s + 1; i <= hi; ++i) {
            TLinha& b = Linhas[i];
            if (sorted && b.X1 > reach)
                break;
            if (b.Ignore == 0 &&
                ((sameEnd(a.X1, a.Y1, b.X1, b.Y1) && sameEnd(a.X2, a.Y2, b.X2, b.Y2)) ||
                 (sameEnd(a.X2, a.Y2, b.X1, b.Y1) && sameEnd(a.X1, a.Y1, b.X2, b.Y2))))
                b.Ignore = 1;
        }
    }
}

} // namespace dtm
