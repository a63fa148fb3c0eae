#include "contour/spline_crossings.h"

#include "base/number_forms.h"
#include "base/progress.h"
#include "contour/spline_curve.h"
#include "tin/predicates.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace dtm {
namespace {

constexpr int kMaxRounds = 200; // rounds of holding before curves give up their spline
constexpr int kReach = 2;       // corners beyond those that shape a crossing piece that may be held
constexpr int kMaxFitHold = 10; // fit points pressed toward one corner at most 2^-11 of its segment
// Drawing units. A piece of curve is cut until it lies this close to its chord:
constexpr double kFlat = 1e-6;
// curves keep this far apart, so that any evaluation within kFlat of them
// sees no crossing where none was found here;
constexpr double kApart = 5e-6;
// within this of a point two curves both pass through (knot points this
// close to one another), they touch there and nothing counts.
constexpr double kTouchZone = 1e-4;
constexpr double kSamePoint = 1e-6;
constexpr int kMaxDepth = 52; // halvings of a knot interval: past the doubles' precision

// The library's hash of a long double goes through a byte hash; its 64-bit
// significand and its exponent are enough.
struct ValueHash {
    std::size_t operator()(long double v) const
    {
        static_assert(sizeof(long double) >= 10);
        std::uint64_t significand = 0;
        std::uint16_t exponent = 0;
        std::memcpy(&significand, &v, sizeof significand);
        std::memcpy(&exponent, reinterpret_cast<const char*>(&v) + 8, sizeof exponent);
        return static_cast<std::size_t>((significand ^ exponent) * 0x9E3779B97F4A7C15ULL >> 17);
    }
};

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
    std::vector<CubicPiece> spans;  // knot intervals, or the polyline's segments
    std::vector<CubicPiece> tested; // each as it was last tested: what stays the same
    // Coordinates as a reader gets them, by the value computed: a curve is
    // rebuilt round after round with mostly the same points.
    std::unordered_map<long double, long double, ValueHash> written;
    // Per knot interval of the spline (per piece of a polyline): the
    // vertices of Q whose corners shape it.
    std::vector<std::pair<std::int32_t, std::int32_t>> spanVertices;
    bool builtAsPolyline = false; // `spans` are the traced segments (asPolyline may be newer)
};

struct Box {
    double x0, y0, x1, y1;
    std::int32_t curve;
    std::int32_t first, last; // spans first .. last - 1 of the curve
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
    c.spans.clear();
    c.spanVertices.clear();
    c.builtAsPolyline = c.asPolyline;
    if (c.asPolyline) {
        c.points.clear();
        const auto& t = *c.traced;
        // A segment as a cubic piece that is its own chord.
        for (std::size_t i = 1; i < t.size(); ++i) {
            const Vec2 a = toVec(t[i - 1]), b = toVec(t[i]);
            c.spans.push_back({{a, a, b, b}});
            c.spanVertices.emplace_back(static_cast<std::int32_t>(i - 1),
                                        static_cast<std::int32_t>(i));
        }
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
    BezierPieces(curve, c.spans);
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

// The vertices of Q whose corners shape knot interval (or segment) `span`.
std::pair<std::int32_t, std::int32_t> verticesOf(const Curve& c, std::int32_t span)
{
    return c.spanVertices[static_cast<std::size_t>(span)];
}

// What a rebuild left as it was: the first `prefix` and the last `suffix`
// knot intervals; those after the prefix moved by `shift`.
struct Kept {
    std::int32_t prefix = 0, suffix = 0, shift = 0, oldSpans = 0;

    // The interval's index after the rebuild, or -1 where it changed.
    std::int32_t map(std::int32_t span) const
    {
        if (span < prefix)
            return span;
        if (span >= oldSpans - suffix)
            return span + shift;
        return -1;
    }
};

// A fit point changes the whole curve it is in, by less and less away from
// it, and the solution's rounding moves every interval a little: an interval
// within this of the form it was tested in keeps what was found of it (and
// that form stays its reference). Far below what curves keep apart beyond
// their flattening (kApart - 2 kFlat).
constexpr double kStill = 1e-7;

bool samePiece(const CubicPiece& a, const CubicPiece& b)
{
    for (int i = 0; i < 4; ++i)
        if (std::fabs(a.p[i].x - b.p[i].x) > kStill || std::fabs(a.p[i].y - b.p[i].y) > kStill)
            return false;
    return true;
}

Kept keptOf(Curve& c, bool reference)
{
    Kept k;
    k.oldSpans = static_cast<std::int32_t>(c.tested.size());
    const auto newSpans = static_cast<std::int32_t>(c.spans.size());
    k.shift = newSpans - k.oldSpans;
    // A curve turned into its polyline has pieces of another kind.
    if (!reference && !c.asPolyline) {
        const auto same = [&](std::int32_t oldAt, std::int32_t newAt) {
            return samePiece(c.tested[static_cast<std::size_t>(oldAt)],
                             c.spans[static_cast<std::size_t>(newAt)]);
        };
        const std::int32_t most = std::min(k.oldSpans, newSpans);
        while (k.prefix < most && same(k.prefix, k.prefix))
            ++k.prefix;
        while (k.prefix + k.suffix < most &&
               same(k.oldSpans - k.suffix - 1, newSpans - k.suffix - 1))
            ++k.suffix;
    }
    return k;
}

// The kept intervals' reference stays the form they were tested in.
void keepTested(Curve& c, const Kept& k)
{
    std::vector<CubicPiece> tested(c.spans);
    std::copy_n(c.tested.begin(), k.prefix, tested.begin());
    std::copy_n(c.tested.end() - k.suffix, k.suffix, tested.end() - k.suffix);
    c.tested = std::move(tested);
}

struct Extent {
    double x0, y0, x1, y1;
};

Extent extentOf(const CubicPiece& b)
{
    Extent e{b.p[0].x, b.p[0].y, b.p[0].x, b.p[0].y};
    for (int i = 1; i < 4; ++i) {
        e.x0 = std::min(e.x0, b.p[i].x);
        e.y0 = std::min(e.y0, b.p[i].y);
        e.x1 = std::max(e.x1, b.p[i].x);
        e.y1 = std::max(e.y1, b.p[i].y);
    }
    return e;
}

bool apart(const Extent& a, const Extent& b, double margin)
{
    return a.x0 > b.x1 + margin || b.x0 > a.x1 + margin || a.y0 > b.y1 + margin ||
           b.y0 > a.y1 + margin;
}

// Whether the piece lies within `d` of its chord: the curve lies in the hull
// of its four points, and the chord's neighbourhood is convex.
bool nearItsChord(const CubicPiece& b, double d)
{
    const Vec2 a = b.p[0], c = b.p[3];
    const double dx = c.x - a.x, dy = c.y - a.y, len2 = dx * dx + dy * dy;
    for (int i = 1; i <= 2; ++i) {
        const Vec2 p = b.p[i];
        double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
        if (ex * ex + ey * ey > d * d)
            return false;
    }
    return true;
}

// Whether pieces that follow one another run steadily one way: every step
// of their control points has a positive component along one direction, so
// the curve's projection on it only grows and it cannot meet itself.
bool runsOneWay(std::initializer_list<const CubicPiece*> pieces)
{
    Vec2 first{}, last{};
    bool any = false;
    for (const CubicPiece* b : pieces)
        for (int i = 0; i < 3; ++i) {
            const Vec2 v{b->p[i + 1].x - b->p[i].x, b->p[i + 1].y - b->p[i].y};
            if (v.x == 0 && v.y == 0)
                continue;
            if (!any)
                first = v;
            last = v;
            any = true;
        }
    if (!any)
        return true; // a point
    const auto unit = [](Vec2 v) {
        const double n = std::hypot(v.x, v.y);
        return Vec2{v.x / n, v.y / n};
    };
    const Vec2 u = unit(first), w = unit(last);
    const Vec2 start = (*pieces.begin())->p[0], end = (*(pieces.end() - 1))->p[3];
    for (const Vec2 d : {Vec2{u.x + w.x, u.y + w.y}, Vec2{end.x - start.x, end.y - start.y}}) {
        bool along = true;
        for (const CubicPiece* b : pieces)
            for (int i = 0; i < 3 && along; ++i) {
                const double vx = b->p[i + 1].x - b->p[i].x, vy = b->p[i + 1].y - b->p[i].y;
                if ((vx != 0 || vy != 0) && vx * d.x + vy * d.y <= 0)
                    along = false;
            }
        if (along)
            return true;
    }
    return false;
}

void halve(const CubicPiece& b, CubicPiece& left, CubicPiece& right)
{
    const auto mid = [](Vec2 u, Vec2 v) { return Vec2{(u.x + v.x) / 2, (u.y + v.y) / 2}; };
    const Vec2 a = mid(b.p[0], b.p[1]), m = mid(b.p[1], b.p[2]), c = mid(b.p[2], b.p[3]);
    const Vec2 d = mid(a, m), e = mid(m, c), f = mid(d, e);
    left = {{b.p[0], a, d, f}};
    right = {{f, e, c, b.p[3]}};
}

int orientation(Vec2 a, Vec2 b, Vec2 c)
{
    const double v = orient2d(a.x, a.y, b.x, b.y, c.x, c.y);
    return (v > 0) - (v < 0);
}

// Where chords p1-p2 and q1-q2 cross inside both.
bool crossAt(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2, Vec2& at)
{
    if (orientation(p1, p2, q1) * orientation(p1, p2, q2) >= 0 ||
        orientation(q1, q2, p1) * orientation(q1, q2, p2) >= 0)
        return false;
    const double rx = p2.x - p1.x, ry = p2.y - p1.y;
    const double sx = q2.x - q1.x, sy = q2.y - q1.y;
    const double denominator = rx * sy - ry * sx;
    const double t =
        denominator != 0 ? ((q1.x - p1.x) * sy - (q1.y - p1.y) * sx) / denominator : 0.5;
    at = {p1.x + t * rx, p1.y + t * ry};
    return true;
}

// The nearest two points of chords that do not cross: one of them is an end.
double nearest(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2, Vec2& at)
{
    double best = std::numeric_limits<double>::max();
    const auto tryEnd = [&](Vec2 e, Vec2 a, Vec2 b) {
        const double d = distanceToSegment(e, a, b);
        if (d < best) {
            best = d;
            at = e;
        }
    };
    tryEnd(p1, q1, q2);
    tryEnd(p2, q1, q2);
    tryEnd(q1, p1, p2);
    tryEnd(q2, p1, p2);
    return best;
}

bool within(Vec2 a, Vec2 b, double d)
{
    return std::hypot(a.x - b.x, a.y - b.y) <= d;
}

// The knot points of `c` within the touch zone's reach of `at`, walking both
// ways from knot interval `span` while the intervals stay that near; each
// with its place (twice the interval, plus one for its end).
void knotsNear(const Curve& c, std::int32_t span, Vec2 at,
               std::vector<std::pair<std::int32_t, Vec2>>& out)
{
    const Extent spot{at.x, at.y, at.x, at.y};
    const auto count = static_cast<std::int32_t>(c.spans.size());
    const auto take = [&](std::int32_t s) {
        const CubicPiece& b = c.spans[static_cast<std::size_t>(s)];
        if (apart(extentOf(b), spot, kTouchZone))
            return false;
        if (within(b.p[0], at, kTouchZone))
            out.emplace_back(2 * s, b.p[0]);
        if (within(b.p[3], at, kTouchZone))
            out.emplace_back(2 * s + 1, b.p[3]);
        return true;
    };
    for (std::int32_t s = span; s >= 0 && take(s); --s) {
    }
    for (std::int32_t s = span + 1; s < count && take(s); ++s) {
    }
}

// Whether `at` lies within the touch zone of a point both curves pass
// through: a knot point of each, the two as one (a saddle, a shared end, the
// joint of two intervals of one curve).
bool inTouchZone(const Curve& a, std::int32_t spanA, const Curve& b, std::int32_t spanB, Vec2 at)
{
    std::vector<std::pair<std::int32_t, Vec2>> ka, kb;
    knotsNear(a, spanA, at, ka);
    if (ka.empty())
        return false;
    knotsNear(b, spanB, at, kb);
    for (const auto& [i, p] : ka)
        for (const auto& [j, q] : kb)
            if ((&a != &b || i != j) && within(p, q, kSamePoint))
                return true;
    return false;
}

// Two knot intervals (or segments) and what counts as their meeting.
struct PiecePair {
    const Curve& a;
    std::int32_t spanA;
    const Curve& b;
    std::int32_t spanB;
    bool keepApart; // a spline is involved: chords must keep kApart too
    Vec2 at{};
    // Pieces lying along one another for long could be cut without end:
    // past this many cuts the pair counts as meeting, and the curves are held.
    int cuts = 0;
    static constexpr int kMostCuts = 20000;

    bool tooManyCuts(const CubicPiece& p)
    {
        if (++cuts <= kMostCuts)
            return false;
        at = p.p[0];
        return true;
    }

    bool chordsMeet(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2)
    {
        // Chords from one point: the joint of two intervals, a point both
        // curves pass through, or (by chance) where they cross.
        const auto same = [](Vec2 u, Vec2 v) { return u.x == v.x && u.y == v.y; };
        for (const Vec2 shared : {p1, p2})
            if (same(shared, q1) || same(shared, q2)) {
                if (inTouchZone(a, spanA, b, spanB, shared))
                    return false;
                at = shared;
                return true;
            }
        Vec2 where;
        if (crossAt(p1, p2, q1, q2, where) ||
            (keepApart && nearest(p1, p2, q1, q2, where) < kApart)) {
            if (inTouchZone(a, spanA, b, spanB, where))
                return false;
            at = where;
            return true;
        }
        return false;
    }

    // `joined`: q follows p along one curve, from p's end.
    bool meet(const CubicPiece& p, const CubicPiece& q, int depth, bool joined)
    {
        const Extent ep = extentOf(p), eq = extentOf(q);
        if (apart(ep, eq, keepApart ? kApart : 0))
            return false;
        if (joined && runsOneWay({&p, &q}))
            return false;
        const bool pFlat = depth >= kMaxDepth || nearItsChord(p, kFlat);
        const bool qFlat = depth >= kMaxDepth || nearItsChord(q, kFlat);
        if (pFlat && qFlat)
            return chordsMeet(p.p[0], p.p[3], q.p[0], q.p[3]);
        if (tooManyCuts(p))
            return true;
        CubicPiece left, right;
        if (!pFlat && (qFlat || std::max(ep.x1 - ep.x0, ep.y1 - ep.y0) >=
                                    std::max(eq.x1 - eq.x0, eq.y1 - eq.y0))) {
            halve(p, left, right);
            return meet(left, q, depth + 1, false) || meet(right, q, depth + 1, joined);
        }
        halve(q, left, right);
        return meet(p, left, depth + 1, joined) || meet(p, right, depth + 1, false);
    }

    // A knot interval against itself: a cubic can loop.
    bool meetsItself(const CubicPiece& p, int depth)
    {
        if (depth >= kMaxDepth || runsOneWay({&p}))
            return false;
        if (tooManyCuts(p))
            return true;
        CubicPiece left, right;
        halve(p, left, right);
        return meetsItself(left, depth + 1) || meetsItself(right, depth + 1) ||
               meet(left, right, depth + 1, true);
    }
};

// Tests the intervals of one box against another's.
void testBoxes(const std::vector<Curve>& curves, const Box& A, const Box& B,
               std::vector<Crossing>& found)
{
    const Curve& ca = curves[static_cast<std::size_t>(A.curve)];
    const Curve& cb = curves[static_cast<std::size_t>(B.curve)];
    const bool same = &A == &B;
    const bool keepApart = !(ca.builtAsPolyline && cb.builtAsPolyline);
    for (std::int32_t p = A.first; p < A.last; ++p) {
        const CubicPiece& P = ca.spans[static_cast<std::size_t>(p)];
        const Extent ep = extentOf(P);
        if (apart(ep, Extent{B.x0, B.y0, B.x1, B.y1}, kApart / 2))
            continue;
        for (std::int32_t q = same ? p : B.first; q < B.last; ++q) {
            const CubicPiece& R = cb.spans[static_cast<std::size_t>(q)];
            PiecePair pair{ca, p, cb, q, keepApart};
            if (same && q == p) {
                if (!ca.builtAsPolyline && pair.meetsItself(P, 0))
                    found.push_back({A.curve, p, B.curve, q, pair.at});
                continue;
            }
            if (pair.meet(P, R, 0, &ca == &cb && q == p + 1))
                found.push_back({A.curve, p, B.curve, q, pair.at});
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
            for (std::size_t i = 0; i < c.spans.size(); i += piecesPerBox(c)) {
                const Extent e = extentOf(c.spans[i]);
                minX_ = first ? e.x0 : std::min(minX_, e.x0);
                minY_ = first ? e.y0 : std::min(minY_, e.y0);
                first = false;
                sizes += std::max(e.x1 - e.x0, e.y1 - e.y0) * static_cast<double>(piecesPerBox(c));
                ++count;
            }
        minX_ -= kApart;
        minY_ -= kApart;
        cell_ = std::max(count ? sizes / static_cast<double>(count) * 2 : 1.0, 1e-3);
        curveBoxes_.resize(curves.size());
    }

    // What is kept of a curve, shrunk to its boxes: a box is kept whole or not at all.
    Kept inWholeBoxes(std::int32_t ci, Kept k) const
    {
        std::int32_t prefix = 0, suffixStart = k.oldSpans;
        for (const std::int32_t id : curveBoxes_[static_cast<std::size_t>(ci)]) {
            const Box& box = boxes_[static_cast<std::size_t>(id)];
            if (box.last <= k.prefix)
                prefix = std::max(prefix, box.last);
            else if (box.first >= k.oldSpans - k.suffix)
                suffixStart = std::min(suffixStart, box.first);
        }
        k.prefix = prefix;
        k.suffix = std::min(k.oldSpans - suffixStart, k.suffix);
        return k;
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
            const auto pieces = static_cast<std::int32_t>(c.spans.size());
            std::vector<std::int32_t>& list = curveBoxes_[static_cast<std::size_t>(ci)];
            std::vector<std::int32_t> before, after;
            for (const std::int32_t id : list) {
                Box& box = boxes_[static_cast<std::size_t>(id)];
                if (box.last <= k.prefix) {
                    before.push_back(id);
                } else if (box.first >= k.oldSpans - k.suffix && k.suffix > 0) {
                    box.first += k.shift;
                    box.last += k.shift;
                    after.push_back(id);
                } else {
                    dead_[static_cast<std::size_t>(id)] = true;
                }
            }
            list = std::move(before);
            const std::int32_t per = piecesPerBox(c);
            for (std::int32_t first = k.prefix; first < pieces - k.suffix; first += per) {
                Box box{std::numeric_limits<double>::max(),
                        std::numeric_limits<double>::max(),
                        std::numeric_limits<double>::lowest(),
                        std::numeric_limits<double>::lowest(),
                        ci,
                        first,
                        std::min(pieces - k.suffix, first + per)};
                // Half the distance curves keep on each side: boxes of
                // pieces nearer than that overlap.
                for (std::int32_t i = box.first; i < box.last; ++i) {
                    const Extent e = extentOf(c.spans[static_cast<std::size_t>(i)]);
                    box.x0 = std::min(box.x0, e.x0 - kApart / 2);
                    box.y0 = std::min(box.y0, e.y0 - kApart / 2);
                    box.x1 = std::max(box.x1, e.x1 + kApart / 2);
                    box.y1 = std::max(box.y1, e.y1 + kApart / 2);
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
    // A knot interval a box; a polyline's segments in runs (they are never
    // rebuilt piece by piece).
    static std::int32_t piecesPerBox(const Curve& c) { return c.builtAsPolyline ? 16 : 8; }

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
            c.tested = c.spans;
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
                kept[ci] = finder.inWholeBoxes(static_cast<std::int32_t>(ci),
                                               keptOf(curves[ci], reference));
                keepTested(curves[ci], kept[ci]);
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
