#include "contour/spline_crossings.h"

#include "base/number_forms.h"
#include "base/progress.h"
#include "contour/spline_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace dtm {
namespace {

constexpr int kMaxRounds = 1000; // rounds of holding before curves give up their spline
constexpr int kReach = 2;       // corners beyond those that shape a crossing piece that may be held
constexpr int kMaxFitHold = 10; // fit points pressed toward one corner at most 2^-11 of its segment
constexpr double kTouching =
    1e-6; // drawing units: a meeting this close to a piece's end is a touch

struct Curve {
    std::int32_t level = 0;
    std::int32_t index = 0; // in its level
    const std::vector<tPonto>* traced = nullptr;
    std::vector<tPonto> Q;                 // as the writer takes it (lengthened where it must be)
    std::vector<std::int32_t> hold;        // per vertex of Q
    std::vector<std::int32_t> heldInRound; // per vertex: the round it was last held in, plus 1
    bool asPolyline = false;
    bool held = false;
    bool endsTurned = false; // fit points added where a reader's curve would start backwards
    std::size_t designPoints = 0;
    std::vector<SplinePoint> points;
    std::vector<Vec2> flat;
    std::vector<Vec2> previousFlat; // before the last build: what stayed the same
    // Coordinates as a reader gets them, by the value computed: a curve is
    // rebuilt round after round with mostly the same points.
    std::unordered_map<long double, long double> written;
    // Per knot interval of the spline (per piece of a polyline): the
    // vertices of Q whose corners shape it.
    std::vector<std::pair<std::int32_t, std::int32_t>> spanVertices;
    bool builtAsPolyline = false; // `flat` is the traced polyline (asPolyline may be newer)
};

struct Box {
    double x0, y0, x1, y1;
    std::int32_t curve;
    std::int32_t first, last; // pieces first .. last - 1 of the curve's flat
};

struct Crossing {
    std::int32_t a, pieceA, b, pieceB;
    Vec2 at;
};

Vec2 toVec(const tPonto& p)
{
    return {p.X, p.Y};
}

double distanceToSegment(Vec2 p, Vec2 a, Vec2 b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The points of the curve with its holds: the design's points, with extra
// copies of held corners (control points) or fit points pressed toward them.
std::vector<SplinePoint> heldPoints(const Curve& c, const SplineForm& form)
{
    std::vector<SplinePoint> design = SplinePoints(c.Q, form);
    if (!c.held)
        return design;
    const auto L = static_cast<std::int32_t>(c.Q.size()) - 1;
    std::vector<SplinePoint> out;
    out.reserve(design.size() + 8);
    // The points of segment v (v - 1 -> v) in order along it, with `extra`
    // fractions of the segment pressed toward its ends.
    std::size_t next = 0;
    for (std::int32_t v = 0; v <= L; ++v) {
        std::vector<std::pair<long double, SplinePoint>> along;
        const tPonto& a = c.Q[static_cast<std::size_t>(std::max(v - 1, 0))];
        const tPonto& b = c.Q[static_cast<std::size_t>(v)];
        const long double dx = static_cast<long double>(b.X) - a.X;
        const long double dy = static_cast<long double>(b.Y) - a.Y;
        const long double len2 = dx * dx + dy * dy;
        const auto fraction = [&](const SplinePoint& p) {
            return len2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2 : 1.0L;
        };
        for (; next < design.size() && design[next].segmentEnd == v; ++next)
            along.emplace_back(fraction(design[next]), design[next]);
        if (!form.controlPoints && v > 0 && len2 > 0) {
            const auto press = [&](int levels, bool towardEnd) {
                long double f = 0.5L;
                for (int j = 0; j <= levels; ++j, f /= 2) {
                    const long double at = towardEnd ? 1 - f : f;
                    along.emplace_back(at, SplinePoint{a.X + at * dx, a.Y + at * dy, v});
                }
            };
            if (c.hold[static_cast<std::size_t>(v)] > 0)
                press(c.hold[static_cast<std::size_t>(v)], true);
            if (c.hold[static_cast<std::size_t>(v - 1)] > 0)
                press(c.hold[static_cast<std::size_t>(v - 1)], false);
            std::stable_sort(along.begin(), along.end(),
                             [](const auto& p, const auto& q) { return p.first < q.first; });
            // A fit point twice over is no point a reader can interpolate.
            const auto same = [](const auto& p, const auto& q) {
                return std::fabs(p.first - q.first) < 1e-9L;
            };
            along.erase(std::unique(along.begin(), along.end(), same), along.end());
        }
        for (const auto& [f, p] : along)
            out.push_back(p);
        if (form.controlPoints && c.hold[static_cast<std::size_t>(v)] > 0) {
            // Three equal control points take the curve through the corner.
            const SplinePoint corner{b.X, b.Y, v};
            out.push_back(corner);
            out.push_back(corner);
        }
    }
    return out;
}

// A reader starts a fit-point curve in the direction (3 q1 - q2) / 2 of its
// first two steps. Where the second step is more than twice the first along
// it (the 5 % point before a longer step, as most curves start), that
// direction points back and the curve begins with a hook over its own end; a
// fit point one end step along the second segment turns it forward. The same
// at the far end. Returns the points added.
std::size_t turnEndsForward(std::vector<SplinePoint>& points)
{
    std::size_t added = 0;
    for (int end = 0; end < 2; ++end) {
        // The first three distinct points from this end.
        std::size_t at[3] = {0, 0, 0};
        std::size_t found = 1;
        const std::size_t n = points.size();
        const auto index = [&](std::size_t i) { return end == 0 ? i : n - 1 - i; };
        for (std::size_t i = 1; i < n && found < 3; ++i) {
            const SplinePoint& p = points[index(i)];
            const SplinePoint& q = points[index(at[found - 1])];
            if (p.X != q.X || p.Y != q.Y)
                at[found++] = i;
        }
        if (found < 3)
            continue;
        const SplinePoint& p0 = points[index(at[0])];
        const SplinePoint& p1 = points[index(at[1])];
        const SplinePoint& p2 = points[index(at[2])];
        const long double q1x = p1.X - p0.X, q1y = p1.Y - p0.Y;
        const long double q2x = p2.X - p1.X, q2y = p2.Y - p1.Y;
        const long double q1q1 = q1x * q1x + q1y * q1y;
        if (q1x * q2x + q1y * q2y <= 2 * q1q1)
            continue;
        const long double f = std::sqrt(q1q1 / (q2x * q2x + q2y * q2y));
        SplinePoint turn{p1.X + f * q2x, p1.Y + f * q2y, end == 0 ? p2.segmentEnd : p1.segmentEnd};
        const std::size_t before = end == 0 ? index(at[2]) : index(at[2]) + 1;
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(before), turn);
        ++added;
    }
    return added;
}

void build(Curve& c, const SplineForm& form)
{
    c.previousFlat.swap(c.flat);
    c.flat.clear();
    c.spanVertices.clear();
    c.builtAsPolyline = c.asPolyline;
    if (c.asPolyline) {
        c.points.clear();
        const auto& t = *c.traced;
        for (const tPonto& p : t)
            c.flat.push_back(toVec(p));
        for (std::size_t i = 1; i < t.size(); ++i)
            c.spanVertices.emplace_back(static_cast<std::int32_t>(i - 1),
                                        static_cast<std::int32_t>(i));
        return;
    }
    c.points = heldPoints(c, form);
    if (c.designPoints == 0)
        c.designPoints = c.points.size(); // the first build holds nothing
    if (!form.controlPoints && turnEndsForward(c.points) > 0)
        c.endsTurned = true;

    // The vertices whose corners shape knot interval `span`.
    std::vector<std::int32_t> source; // per control or fit point, its index in c.points
    CubicBSpline curve;
    if (form.controlPoints) {
        curve = ControlPointSpline(c.points);
        for (std::size_t i = 0; i < c.points.size(); ++i)
            source.push_back(static_cast<std::int32_t>(i));
    } else {
        // A reader interpolates the points as written, and a curve through
        // many points can move by centimetres when they move by the last
        // written digit: the check takes them as the reader gets them.
        std::vector<SplinePoint> distinct;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const auto asWritten = [&c](long double v) {
                const auto [at, isNew] = c.written.try_emplace(v, 0.0L);
                if (isNew)
                    at->second = SciRealValue(v);
                return at->second;
            };
            const SplinePoint p{asWritten(c.points[i].X), asWritten(c.points[i].Y),
                                c.points[i].segmentEnd};
            if (!distinct.empty() && p.X == distinct.back().X && p.Y == distinct.back().Y)
                continue;
            distinct.push_back(p);
            source.push_back(static_cast<std::int32_t>(i));
        }
        curve = FitPointSpline(distinct);
    }
    Flatten(curve, kPiecesPerSpan, c.flat);
    const auto last = static_cast<std::int32_t>(c.Q.size()) - 1;
    const auto vertexRange = [&](std::int32_t firstPoint, std::int32_t lastPoint) {
        firstPoint = std::clamp(firstPoint, 0, static_cast<std::int32_t>(source.size()) - 1);
        lastPoint = std::clamp(lastPoint, 0, static_cast<std::int32_t>(source.size()) - 1);
        const std::int32_t from =
            c.points[static_cast<std::size_t>(source[static_cast<std::size_t>(firstPoint)])]
                .segmentEnd;
        const std::int32_t to =
            c.points[static_cast<std::size_t>(source[static_cast<std::size_t>(lastPoint)])]
                .segmentEnd;
        return std::make_pair(std::clamp(from - 1, 0, last), std::clamp(to, 0, last));
    };
    for (const std::int32_t span : curve.spans())
        c.spanVertices.push_back(form.controlPoints ? vertexRange(span - 3, span)
                                                    : vertexRange(span - 4, span - 1));
}

// The vertices of Q whose corners shape piece `piece` of the curve's `flat`.
std::pair<std::int32_t, std::int32_t> verticesOf(const Curve& c, std::int32_t piece)
{
    return c
        .spanVertices[static_cast<std::size_t>(c.builtAsPolyline ? piece : piece / kPiecesPerSpan)];
}

// What a rebuild left as it was: the first `prefix` and the last `suffix`
// pieces, in whole boxes of one knot interval; the pieces after the prefix
// moved by `shift`.
struct Kept {
    std::int32_t prefix = 0, suffix = 0, shift = 0, oldPieces = 0;

    // The piece's index after the rebuild, or -1 where it changed.
    std::int32_t map(std::int32_t piece) const
    {
        if (piece < prefix)
            return piece;
        if (piece >= oldPieces - suffix)
            return piece + shift;
        return -1;
    }
};

Kept keptOf(const Curve& c, bool reference)
{
    Kept k;
    k.oldPieces = std::max(static_cast<std::int32_t>(c.previousFlat.size()) - 1, 0);
    const auto newPieces = std::max(static_cast<std::int32_t>(c.flat.size()) - 1, 0);
    k.shift = newPieces - k.oldPieces;
    constexpr std::int32_t B = kPiecesPerSpan;
    // A curve turned into its polyline has pieces of another kind.
    if (reference || c.asPolyline || k.oldPieces % B != 0 || newPieces % B != 0)
        return k;
    const auto same = [&](std::int32_t oldFrom, std::int32_t newFrom) {
        for (std::int32_t i = 0; i <= B; ++i) {
            const Vec2 a = c.previousFlat[static_cast<std::size_t>(oldFrom + i)];
            const Vec2 b = c.flat[static_cast<std::size_t>(newFrom + i)];
            if (a.x != b.x || a.y != b.y)
                return false;
        }
        return true;
    };
    const std::int32_t most = std::min(k.oldPieces, newPieces);
    while (k.prefix + B <= most && same(k.prefix, k.prefix))
        k.prefix += B;
    while (k.prefix + k.suffix + B <= most &&
           same(k.oldPieces - k.suffix - B, newPieces - k.suffix - B))
        k.suffix += B;
    return k;
}

int orientation(Vec2 a, Vec2 b, Vec2 c)
{
    const double v = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return (v > 0) - (v < 0);
}

// Where pieces p1-p2 and q1-q2 cross inside both; touches do not count.
bool crossAt(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2, Vec2& at)
{
    if (orientation(p1, p2, q1) * orientation(p1, p2, q2) >= 0 ||
        orientation(q1, q2, p1) * orientation(q1, q2, p2) >= 0)
        return false;
    const double rx = p2.x - p1.x, ry = p2.y - p1.y;
    const double sx = q2.x - q1.x, sy = q2.y - q1.y;
    const double denominator = rx * sy - ry * sx;
    if (denominator == 0)
        return false;
    const double t = ((q1.x - p1.x) * sy - (q1.y - p1.y) * sx) / denominator;
    at = {p1.x + t * rx, p1.y + t * ry};
    for (const Vec2& end : {p1, p2, q1, q2})
        if (std::hypot(at.x - end.x, at.y - end.y) < kTouching)
            return false;
    return true;
}

// Tests pieces of one box against another's; pieces that meet at a shared
// end (neighbours on one curve) never count.
void testBoxes(const std::vector<Curve>& curves, const Box& A, const Box& B,
               std::vector<Crossing>& found)
{
    const Curve& ca = curves[static_cast<std::size_t>(A.curve)];
    const Curve& cb = curves[static_cast<std::size_t>(B.curve)];
    const bool same = &A == &B;
    for (std::int32_t p = A.first; p < A.last; ++p) {
        const Vec2 p1 = ca.flat[static_cast<std::size_t>(p)];
        const Vec2 p2 = ca.flat[static_cast<std::size_t>(p + 1)];
        const double px0 = std::min(p1.x, p2.x), px1 = std::max(p1.x, p2.x);
        const double py0 = std::min(p1.y, p2.y), py1 = std::max(p1.y, p2.y);
        if (px0 > B.x1 || px1 < B.x0 || py0 > B.y1 || py1 < B.y0)
            continue;
        for (std::int32_t q = same ? p + 2 : B.first; q < B.last; ++q) {
            const Vec2 q1 = cb.flat[static_cast<std::size_t>(q)];
            const Vec2 q2 = cb.flat[static_cast<std::size_t>(q + 1)];
            if (std::max(q1.x, q2.x) < px0 || std::min(q1.x, q2.x) > px1 ||
                std::max(q1.y, q2.y) < py0 || std::min(q1.y, q2.y) > py1)
                continue;
            Vec2 at;
            if (crossAt(p1, p2, q1, q2, at))
                found.push_back({A.curve, p, B.curve, q, at});
        }
    }
}

// The curves' boxes in a uniform grid, kept as curves change: a changed
// curve's old boxes die and its new ones go in, and only pairs with a new
// box are tested again.
class CrossingFinder {
public:
    explicit CrossingFinder(const std::vector<Curve>& curves) : curves_(curves)
    {
        double sizes = 0;
        std::size_t count = 0;
        bool first = true;
        for (const Curve& c : curves)
            for (const Vec2& p : c.flat) {
                minX_ = first ? p.x : std::min(minX_, p.x);
                minY_ = first ? p.y : std::min(minY_, p.y);
                first = false;
            }
        for (const Curve& c : curves)
            for (std::size_t i = 0; i + kPiecesPerBox < c.flat.size(); i += kPiecesPerBox) {
                sizes += std::max(std::fabs(c.flat[i + kPiecesPerBox].x - c.flat[i].x),
                                  std::fabs(c.flat[i + kPiecesPerBox].y - c.flat[i].y));
                ++count;
            }
        cell_ = std::max(count ? sizes / static_cast<double>(count) * 2 : 1.0, 1e-3);
        curveBoxes_.resize(curves.size());
    }

    // Puts the changed curves' new boxes in (boxes whose pieces stayed as
    // they were stay, moved along the curve by their shift) and returns the
    // crossings of every pair with at least one new box. `kept` is per curve.
    std::vector<Crossing> update(const std::vector<std::int32_t>& changed,
                                 const std::vector<Kept>& kept)
    {
        std::vector<std::int32_t> fresh;
        for (const std::int32_t ci : changed) {
            const Curve& c = curves_[static_cast<std::size_t>(ci)];
            const Kept k = kept.empty() ? Kept{} : kept[static_cast<std::size_t>(ci)];
            const auto pieces = static_cast<std::int32_t>(c.flat.size()) - 1;
            std::vector<std::int32_t>& list = curveBoxes_[static_cast<std::size_t>(ci)];
            std::vector<std::int32_t> before, after;
            for (const std::int32_t id : list) {
                Box& box = boxes_[static_cast<std::size_t>(id)];
                if (box.last <= k.prefix) {
                    before.push_back(id);
                } else if (box.first >= k.oldPieces - k.suffix && k.suffix > 0) {
                    box.first += k.shift;
                    box.last += k.shift;
                    after.push_back(id);
                } else {
                    dead_[static_cast<std::size_t>(id)] = true;
                }
            }
            list = std::move(before);
            for (std::int32_t first = k.prefix; first < pieces - k.suffix; first += kPiecesPerBox) {
                Box box{std::numeric_limits<double>::max(),
                        std::numeric_limits<double>::max(),
                        std::numeric_limits<double>::lowest(),
                        std::numeric_limits<double>::lowest(),
                        ci,
                        first,
                        std::min(pieces, first + kPiecesPerBox)};
                for (std::int32_t i = box.first; i <= box.last; ++i) {
                    const Vec2& p = c.flat[static_cast<std::size_t>(i)];
                    box.x0 = std::min(box.x0, p.x);
                    box.y0 = std::min(box.y0, p.y);
                    box.x1 = std::max(box.x1, p.x);
                    box.y1 = std::max(box.y1, p.y);
                }
                const auto id = static_cast<std::int32_t>(boxes_.size());
                boxes_.push_back(box);
                dead_.push_back(false);
                list.push_back(id);
                fresh.push_back(id);
                forCells(box, [&](std::uint64_t key) { grid_[{key, c.level}].push_back(id); });
            }
            list.insert(list.end(), after.begin(), after.end());
        }
        std::vector<Crossing> found;
        std::vector<std::int32_t> members;
        for (const std::int32_t id : fresh) {
            const Box& A = boxes_[static_cast<std::size_t>(id)];
            testBoxes(curves_, A, A, found);
            const Curve& ca = curves_[static_cast<std::size_t>(A.curve)];
            forCells(A, [&](std::uint64_t key) {
                // Only curves of the same and the next levels can matter, and
                // around a spike hundreds of levels share a cell: the cell is
                // kept by level. The boxes come in the order they went in.
                members.clear();
                for (std::int32_t level = ca.level - 1; level <= ca.level + 1; ++level) {
                    const auto cell = grid_.find({key, level});
                    if (cell == grid_.end())
                        continue;
                    // Dead boxes leave the cell as it is visited.
                    std::erase_if(cell->second, [&](std::int32_t other) { return !alive(other); });
                    const auto middle = static_cast<std::ptrdiff_t>(members.size());
                    members.insert(members.end(), cell->second.begin(), cell->second.end());
                    std::inplace_merge(members.begin(), members.begin() + middle, members.end());
                }
                for (const std::int32_t other : members) {
                    // A pair of fresh boxes is tested from the lower id only.
                    if (other == id || (isFresh(other, fresh) && other < id))
                        continue;
                    const Box& B = boxes_[static_cast<std::size_t>(other)];
                    const Curve& cb = curves_[static_cast<std::size_t>(B.curve)];
                    if (std::abs(ca.level - cb.level) > 1)
                        continue;
                    const double ix0 = std::max(A.x0, B.x0), iy0 = std::max(A.y0, B.y0);
                    if (ix0 > std::min(A.x1, B.x1) || iy0 > std::min(A.y1, B.y1))
                        continue;
                    // Each pair once: in the cell of the lower corner of the boxes' overlap.
                    if (key != keyOf(ix0, iy0))
                        continue;
                    testBoxes(curves_, A, B, found);
                }
            });
        }
        return found;
    }

private:
    static constexpr std::int32_t kPiecesPerBox = kPiecesPerSpan;

    bool alive(std::int32_t id) const { return !dead_[static_cast<std::size_t>(id)]; }
    static bool isFresh(std::int32_t id, const std::vector<std::int32_t>& fresh)
    {
        return !fresh.empty() && id >= fresh.front();
    }
    std::int64_t cellOf(double v, double origin) const
    {
        return static_cast<std::int64_t>(std::floor((v - origin) / cell_));
    }
    std::uint64_t keyOf(double x, double y) const
    {
        return static_cast<std::uint64_t>(cellOf(x, minX_)) << 32 |
               static_cast<std::uint32_t>(cellOf(y, minY_));
    }
    template <typename F> void forCells(const Box& b, F&& f) const
    {
        for (std::int64_t gx = cellOf(b.x0, minX_); gx <= cellOf(b.x1, minX_); ++gx)
            for (std::int64_t gy = cellOf(b.y0, minY_); gy <= cellOf(b.y1, minY_); ++gy)
                f(static_cast<std::uint64_t>(gx) << 32 | static_cast<std::uint32_t>(gy));
    }

    const std::vector<Curve>& curves_;
    double minX_ = 0, minY_ = 0, cell_ = 1;
    std::vector<Box> boxes_;
    std::vector<bool> dead_;
    std::vector<std::vector<std::int32_t>> curveBoxes_; // per curve, its live boxes in order
    struct CellLevel {
        std::uint64_t cell;
        std::int32_t level;
        bool operator==(const CellLevel&) const = default;
    };
    struct CellLevelHash {
        std::size_t operator()(const CellLevel& k) const
        {
            return std::hash<std::uint64_t>()(k.cell * 0x9E3779B97F4A7C15ULL ^
                                              static_cast<std::uint32_t>(k.level));
        }
    };
    std::unordered_map<CellLevel, std::vector<std::int32_t>, CellLevelHash> grid_;
};

// How far `at` lies from the traced segments around the piece.
double offset(const Curve& c, std::int32_t piece, Vec2 at)
{
    const auto [from, to] = verticesOf(c, piece);
    double best = std::numeric_limits<double>::max();
    for (std::int32_t v = std::max(from, 1); v <= to; ++v)
        best = std::min(best, distanceToSegment(at, toVec(c.Q[static_cast<std::size_t>(v - 1)]),
                                                toVec(c.Q[static_cast<std::size_t>(v)])));
    return best;
}

// Holds the corner nearest to `at` among those around the piece that can be
// held further, looking ever wider; false when none is left.
bool holdNear(Curve& c, std::int32_t piece, Vec2 at, const SplineForm& form, int round)
{
    if (c.asPolyline)
        return false;
    const int most = form.controlPoints ? 1 : kMaxFitHold;
    const auto last = static_cast<std::int32_t>(c.Q.size()) - 1;
    auto [from, to] = verticesOf(c, piece);
    // Crossings side by side share their corner: once it is held this
    // round, the others wait to see what that did.
    std::int32_t nearest = -1;
    double nearestDistance = std::numeric_limits<double>::max();
    for (std::int32_t v = from; v <= to; ++v) {
        const tPonto& p = c.Q[static_cast<std::size_t>(v)];
        const double d = std::hypot(p.X - at.x, p.Y - at.y);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = v;
        }
    }
    if (nearest >= 0 && c.heldInRound[static_cast<std::size_t>(nearest)] == round + 1)
        return true;
    int widened = 0;
    while (true) {
        std::int32_t best = -1;
        double bestDistance = std::numeric_limits<double>::max();
        for (std::int32_t v = from; v <= to; ++v) {
            if (c.hold[static_cast<std::size_t>(v)] >= most)
                continue;
            const tPonto& p = c.Q[static_cast<std::size_t>(v)];
            const double d = std::hypot(p.X - at.x, p.Y - at.y);
            if (d < bestDistance) {
                bestDistance = d;
                best = v;
            }
        }
        if (best >= 0) {
            ++c.hold[static_cast<std::size_t>(best)];
            c.heldInRound[static_cast<std::size_t>(best)] = round + 1;
            c.held = true;
            return true;
        }
        // Corners farther along do not move the curve where it crosses.
        if ((from == 0 && to == last) || ++widened > kReach)
            return false;
        from = std::max(from - 1, 0);
        to = std::min(to + 1, last);
    }
}

// The crossings of a round are taken in one order however they were found.
void inOrder(std::vector<Crossing>& crossings)
{
    for (Crossing& x : crossings)
        if (x.a > x.b || (x.a == x.b && x.pieceA > x.pieceB)) {
            std::swap(x.a, x.b);
            std::swap(x.pieceA, x.pieceB);
        }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) {
        return std::tie(p.a, p.pieceA, p.b, p.pieceB) < std::tie(q.a, q.pieceA, q.b, q.pieceB);
    });
}

} // namespace

CrossingFreeSplinesReport MakeCrossingFreeSplines(const std::vector<const tCurveList*>& levels,
                                                  const std::vector<std::vector<bool>>& drawn,
                                                  const SplineForm& form,
                                                  std::vector<std::vector<SplineCurve>>& splines,
                                                  bool reference, Progress* progress)
{
    CrossingFreeSplinesReport report;
    std::vector<Curve> curves;
    splines.assign(levels.size(), {});
    for (std::size_t k = 0; k < levels.size(); ++k) {
        splines[k].resize(levels[k]->size());
        for (std::size_t i = 0; i < levels[k]->size(); ++i) {
            if (!drawn[k][i])
                continue;
            Curve c;
            c.level = static_cast<std::int32_t>(k);
            c.index = static_cast<std::int32_t>(i);
            c.traced = &(*levels[k])[i].Pontos;
            c.Q = LengthenedForSpline(*c.traced, form);
            c.hold.assign(c.Q.size(), 0);
            c.heldInRound.assign(c.Q.size(), 0);
            build(c, form);
            curves.push_back(std::move(c));
            // A curve of a million-point survey takes a while to flatten.
            if (progress && progress->poll()) {
                report.cancelled = true;
                return report;
            }
        }
    }

    CrossingFinder finder(curves);
    std::vector<std::int32_t> all(curves.size());
    for (std::size_t ci = 0; ci < curves.size(); ++ci)
        all[ci] = static_cast<std::int32_t>(ci);
    std::vector<Crossing> crossings = finder.update(all, {});
    report.crossingsFound = static_cast<std::int64_t>(crossings.size());
    inOrder(crossings);
    std::vector<Kept> kept(curves.size());
    for (int round = 0; !crossings.empty(); ++round) {
        if (progress && progress->poll()) {
            report.cancelled = true;
            return report;
        }
        std::vector<bool> changed(curves.size(), false);
        const bool giveUp = round >= kMaxRounds;
        const auto polyline = [&](std::int32_t ci) {
            Curve& c = curves[static_cast<std::size_t>(ci)];
            if (c.asPolyline)
                return false;
            c.asPolyline = true;
            return true;
        };
        const auto hold = [&](std::int32_t ci, std::int32_t piece, Vec2 at) {
            return holdNear(curves[static_cast<std::size_t>(ci)], piece, at, form, round);
        };
        for (const Crossing& x : crossings) {
            if (giveUp) {
                // Still crossing after all those rounds: the traced polylines, which cross nowhere.
                for (const std::int32_t ci : {x.a, x.b})
                    if (polyline(ci))
                        changed[static_cast<std::size_t>(ci)] = true;
                continue;
            }
            if (x.a == x.b) {
                // One after the other: both change the curve, and the order of
                // the operands of | is the compiler's to choose.
                const bool first = hold(x.a, x.pieceA, x.at);
                const bool second = hold(x.a, x.pieceB, x.at);
                // Held at every corner near it and still crossing itself: drawn as traced.
                if (first || second || polyline(x.a))
                    changed[static_cast<std::size_t>(x.a)] = true;
                continue;
            }
            // The curve that strays farther from its polyline is held first;
            // where neither can be held there, it is drawn as traced.
            const bool aFirst = offset(curves[static_cast<std::size_t>(x.a)], x.pieceA, x.at) >=
                                offset(curves[static_cast<std::size_t>(x.b)], x.pieceB, x.at);
            const std::int32_t first = aFirst ? x.a : x.b, second = aFirst ? x.b : x.a;
            const std::int32_t firstPiece = aFirst ? x.pieceA : x.pieceB;
            const std::int32_t secondPiece = aFirst ? x.pieceB : x.pieceA;
            if (hold(first, firstPiece, x.at))
                changed[static_cast<std::size_t>(first)] = true;
            else if (hold(second, secondPiece, x.at))
                changed[static_cast<std::size_t>(second)] = true;
            else if (polyline(first))
                changed[static_cast<std::size_t>(first)] = true;
            else if (polyline(second))
                changed[static_cast<std::size_t>(second)] = true;
        }
        std::vector<std::int32_t> rebuilt;
        for (std::size_t ci = 0; ci < curves.size(); ++ci)
            if (changed[ci]) {
                build(curves[ci], form);
                kept[ci] = keptOf(curves[ci], reference);
                rebuilt.push_back(static_cast<std::int32_t>(ci));
            }
        if (rebuilt.empty()) {
            // Only traced polylines left crossing: curves the surface itself
            // makes cross (a prepared triangulation whose triangles overlap).
            report.crossingsLeft = static_cast<std::int64_t>(crossings.size());
            break;
        }
        // A crossing between pieces that did not change is still there.
        std::vector<Crossing> still;
        for (Crossing x : crossings) {
            if (changed[static_cast<std::size_t>(x.a)])
                x.pieceA = kept[static_cast<std::size_t>(x.a)].map(x.pieceA);
            if (changed[static_cast<std::size_t>(x.b)])
                x.pieceB = kept[static_cast<std::size_t>(x.b)].map(x.pieceB);
            if (x.pieceA >= 0 && x.pieceB >= 0)
                still.push_back(x);
        }
        crossings = finder.update(rebuilt, kept);
        crossings.insert(crossings.end(), still.begin(), still.end());
        inOrder(crossings);
    }

    for (Curve& c : curves) {
        SplineCurve& out =
            splines[static_cast<std::size_t>(c.level)][static_cast<std::size_t>(c.index)];
        out.asPolyline = c.asPolyline;
        if (c.asPolyline) {
            ++report.curvesAsPolylines;
            continue;
        }
        if (c.held || c.endsTurned) {
            ++report.curvesHeld;
            report.extraPoints += static_cast<std::int64_t>(c.points.size()) -
                                  static_cast<std::int64_t>(c.designPoints);
        }
        out.points = std::move(c.points);
    }
    return report;
}

} // namespace dtm
