#include "contour/trace.h"

#include "tin/delaunay.h"
#include "tin/quick_sort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace dtm {
namespace {

// Keeps t finite on an edge whose two corners share Z. Added to that edge
// only: added to every edge of a triangle with such a pair, it moved the
// crossings on its other edges off those the neighbour computes on the same
// edge, by 1e-10 / (the edge's rise) of its length (two millimetres on an
// edge of 200 m rising 10 micrometres), and the curve broke apart there.
constexpr long double kFlatEpsilon = 1e-10L;
// t may leave [0, 1] by rounding only. A slack of 0.001 (a tenth of a percent
// of the edge) put crossing points outside their triangle, off the level and
// off the neighbour's crossing, which broke curves apart.
constexpr long double kCrossingSlack = 1e-9L;
constexpr long double kMasterTolerance = 0.0001L;

struct Crossing {
    long double x = 0, y = 0;
    std::uint64_t key = 0; // the corner it lands on, or the edge
};

std::uint64_t edgeKey(std::int32_t a, std::int32_t b)
{
    if (b < a)
        std::swap(a, b);
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32 |
           static_cast<std::uint32_t>(b);
}

// The level on edge u-v (points iu, iv). Both triangles of an edge take its
// corners in the same order (by elevation), so they find the same place and
// the same key; a crossing at a corner is that corner, in every triangle
// round it.
bool crossing(const TVertex& u, const TVertex& v, std::int32_t iu, std::int32_t iv,
              long double level, Crossing& out)
{
    const long double eps = u.Z == v.Z ? kFlatEpsilon : 0;
    const long double t = (level - u.Z) / (static_cast<long double>(v.Z) - u.Z + eps);
    if (!(t >= -kCrossingSlack && t <= 1 + kCrossingSlack))
        return false;
    const long double f = std::clamp(t, 0.0L, 1.0L); // on the edge, never beyond its corners
    if (f == 0 || f == 1) {
        const TVertex& at = f == 0 ? u : v;
        out = {at.X, at.Y, static_cast<std::uint64_t>(f == 0 ? iu : iv)};
        return true;
    }
    out.x = u.X + (static_cast<long double>(v.X) - u.X) * f;
    out.y = u.Y + (static_cast<long double>(v.Y) - u.Y) * f;
    out.key = edgeKey(iu, iv);
    return true;
}

tPonto absolute(long double originX, long double originY, double x, double y)
{
    return tPonto{static_cast<double>(originX + x), static_cast<double>(originY + y)};
}

} // namespace

void SortPiecesByX(tSegmentos& pieces)
{
    for (tSegmento& l : pieces) {
        if (l.X2 < l.X1) {
            std::swap(l.X1, l.X2);
            std::swap(l.Y1, l.Y2);
            std::swap(l.K1, l.K2);
        }
    }
    quickSort(
        0, static_cast<std::int32_t>(pieces.size()) - 1,
        [&](std::int32_t s) { return pieces[static_cast<std::size_t>(s)].X1; },
        [&](std::int32_t i, std::int32_t j) {
            std::swap(pieces[static_cast<std::size_t>(i)], pieces[static_cast<std::size_t>(j)]);
        });
}

long double LevelTableStart(long double elevationMin, long double masterInterval)
{
    long double s =
        elevationMin >= 0 ? std::trunc(elevationMin / 10) * 10 : std::trunc(elevationMin - 1);
    if (s / masterInterval != 0)
        s = std::trunc(s / masterInterval) * masterInterval -
            (elevationMin >= 0 ? 0 : masterInterval);
    return s;
}

std::int64_t BuildLevelTable(long double elevationMin, long double elevationMax,
                             long double masterInterval, long double auxInterval,
                             std::vector<long double>* levels, std::int64_t limit)
{
    long double s = LevelTableStart(elevationMin, masterInterval);
    if (levels)
        levels->assign(1, 0.0L);
    std::int64_t count = 0;
    while (s <= elevationMax + 1 && count <= limit) {
        ++count;
        if (levels)
            levels->push_back(std::nearbyint(s * 1000) / 1000);
        s += auxInterval;
    }
    return count;
}

long double LevelCount(long double elevationMin, long double elevationMax,
                       long double masterInterval, long double auxInterval, std::int64_t limit)
{
    const long double start = LevelTableStart(elevationMin, masterInterval);
    const long double estimate = std::floor((elevationMax + 1 - start) / auxInterval + 1e-9L) + 1;
    // Counting costs one step a level: only where the estimate says few.
    if (estimate <= 2 * static_cast<long double>(limit) + 2)
        return static_cast<long double>(BuildLevelTable(elevationMin, elevationMax, masterInterval,
                                                        auxInterval, nullptr, 2 * limit + 2));
    return estimate;
}

bool IsMasterLevel(long double level, long double masterInterval)
{
    const long double q = level / masterInterval;
    return std::fabs(q - std::floor(q + 0.0005L)) < kMasterTolerance;
}

MasterLevels FindMasterLevels(long double elevationMin, long double elevationMax,
                              long double masterInterval, long double auxInterval,
                              std::size_t count, std::int64_t limit)
{
    MasterLevels found;
    std::optional<long double> first, last;
    // The table's own sum, so that every level is the one it holds; past its
    // end only for the step, which the pattern keeps.
    long double s = LevelTableStart(elevationMin, masterInterval);
    for (std::int64_t n = 0; n <= limit; ++n, s += auxInterval) {
        const bool inTable = s <= elevationMax + 1;
        if (!inTable && (found.step > 0 || !first))
            break;
        const long double level = std::nearbyint(s * 1000) / 1000;
        // An interval under the millimetre repeats a rounded level: one master.
        if (!IsMasterLevel(level, masterInterval) || level == last)
            continue;
        last = level;
        if (!first)
            first = level;
        else if (found.step == 0)
            found.step = std::nearbyint((level - *first) * 1000) / 1000;
        if (inTable && level >= elevationMin && level <= elevationMax) {
            if (found.inRange.size() < count)
                found.inRange.push_back(level);
            else
                found.more = true;
        }
        if (found.more && found.step > 0)
            break;
    }
    return found;
}

namespace {

// The edges of one level that lie on it and have been drawn: where both
// triangles of such an edge rise above the level, each would draw it, and the
// curve would run along it and back.
using DrawnEdges = std::unordered_set<std::uint64_t>;

// The piece of one triangle at the level, when it makes one. Its corners are
// named by `same` where the store repeats them.
void cutTriangle(const TDelaunay& store, const TTriangle& stored, long double level, bool isLast,
                 tSegmentos& pieces, DrawnEdges& drawn, const std::vector<std::int32_t>* same)
{
    const TTriangle tri =
        same ? TTriangle{(*same)[stored.P1], (*same)[stored.P2], (*same)[stored.P3], stored.Removed}
             : stored;
    const TVertex &a = store.Vertex[tri.P1], &b = store.Vertex[tri.P2], &c = store.Vertex[tri.P3];
    if (a.X == b.X && a.X == c.X && a.Y == b.Y && a.Y == c.Y)
        return;
    const long double zTop = std::max({a.Z, b.Z, c.Z});
    const long double zBottom = std::min({a.Z, b.Z, c.Z});
    if (zTop < level || zBottom > level)
        return;
    // An edge lying on the level is drawn by the triangle above it, except at the last level.
    if (level == zTop && !isLast &&
        ((a.Z == b.Z && c.Z < zTop) || (a.Z == c.Z && b.Z < zTop) || (b.Z == c.Z && a.Z < zTop)))
        return;
    if (zBottom == zTop)
        return;
    // A piece along an edge on the level counts once, whichever triangle draws it.
    const std::int32_t onLevel = (a.Z == level) + (b.Z == level) + (c.Z == level);
    if (onLevel == 2) {
        const std::uint64_t key = a.Z != level   ? edgeKey(tri.P2, tri.P3)
                                  : b.Z != level ? edgeKey(tri.P1, tri.P3)
                                                 : edgeKey(tri.P1, tri.P2);
        if (!drawn.insert(key).second)
            return;
    }

    // The level meets the triangle's sides at two places, by their keys: a
    // corner met through two sides is one place. A corner only within the
    // rounding slack of the level, beside two true crossings, is no place of
    // the piece (its sides' other triangles make no piece there either).
    Crossing at[3];
    int n = 0;
    const auto add = [&](const TVertex& u, const TVertex& v, std::int32_t iu, std::int32_t iv) {
        Crossing x;
        if (!crossing(u, v, iu, iv, level, x))
            return;
        for (int k = 0; k < n; ++k)
            if (at[k].key == x.key)
                return;
        at[n++] = x;
    };
    add(a, b, tri.P1, tri.P2);
    add(a, c, tri.P1, tri.P3);
    add(b, c, tri.P2, tri.P3);
    if (n == 3) {
        const auto roundedCorner = [&](const Crossing& x) {
            return x.key < (std::uint64_t{1} << 32) &&
                   store.Vertex[static_cast<std::int32_t>(x.key)].Z != level;
        };
        int kept = 0;
        for (int k = 0; k < 3; ++k)
            if (!roundedCorner(at[k]))
                at[kept++] = at[k];
        n = kept;
    }
    if (n != 2)
        return; // a touch at a corner, or nothing
    pieces.push_back(tSegmento{static_cast<double>(at[0].x), static_cast<double>(at[0].y),
                               static_cast<double>(at[1].x), static_cast<double>(at[1].y), 0,
                               at[0].key, at[1].key});
}

} // namespace

void CutTrianglesAtLevel(TDelaunay& store, long double level, bool isLast, bool markBelow,
                         tSegmentos& pieces)
{
    DrawnEdges drawn;
    for (std::int32_t t = 1; t <= store.TriangleCount; ++t) {
        TTriangle& tri = store.Triangle[t];
        if (markBelow && level > store.Vertex[tri.P3].Z)
            tri.Removed = 1; // wholly below this and every later level
        if (tri.Removed != 0)
            continue;
        if (level < store.Vertex[tri.P1].Z)
            break; // every later triangle starts higher
        cutTriangle(store, tri, level, isLast, pieces, drawn, nullptr);
    }
}

std::vector<std::int32_t> FirstSlotsAtSamePlace(const TDelaunay& store)
{
    const auto& V = store.Vertex;
    std::vector<std::int32_t> order;
    order.reserve(static_cast<std::size_t>(std::max(store.NextPoint - 1, 0)));
    for (std::int32_t p = 1; p < store.NextPoint; ++p)
        order.push_back(p);
    const auto before = [&](std::int32_t p, std::int32_t q) {
        if (V[p].X != V[q].X)
            return V[p].X < V[q].X;
        if (V[p].Y != V[q].Y)
            return V[p].Y < V[q].Y;
        if (V[p].Z != V[q].Z)
            return V[p].Z < V[q].Z;
        return p < q;
    };
    std::sort(order.begin(), order.end(), before);
    std::vector<std::int32_t> first(static_cast<std::size_t>(std::max(store.NextPoint, 1)), 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::int32_t p = order[i];
        const bool repeat = i > 0 && V[p].X == V[order[i - 1]].X && V[p].Y == V[order[i - 1]].Y &&
                            V[p].Z == V[order[i - 1]].Z;
        first[static_cast<std::size_t>(p)] = repeat ? first[order[i - 1]] : p;
    }
    return first;
}

LevelCutter::LevelCutter(TDelaunay& store, const std::vector<std::int32_t>* same)
    : LevelCutter(store, false, same)
{
    writable_ = &store;
}

LevelCutter::LevelCutter(const TDelaunay& store, bool readOnly,
                         const std::vector<std::int32_t>* same)
    : store_(store), writable_(nullptr), same_(same)
{
    live_.reserve(static_cast<std::size_t>(std::max(store.TriangleCount, 0)));
    for (std::int32_t t = 1; t <= store.TriangleCount; ++t)
        if (!readOnly || store.Triangle[t].Removed == 0)
            live_.push_back(t);
}

LevelCutter LevelCutter::ReadOnly(const TDelaunay& store, const std::vector<std::int32_t>* same)
{
    return LevelCutter(store, true, same);
}

void LevelCutter::cut(long double level, bool isLast, bool markBelow, tSegmentos& pieces)
{
    std::size_t kept = 0, i = 0;
    DrawnEdges drawn;
    for (; i < live_.size(); ++i) {
        const std::int32_t t = live_[i];
        const TTriangle& tri = store_.Triangle[t];
        if (markBelow && level > store_.Vertex[tri.P3].Z) {
            if (writable_ == nullptr)
                continue; // out of play, as the marked ones are
            writable_->Triangle[t].Removed = 1;
        }
        if (writable_ != nullptr && tri.Removed != 0)
            continue; // out of play for good
        if (level < store_.Vertex[tri.P1].Z)
            break;
        live_[kept++] = t;
        cutTriangle(store_, tri, level, isLast, pieces, drawn, same_);
    }
    // The triangles above this level stay as they are.
    const auto rest = live_.begin() + static_cast<std::ptrdiff_t>(i);
    kept = static_cast<std::size_t>(
        std::copy(rest, live_.end(), live_.begin() + static_cast<std::ptrdiff_t>(kept)) -
        live_.begin());
    live_.resize(kept);
}

namespace {

// Chaining by where the pieces end on the surface: a piece goes on in the
// piece that ends at the same crossing (the other triangle of that edge) or
// the same corner, never by distance, so neither a level grazing a corner
// nor triangles smaller than any tolerance can break or tangle a curve. From
// the lowest untaken piece in X order, the curve grows from its second end
// until it closes or nothing goes on, then from its first end. Where a level
// branches at a corner on it, the curve takes one branch and the others
// start curves of their own.
void chainByKeys(tSegmentos& pieces, long double originX, long double originY, tCurveList& curves)
{
    curves.clear();
    SortPiecesByX(pieces);
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> at;
    for (std::size_t s = 0; s < pieces.size(); ++s) {
        at[pieces[s].K1].push_back(static_cast<std::int32_t>(s));
        if (pieces[s].K2 != pieces[s].K1)
            at[pieces[s].K2].push_back(static_cast<std::int32_t>(s));
    }
    // The lowest untaken piece at `key`, 0-based, or -1.
    const auto next = [&](std::uint64_t key) {
        const auto it = at.find(key);
        if (it == at.end())
            return -1;
        for (const std::int32_t s : it->second)
            if (pieces[static_cast<std::size_t>(s)].Taken == 0)
                return s;
        return -1;
    };
    // Takes the pieces on from `key`, appending their far ends; the key the
    // last one ends at.
    const auto grow = [&](std::uint64_t key, std::uint64_t stop, std::vector<tPonto>& points) {
        while (key != stop) {
            const std::int32_t j = next(key);
            if (j < 0)
                break;
            tSegmento& l = pieces[static_cast<std::size_t>(j)];
            l.Taken = 1;
            const bool forward = l.K1 == key;
            points.push_back(
                absolute(originX, originY, forward ? l.X2 : l.X1, forward ? l.Y2 : l.Y1));
            key = forward ? l.K2 : l.K1;
        }
        return key;
    };
    for (tSegmento& start : pieces) {
        if (start.Taken != 0)
            continue;
        start.Taken = 1;
        tPontos curve;
        curve.Pontos.push_back(absolute(originX, originY, start.X1, start.Y1));
        curve.Pontos.push_back(absolute(originX, originY, start.X2, start.Y2));
        const std::uint64_t end = grow(start.K2, start.K1, curve.Pontos);
        if (end != start.K1) {
            std::vector<tPonto> before;
            grow(start.K1, 0, before);
            if (!before.empty()) {
                std::reverse(before.begin(), before.end());
                curve.Pontos.insert(curve.Pontos.begin(), before.begin(), before.end());
            }
        }
        curves.push_back(std::move(curve));
    }
}

} // namespace

void ChainSegments(tSegmentos& pieces, long double originX, long double originY, tCurveList& curves)
{
    chainByKeys(pieces, originX, originY, curves);
}

} // namespace dtm
