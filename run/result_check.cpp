#include "run/result_check.h"

#include "base/number_forms.h"
#include "base/two_cores.h"
#include "contour/limit_areas.h"
#include "contour/spline_curve.h"
#include "dxf/contour_writers.h"
#include "run/program.h"
#include "tin/predicates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace dtm {
namespace {

constexpr long double kOnEdge = 0.001L; // metres: a corner this near a polygon edge lies on it
constexpr long double kLevelTolerance = 1e-4L;  // metres between a curve point and its level
constexpr long double kBorderTolerance = 1e-5L; // metres between a curve's end and the border
constexpr double kClosed = 0.001;               // metres between the ends of a closed curve
constexpr double kSameCorner =
    1e-6; // metres: a curve end this near a corner is at it (absolute rounding)
constexpr double kSamePoint = 1e-4;     // metres: a break-line end this near a surface corner is it
constexpr long double kOutside = 1e-6L; // metres a curve point may lie beyond a triangle
constexpr long double kPi = 3.141592653589793238462643383279502884L;
// A spline is judged by its true curve: each span is halved until every piece
// lies within kFlat of its chord, and the chords are tested. Where two curves
// pass through one point (a knot point of each, the two within kSameKnot),
// they only touch within kTouchZone of it: at a saddle, a shared end, the
// closing point of a closed curve, the joint of two spans.
constexpr double kFlat = 1e-6;      // metres between a piece and its chord
constexpr double kSameKnot = 1e-6;  // metres between knot points that are one point
constexpr double kTouchZone = 1e-4; // metres round that point
// Metres by which a line must keep two pieces' control points apart before
// they count as apart: more than the rounding of the sides taken.
constexpr double kApart = 1e-8;
// Halvings after which a piece counts as flat whatever its rounding says.
constexpr int kDeepest = 48;

int sign(double v)
{
    return (v > 0) - (v < 0);
}

std::string place(const Program& program, long double x, long double y)
{
    return General(x + program.store.OriginX) + " " + General(y + program.store.OriginY);
}

// Calls part(begin, middle, 0) and part(middle, end, 1), the first on a
// second core when the range is worth one. The parts share only what they
// read; each writes its own results, indexed by its half.
template <class F> void inTwoHalves(std::int64_t begin, std::int64_t end, F part)
{
    constexpr std::int64_t kWorthASecondCore = 65536;
    const std::int64_t middle = begin + (end - begin) / 2;
    if (end - begin < kWorthASecondCore) {
        part(begin, middle, 0);
        part(middle, end, 1);
        return;
    }
    onTwoCores([&] { part(begin, middle, 0); }, [&] { part(middle, end, 1); });
}

// The directed edges of the surface's triangles, grouped by their first point.
class EdgeIndex {
public:
    struct Entry {
        std::int32_t to;    // the edge runs from the group's point to this one
        std::int32_t third; // the triangle's third corner
    };

    // Each half of the triangles counts and places its own entries, the first
    // half's before the second's at every point, as one pass would.
    EdgeIndex(const std::vector<CheckedTriangle>& triangles, std::int32_t pointSlots)
        : start_(static_cast<std::size_t>(pointSlots) + 1, 0)
    {
        const auto slots = static_cast<std::size_t>(pointSlots);
        std::vector<std::int32_t> fill[2];
        const auto halves = [&](auto pass) {
            inTwoHalves(0, static_cast<std::int64_t>(triangles.size()),
                        [&](std::int64_t from, std::int64_t to, int half) {
                            for (auto i = static_cast<std::size_t>(from);
                                 i < static_cast<std::size_t>(to); ++i)
                                pass(triangles[i], fill[half]);
                        });
        };
        fill[0].assign(slots, 0);
        fill[1].assign(slots, 0);
        halves([](const CheckedTriangle& t, std::vector<std::int32_t>& count) {
            ++count[t.a];
            ++count[t.b];
            ++count[t.c];
        });
        for (std::size_t p = 0; p < slots; ++p) {
            const std::int32_t first = fill[0][p], second = fill[1][p];
            fill[0][p] = start_[p];
            fill[1][p] = start_[p] + first;
            start_[p + 1] = start_[p] + first + second;
        }
        // Left uninitialised: the pages are first touched by the two halves that fill them.
        entries_.reset(new Entry[static_cast<std::size_t>(start_.back())]);
        halves([&](const CheckedTriangle& t, std::vector<std::int32_t>& at) {
            entries_[at[t.a]++] = {t.b, t.c};
            entries_[at[t.b]++] = {t.c, t.a};
            entries_[at[t.c]++] = {t.a, t.b};
        });
    }

    std::int64_t begin(std::int32_t p) const { return start_[p]; }
    std::int64_t end(std::int32_t p) const { return start_[p + 1]; }
    const Entry& entry(std::int64_t i) const { return entries_[i]; }
    std::int64_t size() const { return start_.back(); }

    // The entry of the edge from -> to, or -1.
    std::int64_t find(std::int32_t from, std::int32_t to) const
    {
        for (std::int64_t i = start_[from]; i < start_[from + 1]; ++i)
            if (entries_[i].to == to)
                return i;
        return -1;
    }
    // No triangle has the edge to -> from: one of `from`'s triangles would end with it.
    bool border(std::int32_t from, std::int32_t to) const
    {
        for (std::int64_t i = start_[from]; i < start_[from + 1]; ++i)
            if (entries_[i].third == to)
                return false;
        return true;
    }

private:
    std::vector<std::int32_t> start_; // three entries a triangle: within 32 bits
    std::unique_ptr<Entry[]> entries_;
};

// A uniform grid of items by their bounding boxes.
class Grid {
public:
    struct Box {
        double minX, minY, maxX, maxY;
    };

    explicit Grid(const std::vector<Box>& boxes)
    {
        if (boxes.empty())
            return;
        minX_ = minY_ = std::numeric_limits<double>::max();
        double maxX = -minX_, maxY = -minY_;
        for (const Box& b : boxes) {
            minX_ = std::min(minX_, b.minX);
            minY_ = std::min(minY_, b.minY);
            maxX = std::max(maxX, b.maxX);
            maxY = std::max(maxY, b.maxY);
        }
        const double width = std::max(maxX - minX_, 1e-9), height = std::max(maxY - minY_, 1e-9);
        // About two items a cell where they spread evenly.
        const double cells = std::max(1.0, static_cast<double>(boxes.size()) / 2);
        cell_ = std::max(std::sqrt(width * height / cells), std::max(width, height) / 4096);
        columns_ = static_cast<std::int32_t>(width / cell_) + 1;
        rows_ = static_cast<std::int32_t>(height / cell_) + 1;
        start_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
        for (const Box& b : boxes)
            forCells(b, [&](std::size_t c) { ++start_[c + 1]; });
        for (std::size_t i = 1; i < start_.size(); ++i)
            start_[i] += start_[i - 1];
        items_.resize(start_.back());
        std::vector<std::int64_t> fill(start_.begin(), start_.end() - 1);
        for (std::size_t k = 0; k < boxes.size(); ++k)
            forCells(boxes[k],
                     [&](std::size_t c) { items_[fill[c]++] = static_cast<std::int32_t>(k); });
    }

    template <class F> void forCells(const Box& b, F f) const
    {
        if (start_.empty())
            return;
        const std::int32_t c0 = column(b.minX), c1 = column(b.maxX);
        const std::int32_t r0 = row(b.minY), r1 = row(b.maxY);
        for (std::int32_t r = r0; r <= r1; ++r)
            for (std::int32_t c = c0; c <= c1; ++c)
                f(static_cast<std::size_t>(r) * columns_ + c);
    }
    // The items whose boxes may hold (x, y).
    template <class F> void forItemsAt(double x, double y, F f) const
    {
        if (start_.empty())
            return;
        const std::size_t c = static_cast<std::size_t>(row(y)) * columns_ + column(x);
        for (std::int64_t i = start_[c]; i < start_[c + 1]; ++i)
            f(items_[i]);
    }
    std::size_t cellCount() const { return start_.empty() ? 0 : start_.size() - 1; }
    template <class F> void forItemsIn(std::size_t c, F f) const
    {
        for (std::int64_t i = start_[c]; i < start_[c + 1]; ++i)
            f(items_[i]);
    }
    std::size_t cellOf(double x, double y) const
    {
        return static_cast<std::size_t>(row(y)) * columns_ + column(x);
    }

private:
    // Clamped before the conversion: a box far outside the grid is no
    // number of cells an int holds.
    std::int32_t column(double x) const
    {
        return static_cast<std::int32_t>(std::clamp((x - minX_) / cell_, 0.0, columns_ - 1.0));
    }
    std::int32_t row(double y) const
    {
        return static_cast<std::int32_t>(std::clamp((y - minY_) / cell_, 0.0, rows_ - 1.0));
    }

    double minX_ = 0, minY_ = 0, cell_ = 1;
    std::int32_t columns_ = 1, rows_ = 1;
    std::vector<std::int64_t> start_;
    std::vector<std::int32_t> items_;
};

struct Point {
    double x, y;
};

// Whether segments p-q and r-s cross each other's insides.
bool crossProperly(Point p, Point q, Point r, Point s)
{
    return sign(orient2d(p.x, p.y, q.x, q.y, r.x, r.y)) *
                   sign(orient2d(p.x, p.y, q.x, q.y, s.x, s.y)) <
               0 &&
           sign(orient2d(r.x, r.y, s.x, s.y, p.x, p.y)) *
                   sign(orient2d(r.x, r.y, s.x, s.y, q.x, q.y)) <
               0;
}

// Whether segments p-q and r-s cross, or one's end lies inside the other:
// more than touching at shared ends.
bool segmentsMeet(Point p, Point q, Point r, Point s)
{
    if (crossProperly(p, q, r, s))
        return true;
    const int a = sign(orient2d(p.x, p.y, q.x, q.y, r.x, r.y));
    const int b = sign(orient2d(p.x, p.y, q.x, q.y, s.x, s.y));
    const int c = sign(orient2d(r.x, r.y, s.x, s.y, p.x, p.y));
    const int d = sign(orient2d(r.x, r.y, s.x, s.y, q.x, q.y));
    // An end strictly inside the other segment.
    const auto inside = [](Point u, Point v, Point w) {
        return std::min(u.x, v.x) <= w.x && w.x <= std::max(u.x, v.x) &&
               std::min(u.y, v.y) <= w.y && w.y <= std::max(u.y, v.y) &&
               !(w.x == u.x && w.y == u.y) && !(w.x == v.x && w.y == v.y);
    };
    return (a == 0 && inside(p, q, r)) || (b == 0 && inside(p, q, s)) ||
           (c == 0 && inside(r, s, p)) || (d == 0 && inside(r, s, q));
}

// The Bézier control points of a spline's spans (knot intervals of non-zero
// length), four a span, each from the curve's knots and control points by
// blossoming: the polar form at (a, a, a), (a, a, b), (a, b, b) and (b, b, b)
// for the span from a to b. Consecutive spans share their joint exactly.
std::vector<Vec2> bezierSpans(const CubicBSpline& spline)
{
    const std::vector<double>& t = spline.knots;
    const std::vector<Vec2>& control = spline.control;
    std::vector<Vec2> out;
    for (std::size_t k = 3; k < control.size(); ++k) {
        if (!(t[k + 1] > t[k]))
            continue;
        // de Boor's recursion with its own parameter at each step.
        const auto blossom = [&](double u1, double u2, double u3) {
            const double u[3] = {u1, u2, u3};
            Vec2 d[4] = {control[k - 3], control[k - 2], control[k - 1], control[k]};
            for (std::size_t r = 1; r <= 3; ++r)
                for (std::size_t j = 3; j >= r; --j) {
                    const double from = t[k - 3 + j], to = t[k + 1 + j - r];
                    const double alpha = (u[r - 1] - from) / (to - from);
                    d[j] = {(1 - alpha) * d[j - 1].x + alpha * d[j].x,
                            (1 - alpha) * d[j - 1].y + alpha * d[j].y};
                }
            return d[3];
        };
        const double a = t[k], b = t[k + 1];
        out.push_back(out.empty() ? blossom(a, a, a) : out.back());
        out.push_back(blossom(a, a, b));
        out.push_back(blossom(a, b, b));
        out.push_back(blossom(b, b, b));
    }
    return out;
}

// A piece of a spline span in Bézier form, or a polyline segment as one (its
// ends doubled, so that its control points' hull is the segment).
struct Piece {
    Point p[4];
    Point low, high; // the control points' box
    int depth;       // halvings from the span
    bool flat;       // within kFlat of its chord
};

double distanceToChord(Point a, Point b, Point v)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((v.x - a.x) * dx + (v.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
    return std::hypot(v.x - (a.x + t * dx), v.y - (a.y + t * dy));
}

Piece pieceOf(Point p0, Point p1, Point p2, Point p3, int depth)
{
    Piece piece{{p0, p1, p2, p3}, p0, p0, depth, true};
    for (const Point& v : piece.p) {
        piece.low = {std::min(piece.low.x, v.x), std::min(piece.low.y, v.y)};
        piece.high = {std::max(piece.high.x, v.x), std::max(piece.high.y, v.y)};
    }
    // The piece lies in its control points' hull, so within kFlat of the
    // chord wherever they are.
    piece.flat = depth >= kDeepest ||
                 (distanceToChord(p0, p3, p1) <= kFlat && distanceToChord(p0, p3, p2) <= kFlat);
    return piece;
}

// The two halves of a piece (de Casteljau at the middle parameter).
std::pair<Piece, Piece> halves(const Piece& piece)
{
    const auto mid = [](Point u, Point v) { return Point{(u.x + v.x) / 2, (u.y + v.y) / 2}; };
    const Point* p = piece.p;
    const Point a = mid(p[0], p[1]), b = mid(p[1], p[2]), c = mid(p[2], p[3]);
    const Point d = mid(a, b), e = mid(b, c), m = mid(d, e);
    return {pieceOf(p[0], a, d, m, piece.depth + 1), pieceOf(m, e, c, p[3], piece.depth + 1)};
}

// Whether the line of a's chord keeps b's control points off the band that
// holds a's: then the hulls, and so the pieces, are apart.
bool apartAcross(const Piece& a, const Piece& b)
{
    const Point o = a.p[0];
    const double dx = a.p[3].x - o.x, dy = a.p[3].y - o.y, length = std::hypot(dx, dy);
    if (!(length > 0))
        return false;
    const auto side = [&](Point v) { return (dx * (v.y - o.y) - dy * (v.x - o.x)) / length; };
    const double a1 = side(a.p[1]), a2 = side(a.p[2]);
    const double lowA = std::min({0.0, a1, a2}), highA = std::max({0.0, a1, a2});
    double lowB = side(b.p[0]), highB = lowB;
    for (int i = 1; i < 4; ++i) {
        const double s = side(b.p[i]);
        lowB = std::min(lowB, s);
        highB = std::max(highB, s);
    }
    return lowB > highA + kApart || highB < lowA - kApart;
}

// Whether pieces that share an end meet there only: a line through it keeps
// every other control point of a strictly on one side and of b on the other,
// so the hulls, and every chord in them, meet at that point alone. Spans of a
// curve meet so at their joints, and pieces where they are halved.
bool meetOnlyAtEnd(const Piece& a, const Piece& b)
{
    const auto same = [](Point u, Point v) { return u.x == v.x && u.y == v.y; };
    for (const int ea : {0, 3})
        for (const int eb : {0, 3}) {
            const Point end = a.p[ea];
            if (!same(end, b.p[eb]))
                continue;
            // The direction into each piece from the shared end: towards its
            // first control point elsewhere.
            const auto into = [&](const Piece& piece, int e) -> std::optional<Point> {
                for (int k = 1; k < 4; ++k) {
                    const Point v = piece.p[e == 0 ? k : 3 - k];
                    if (!same(v, end)) {
                        const double dx = v.x - end.x, dy = v.y - end.y, n = std::hypot(dx, dy);
                        return Point{dx / n, dy / n};
                    }
                }
                return std::nullopt;
            };
            const std::optional<Point> ua = into(a, ea), ub = into(b, eb);
            if (!ua || !ub)
                return false;
            const Point normal{ub->x - ua->x, ub->y - ua->y};
            const auto side = [&](const Piece& piece, double sign) {
                for (const Point& v : piece.p) {
                    if (same(v, end))
                        continue;
                    const double dx = v.x - end.x, dy = v.y - end.y;
                    if (!(sign * (dx * normal.x + dy * normal.y) > 1e-12 * std::hypot(dx, dy)))
                        return false;
                }
                return true;
            };
            return side(a, -1) && side(b, 1);
        }
    return false;
}

// A span whose control points run one way in x or in y runs so itself, and
// no two of its chords can cross.
bool monotone(const Piece& piece)
{
    const auto oneWay = [&](double Point::*c) {
        const double a = piece.p[0].*c, b = piece.p[1].*c, d = piece.p[2].*c, e = piece.p[3].*c;
        return (a <= b && b <= d && d <= e) || (a >= b && b >= d && d >= e);
    };
    return oneWay(&Point::x) || oneWay(&Point::y);
}

// Calls crossing(at) where the chords of two pieces, each halved until flat,
// cross properly; pieces whose boxes, or whose bands along either chord, keep
// them apart are not halved further. `stack` is the caller's room.
template <class F>
void piecesCross(const Piece& first, const Piece& second,
                 std::vector<std::pair<Piece, Piece>>& stack, F crossing)
{
    stack.clear();
    stack.push_back({first, second});
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        if (a.high.x < b.low.x || b.high.x < a.low.x || a.high.y < b.low.y || b.high.y < a.low.y)
            continue;
        if (apartAcross(a, b) || apartAcross(b, a) || meetOnlyAtEnd(a, b))
            continue;
        if (a.flat && b.flat) {
            if (!crossProperly(a.p[0], a.p[3], b.p[0], b.p[3]))
                continue;
            const Point p = a.p[0], q = a.p[3], r = b.p[0], s = b.p[3];
            const double rx = q.x - p.x, ry = q.y - p.y, sx = s.x - r.x, sy = s.y - r.y;
            const double denominator = rx * sy - ry * sx;
            const double t =
                denominator != 0 ? ((r.x - p.x) * sy - (r.y - p.y) * sx) / denominator : 0;
            crossing(Point{p.x + t * rx, p.y + t * ry});
            continue;
        }
        const auto extent = [](const Piece& v) {
            return std::max(v.high.x - v.low.x, v.high.y - v.low.y);
        };
        if (!a.flat && (b.flat || extent(a) >= extent(b))) {
            const auto [left, right] = halves(a);
            stack.push_back({right, b});
            stack.push_back({left, b});
        } else {
            const auto [left, right] = halves(b);
            stack.push_back({a, right});
            stack.push_back({a, left});
        }
    }
}

long double distanceToSegment(long double ax, long double ay, long double bx, long double by,
                              long double x, long double y)
{
    const long double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    long double t = length2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / length2 : 0;
    t = std::clamp(t, 0.0L, 1.0L);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// A set of sides, in any order, filed in horizontal bands so that a test
// looks at the few sides of one band: the limit is tested against every
// triangle of the surface.
class PolygonIndex {
public:
    struct Side {
        PolygonVertex a, b;
    };

    // The sides of a polyline as drawn: no side back from the last vertex to
    // the first is implied, as the trimming implies none.
    static PolygonIndex polyline(const std::vector<PolygonVertex>& vertices)
    {
        std::vector<Side> sides;
        for (std::size_t i = 0; i + 1 < vertices.size(); ++i)
            sides.push_back({vertices[i], vertices[i + 1]});
        return PolygonIndex(std::move(sides), vertices);
    }
    // A ring, closed from the last vertex back to the first.
    static PolygonIndex ring(const std::vector<PolygonVertex>& vertices)
    {
        std::vector<Side> sides;
        for (std::size_t i = 0; i < vertices.size(); ++i)
            sides.push_back({vertices[i], vertices[(i + 1) % vertices.size()]});
        return PolygonIndex(std::move(sides), vertices);
    }

    PolygonIndex(std::vector<Side> sides, std::vector<PolygonVertex> corners)
        : sides_(std::move(sides)), corners_(std::move(corners))
    {
        if (sides_.empty())
            return;
        minY_ = maxY_ = sides_[0].a.Y;
        minX_ = maxX_ = sides_[0].a.X;
        for (const Side& s : sides_)
            for (const PolygonVertex& p : {s.a, s.b}) {
                minY_ = std::min(minY_, p.Y);
                maxY_ = std::max(maxY_, p.Y);
                minX_ = std::min(minX_, p.X);
                maxX_ = std::max(maxX_, p.X);
            }
        const std::size_t n = sides_.size();
        bands_ = static_cast<std::int32_t>(std::min<std::size_t>(n, 65536));
        height_ = std::max((maxY_ - minY_) / bands_, 1e-9L);
        start_.assign(static_cast<std::size_t>(bands_) + 1, 0);
        const auto forBands = [&](std::size_t i, auto f) {
            const Side& s = sides_[i];
            const std::int32_t b0 = band(std::min(s.a.Y, s.b.Y) - kOnEdge);
            const std::int32_t b1 = band(std::max(s.a.Y, s.b.Y) + kOnEdge);
            for (std::int32_t k = b0; k <= b1; ++k)
                f(k);
        };
        for (std::size_t i = 0; i < n; ++i)
            forBands(i, [&](std::int32_t k) { ++start_[k + 1]; });
        for (std::size_t k = 1; k < start_.size(); ++k)
            start_[k] += start_[k - 1];
        edges_.resize(start_.back());
        std::vector<std::int32_t> fill(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            forBands(i, [&](std::int32_t k) { edges_[fill[k]++] = static_cast<std::int32_t>(i); });
    }

    bool empty() const { return sides_.empty(); }
    const std::vector<PolygonVertex>& vertices() const { return corners_; }
    const std::vector<Side>& sides() const { return sides_; }
    Grid::Box box() const
    {
        return {static_cast<double>(minX_), static_cast<double>(minY_), static_cast<double>(maxX_),
                static_cast<double>(maxY_)};
    }
    bool inBox(long double x, long double y) const
    {
        return x >= minX_ - kOnEdge && x <= maxX_ + kOnEdge && y >= minY_ - kOnEdge &&
               y <= maxY_ + kOnEdge;
    }

    // The crossing-number test, along the horizontal to the left of the
    // point: where the sides do not close, that is the side the trimming
    // counts on.
    bool inside(long double x, long double y) const
    {
        if (empty() || y < minY_ || y > maxY_)
            return false;
        bool in = false;
        const std::int32_t k = band(y);
        for (std::int32_t e = start_[k]; e < start_[k + 1]; ++e) {
            const PolygonVertex &a = sides_[edges_[e]].a, &b = sides_[edges_[e]].b;
            if ((a.Y > y) != (b.Y > y) && x > (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
                in = !in;
        }
        return in;
    }
    bool nearEdge(long double x, long double y) const
    {
        if (empty() || !inBox(x, y))
            return false;
        const std::int32_t k = band(y);
        for (std::int32_t e = start_[k]; e < start_[k + 1]; ++e) {
            const PolygonVertex &a = sides_[edges_[e]].a, &b = sides_[edges_[e]].b;
            if (distanceToSegment(a.X, a.Y, b.X, b.Y, x, y) < kOnEdge)
                return true;
        }
        return false;
    }
    bool covers(long double x, long double y) const { return inside(x, y) || nearEdge(x, y); }

private:
    std::int32_t band(long double y) const
    {
        const long double k = std::floor((y - minY_) / height_);
        return static_cast<std::int32_t>(std::clamp(k, 0.0L, static_cast<long double>(bands_ - 1)));
    }

    std::vector<Side> sides_;
    std::vector<PolygonVertex> corners_;
    long double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0, height_ = 1;
    std::int32_t bands_ = 1;
    std::vector<std::int32_t> start_, edges_;
};

// Whether a polygon side crosses the triangle or a polygon vertex lies inside it.
bool straddles(const PolygonIndex& polygon, Point a, Point b, Point c)
{
    for (const PolygonIndex::Side& side : polygon.sides()) {
        const Point p{static_cast<double>(side.a.X), static_cast<double>(side.a.Y)};
        const Point q{static_cast<double>(side.b.X), static_cast<double>(side.b.Y)};
        if (segmentsMeet(p, q, a, b) || segmentsMeet(p, q, b, c) || segmentsMeet(p, q, c, a))
            return true;
        for (const Point& v : {p, q})
            if (orient2d(a.x, a.y, b.x, b.y, v.x, v.y) < 0 &&
                orient2d(b.x, b.y, c.x, c.y, v.x, v.y) < 0 &&
                orient2d(c.x, c.y, a.x, a.y, v.x, v.y) < 0)
                return true;
    }
    return false;
}

// Whether segment p-q passes through the inside of the clockwise triangle
// a, b, c. A segment and a triangle's inside are apart exactly when the line
// of one of the four sides keeps them apart (both convex): both ends on or
// beyond a triangle side, or all three corners on one side of the segment's
// line.
bool passesThrough(Point p, Point q, Point a, Point b, Point c)
{
    const Point corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        const Point u = corners[k], v = corners[(k + 1) % 3];
        if (orient2d(u.x, u.y, v.x, v.y, p.x, p.y) >= 0 &&
            orient2d(u.x, u.y, v.x, v.y, q.x, q.y) >= 0)
            return false;
    }
    int left = 0, right = 0;
    for (const Point& v : corners) {
        const double turn = orient2d(p.x, p.y, q.x, q.y, v.x, v.y);
        left += turn > 0;
        right += turn < 0;
    }
    return left > 0 && right > 0;
}

// Counts the failures of one check and keeps the first place.
struct Tally {
    std::int64_t count = 0;
    std::string first;
    void add(const std::string& where)
    {
        if (count++ == 0)
            first = where;
    }
    // What a later part of the pass found.
    void add(const Tally& later)
    {
        if (count == 0)
            first = later.first;
        count += later.count;
    }
};

// The tallies of the two halves of a pass, as one pass in order would give.
Tally merged(const Tally (&halves)[2])
{
    Tally all = halves[0];
    all.add(halves[1]);
    return all;
}

ResultCheck::Line lineOf(const std::string& what, const Tally& tally, const std::string& okDetail,
                         const std::string& unit)
{
    if (tally.count == 0)
        return {what, true, okDetail};
    return {what, false,
            std::to_string(tally.count) + " " + unit +
                (tally.first.empty() ? "" : ", o primeiro em " + tally.first)};
}

// The centre of gravity of a triangle: a point inside it.
struct Centre {
    long double x, y;
};
Centre centreOf(const ZeroFilledArray<TVertex>& V, const CheckedTriangle& t)
{
    return {(static_cast<long double>(V[t.a].X) + V[t.b].X + V[t.c].X) / 3,
            (static_cast<long double>(V[t.a].Y) + V[t.b].Y + V[t.c].Y) / 3};
}

Grid::Box boxOf(Point p, Point q)
{
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

// Calls f(i, j, half) once for every pair of items whose boxes overlap; the
// grid's cells in two halves (inTwoHalves), each pair in the half of its cell.
template <class F> void forOverlappingPairs(const std::vector<Grid::Box>& boxes, F f)
{
    const Grid grid(boxes);
    inTwoHalves(0, static_cast<std::int64_t>(grid.cellCount()),
                [&](std::int64_t from, std::int64_t to, int half) {
                    std::vector<std::int32_t> inCell;
                    for (auto c = static_cast<std::size_t>(from); c < static_cast<std::size_t>(to);
                         ++c) {
                        inCell.clear();
                        grid.forItemsIn(c, [&](std::int32_t k) { inCell.push_back(k); });
                        for (std::size_t i = 0; i < inCell.size(); ++i)
                            for (std::size_t j = i + 1; j < inCell.size(); ++j) {
                                const Grid::Box &bi = boxes[inCell[i]], &bj = boxes[inCell[j]];
                                if (bi.maxX < bj.minX || bj.maxX < bi.minX || bi.maxY < bj.minY ||
                                    bj.maxY < bi.minY)
                                    continue;
                                // Each pair once: in the cell of the corner where their boxes meet.
                                if (grid.cellOf(std::max(bi.minX, bj.minX),
                                                std::max(bi.minY, bj.minY)) == c)
                                    f(inCell[i], inCell[j], half);
                            }
                    }
                });
}

// The border edge that follows from -> to round the empty side, which lies
// left of it (the triangles turn clockwise). Where the surface touches itself
// at `to`, the first border edge clockwise from the way back: so an empty
// region that meets the outside at a point only is a loop of its own.
std::int32_t nextBorderEdge(const EdgeIndex& edges, const ZeroFilledArray<TVertex>& V,
                            std::int32_t from, std::int32_t to)
{
    std::int32_t best = -1;
    long double bestTurn = 0;
    const long double back = std::atan2(static_cast<long double>(V[from].Y) - V[to].Y,
                                        static_cast<long double>(V[from].X) - V[to].X);
    for (std::int64_t i = edges.begin(to); i < edges.end(to); ++i) {
        const std::int32_t x = edges.entry(i).to;
        if (!edges.border(to, x))
            continue;
        const long double way = std::atan2(static_cast<long double>(V[x].Y) - V[to].Y,
                                           static_cast<long double>(V[x].X) - V[to].X);
        long double turn = back - way; // clockwise from the way back
        while (turn <= 0)
            turn += 2 * kPi;
        while (turn > 2 * kPi)
            turn -= 2 * kPi;
        if (best < 0 || turn < bestTurn) {
            best = x;
            bestTurn = turn;
        }
    }
    return best;
}

// The corner of a triangle at a point: counter-clockwise from its first side
// to its second.
struct Corner {
    std::int32_t from, to;
};

// Whether the corners of the triangles around point v overlap. Where they
// close a ring whose sides match up, one pass of the horizontal ray through
// the point tells: a ring that winds once is crossed once. Elsewhere (the
// border, or a fault) the corners are put in order of direction (in
// `corners` itself) and each must end before the next begins.
bool cornersOverlap(const ZeroFilledArray<TVertex>& V, std::int32_t v, std::vector<Corner>& corners)
{
    const double vx = V[v].X, vy = V[v].Y;
    if (corners.size() < 2)
        return false;
    // A ring: every corner's second side is exactly one corner's first side.
    bool ring = true;
    int rayHits = 0;
    for (const Corner& c : corners) {
        int followers = 0;
        for (const Corner& d : corners)
            followers += d.from == c.to;
        ring = ring && followers == 1;
        // The ray from v towards +X lies in the corner: its first side
        // at or below v, its second above (a corner is under half a turn).
        rayHits += V[c.from].Y <= vy && V[c.to].Y > vy;
    }
    if (ring)
        return rayHits != 1;
    const auto sideOf = [&](std::int32_t p) {
        return V[p].Y > vy || (V[p].Y == vy && V[p].X > vx) ? 0 : 1;
    };
    std::sort(corners.begin(), corners.end(), [&](const Corner& l, const Corner& r) {
        const int hl = sideOf(l.from), hr = sideOf(r.from);
        if (hl != hr)
            return hl < hr;
        return orient2d(vx, vy, V[l.from].X, V[l.from].Y, V[r.from].X, V[r.from].Y) > 0;
    });
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const Corner& c = corners[k];
        const Corner& next = corners[(k + 1) % corners.size()];
        const double toNext =
            orient2d(vx, vy, V[c.from].X, V[c.from].Y, V[next.from].X, V[next.from].Y);
        bool overlap = false;
        if (toNext > 0) {
            overlap = orient2d(vx, vy, V[c.to].X, V[c.to].Y, V[next.from].X, V[next.from].Y) < 0;
        } else if (toNext == 0) {
            // Along this corner's first side the next one overlaps it;
            // straight opposite, it begins half a turn on.
            overlap = sign(V[c.from].X - vx) == sign(V[next.from].X - vx) &&
                      sign(V[c.from].Y - vy) == sign(V[next.from].Y - vy);
        }
        if (overlap)
            return true;
    }
    return false;
}

// The check's own naming of the points, apart from the tracer's: for every
// point slot, the first slot of a point at the same place. A prepared
// triangulation brings each triangle's corners anew, and the surface is one
// piece only where triangles meet at the same points.
std::vector<std::int32_t> firstAtSamePlace(const TDelaunay& store)
{
    const auto& V = store.Vertex;
    std::vector<std::int32_t> order;
    for (std::int32_t p = 1; p < store.NextPoint; ++p)
        order.push_back(p);
    const auto key = [&](std::int32_t p) { return std::tuple(V[p].X, V[p].Y, V[p].Z); };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return key(a) < key(b); });
    std::vector<std::int32_t> first(static_cast<std::size_t>(std::max(store.NextPoint, 1)));
    for (std::size_t i = 0; i < order.size(); ++i)
        first[order[i]] =
            i > 0 && key(order[i]) == key(order[i - 1]) ? first[order[i - 1]] : order[i];
    return first;
}

} // namespace

void ResultCheck::checkSurface(const Program& program)
{
    const TDelaunay& store = program.store;
    const auto& V = store.Vertex;
    const auto pt = [&](std::int32_t p) { return Point{V[p].X, V[p].Y}; };
    triangles_.clear();
    triangles_.reserve(static_cast<std::size_t>(store.TriangleCount));
    spans_.clear();
    spans_.reserve(static_cast<std::size_t>(store.TriangleCount));
    border_.clear();
    std::vector<std::int32_t> same;
    if (program.AutoMode)
        same = firstAtSamePlace(store);
    const auto slot = [&](std::int32_t p) { return same.empty() ? p : same[p]; };
    Tally flat;
    for (std::int32_t t = 1; t <= store.TriangleCount; ++t) {
        const TTriangle& stored = store.Triangle[t];
        if (stored.Removed)
            continue;
        const TTriangle tri{slot(stored.P1), slot(stored.P2), slot(stored.P3), 0};
        const TVertex &a = V[tri.P1], &b = V[tri.P2], &c = V[tri.P3];
        const double turn = orient2d(a.X, a.Y, b.X, b.Y, c.X, c.Y);
        if (turn == 0) {
            flat.add(place(program, a.X, a.Y));
            continue;
        }
        // Clockwise, whichever way the triangle came (a prepared one may turn either way).
        triangles_.push_back(turn < 0 ? CheckedTriangle{tri.P1, tri.P2, tri.P3}
                                      : CheckedTriangle{tri.P1, tri.P3, tri.P2});
        constexpr float kHuge = std::numeric_limits<float>::infinity();
        spans_.push_back({std::nextafter(static_cast<float>(std::min({a.Z, b.Z, c.Z})), -kHuge),
                          std::nextafter(static_cast<float>(std::max({a.Z, b.Z, c.Z})), kHuge)});
    }
    surfaceTaken_ = true;
    lines_.push_back(lineOf("triângulos com área", flat,
                            std::to_string(triangles_.size()) + " triângulos", "sem área"));

    const EdgeIndex edges(triangles_, store.NextPoint);

    // Around every point, the corners of its triangles follow one another
    // without overlapping (cornersOverlap).
    Tally overlaps;
    {
        // The points in two halves, each with its own findings.
        Tally overlapsOf[2];
        std::vector<BorderEdge> borderOf[2];
        inTwoHalves(1, store.NextPoint, [&](std::int64_t first, std::int64_t last, int half) {
            Tally& found = overlapsOf[half];
            std::vector<BorderEdge>& border = borderOf[half];
            std::vector<Corner> corners;
            for (auto v = static_cast<std::int32_t>(first); v < last; ++v) {
                const std::int64_t begin = edges.begin(v), end = edges.end(v);
                if (end == begin)
                    continue;
                corners.clear();
                for (std::int64_t i = begin; i < end; ++i) // clockwise v, to, third
                    corners.push_back({edges.entry(i).third, edges.entry(i).to});
                for (const Corner& c : corners)
                    if (edges.border(v, c.to))
                        border.push_back({v, c.to});
                if (cornersOverlap(V, v, corners))
                    found.add(place(program, V[v].X, V[v].Y));
            }
        });
        overlaps = merged(overlapsOf);
        border_ = std::move(borderOf[0]);
        border_.insert(border_.end(), borderOf[1].begin(), borderOf[1].end());
    }
    // No border edge crosses another, or ends inside one.
    {
        std::vector<Grid::Box> boxes;
        boxes.reserve(border_.size());
        for (const BorderEdge& e : border_)
            boxes.push_back(boxOf(pt(e.from), pt(e.to)));
        Tally meetings[2];
        forOverlappingPairs(boxes, [&](std::int32_t i, std::int32_t j, int half) {
            const BorderEdge &ei = border_[i], &ej = border_[j];
            if (segmentsMeet(pt(ei.from), pt(ei.to), pt(ej.from), pt(ej.to)))
                meetings[half].add(place(program, V[ei.from].X, V[ei.from].Y));
        });
        overlaps.add(merged(meetings));
    }
    lines_.push_back(
        lineOf("triângulos sem sobreposição", overlaps, "", "pontos com sobreposição"));

    // Constraint pieces as the program left them in Linhas: with break lines
    // these are the sides it forced in and trimmed along, so the surface is
    // held to them rather than to the files.
    const bool piecesDecide = store.EnforceLines && !program.AutoMode;
    struct Piece {
        std::int32_t a, b, owner;
        bool ignored, unenforced, chain;
    };
    std::vector<Piece> pieces;
    if (piecesDecide) {
        std::vector<std::uint8_t> unenforced(static_cast<std::size_t>(store.NextLine) + 1, 0);
        for (const std::int32_t s : store.LineOutcome.Unenforced)
            if (s > 0 && s < store.NextLine)
                unenforced[s] = 1;
        // A segment end that is no corner of the surface but lies within a
        // tenth of a millimetre of one (a point the triangulation left out as
        // a duplicate of it) is that corner, as the triangulation takes it.
        std::vector<std::pair<double, std::int32_t>> cornersByX; // made when first needed
        const auto onSurface = [&](std::int32_t p) {
            if (edges.begin(p) != edges.end(p))
                return p;
            if (cornersByX.empty()) {
                for (std::int32_t v = 1; v < store.NextPoint; ++v)
                    if (edges.begin(v) != edges.end(v))
                        cornersByX.emplace_back(V[v].X, v);
                std::sort(cornersByX.begin(), cornersByX.end());
            }
            std::int32_t best = p;
            double nearest = kSamePoint;
            for (auto it = std::lower_bound(cornersByX.begin(), cornersByX.end(),
                                            std::make_pair(V[p].X - kSamePoint, 0));
                 it != cornersByX.end() && it->first <= V[p].X + kSamePoint; ++it) {
                const double d =
                    std::max(std::fabs(it->first - V[p].X), std::fabs(V[it->second].Y - V[p].Y));
                if (d < nearest) {
                    nearest = d;
                    best = it->second;
                }
            }
            return best;
        };
        // Whether a-b is a chain of surface edges: from a, each step to the
        // nearest neighbour lying exactly on the segment ahead, until b.
        const auto chain = [&](std::int32_t a, std::int32_t b) {
            const bool alongX = std::fabs(V[b].X - V[a].X) >= std::fabs(V[b].Y - V[a].Y);
            const auto along = [&](std::int32_t p) { return alongX ? V[p].X : V[p].Y; };
            const double end = along(b);
            const double direction = end > along(a) ? 1 : -1;
            for (std::int32_t at = a; at != b;) {
                std::int32_t next = 0;
                const auto consider = [&](std::int32_t p) {
                    if (next == b || p == b) {
                        next = b;
                        return;
                    }
                    if (orient2d(V[a].X, V[a].Y, V[b].X, V[b].Y, V[p].X, V[p].Y) != 0)
                        return;
                    // Strictly ahead of `at` and short of b: every step gets nearer.
                    const double u = along(p);
                    if ((u - along(at)) * direction > 0 && (end - u) * direction > 0 &&
                        (next == 0 || (along(next) - u) * direction > 0))
                        next = p;
                };
                for (std::int64_t i = edges.begin(at); i < edges.end(at); ++i) {
                    consider(edges.entry(i).to);
                    consider(edges.entry(i).third);
                }
                if (next == 0)
                    return false;
                at = next;
            }
            return true;
        };
        for (std::int32_t s = 1; s < store.NextLine; ++s) {
            const TLinha& line = store.Linhas[s];
            if (line.V1 <= 0 || line.V2 <= 0 || line.V1 == line.V2)
                continue;
            const std::int32_t a = onSurface(line.V1), b = onSurface(line.V2);
            if (a == b)
                continue;
            Piece piece{a, b, line.Owner, line.Ignore != 0, unenforced[s] != 0, false};
            if (!piece.ignored && !piece.unenforced)
                piece.chain = chain(a, b);
            pieces.push_back(piece);
        }
    }

    // The polygons the surface is held to. With break lines, a polygon whose
    // pieces close (every point the end of an even number of them, Ignored
    // ones too, as sides drawn there and back cancel) encloses what its
    // pieces enclose: the crossing number of an unordered set of sides is the
    // same along any ray. A polygon that does not close is trimmed triangle
    // by triangle as the file draws it, and judged so.
    std::optional<PolygonIndex> limit, limitSides;
    std::vector<PolygonIndex> exclusions;
    std::vector<std::optional<PolygonIndex>> exclusionSides;
    if (!program.AutoMode) {
        if (program.Settings.UseLimit)
            if (auto polygon = ReadLimitPolygon(store, program.folder.file(files::kLimit));
                polygon.size() >= 3)
                limit.emplace(PolygonIndex::polyline(polygon));
        if (program.Settings.UseExclusionAreas)
            for (const auto& polygon :
                 ReadExclusionPolygons(store, program.folder.file(files::kExclusionAreas)))
                exclusions.push_back(PolygonIndex::polyline(polygon));
    }
    exclusionSides.resize(exclusions.size());
    if (piecesDecide) {
        std::vector<std::vector<std::int32_t>> byOwner(
            ExclusionOwner(static_cast<std::int32_t>(exclusions.size())) + 1);
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i].owner > kBreakLineOwner &&
                static_cast<std::size_t>(pieces[i].owner) < byOwner.size())
                byOwner[static_cast<std::size_t>(pieces[i].owner)].push_back(
                    static_cast<std::int32_t>(i));
        const auto closedSides = [&](std::int32_t owner) -> std::optional<PolygonIndex> {
            std::vector<PolygonIndex::Side> sides;
            std::vector<std::int32_t> ends;
            for (const std::int32_t i : byOwner[static_cast<std::size_t>(owner)]) {
                const Piece& p = pieces[static_cast<std::size_t>(i)];
                sides.push_back({{V[p.a].X, V[p.a].Y}, {V[p.b].X, V[p.b].Y}});
                ends.push_back(p.a);
                ends.push_back(p.b);
            }
            if (sides.empty())
                return std::nullopt;
            std::sort(ends.begin(), ends.end());
            for (std::size_t i = 0, j = 0; i < ends.size(); i = j) {
                while (j < ends.size() && ends[j] == ends[i])
                    ++j;
                if ((j - i) % 2 != 0)
                    return std::nullopt;
            }
            return PolygonIndex(std::move(sides), {});
        };
        if (limit)
            limitSides = closedSides(kLimitOwner);
        for (std::size_t k = 0; k < exclusions.size(); ++k)
            exclusionSides[k] = closedSides(ExclusionOwner(static_cast<std::int32_t>(k) + 1));
    }

    // Holes: border loops that turn against the triangles.
    {
        Tally unexplained;
        std::int64_t holes = 0;
        std::vector<std::uint8_t> walked(static_cast<std::size_t>(edges.size()), 0);
        std::vector<std::int32_t> loop;
        for (const BorderEdge& first : border_) {
            if (walked[edges.find(first.from, first.to)])
                continue;
            loop.clear();
            BorderEdge e = first;
            for (std::int64_t steps = 0; steps <= edges.size() && e.to > 0; ++steps) {
                const std::int64_t i = edges.find(e.from, e.to);
                if (walked[i])
                    break;
                walked[i] = 1;
                loop.push_back(e.from);
                e = {e.to, nextBorderEdge(edges, V, e.from, e.to)};
            }
            long double area = 0;
            for (std::size_t k = 0; k < loop.size(); ++k) {
                const TVertex &p = V[loop[k]], &q = V[loop[(k + 1) % loop.size()]];
                area += static_cast<long double>(p.X) * q.Y - static_cast<long double>(q.X) * p.Y;
            }
            if (area <= 0) // the outer border turns clockwise, as the triangles do
                continue;
            ++holes;
            if (program.AutoMode)
                continue; // a prepared triangulation's holes are the CAD's
            double minX = V[loop[0]].X, maxX = minX, minY = V[loop[0]].Y, maxY = minY;
            bool explained = false;
            for (const std::int32_t p : loop) {
                minX = std::min(minX, V[p].X);
                maxX = std::max(maxX, V[p].X);
                minY = std::min(minY, V[p].Y);
                maxY = std::max(maxY, V[p].Y);
                if (limit && (!limit->inside(V[p].X, V[p].Y) || limit->nearEdge(V[p].X, V[p].Y)))
                    explained = true;
                for (const PolygonIndex& area2 : exclusions)
                    if (area2.covers(V[p].X, V[p].Y))
                        explained = true;
            }
            std::vector<PolygonVertex> ring;
            for (const std::int32_t p : loop)
                ring.push_back({V[p].X, V[p].Y});
            const PolygonIndex hole = PolygonIndex::ring(ring);
            for (const PolygonIndex& area2 : exclusions)
                for (const PolygonVertex& corner : area2.vertices())
                    if (hole.inside(corner.X, corner.Y))
                        explained = true;
            // Trimmed triangle by triangle (without break lines), a limit
            // side running through the hole takes out triangles whose
            // corners all lie inside it: a limit that crosses itself does.
            if (limit && !explained)
                for (const PolygonIndex::Side& side : limit->sides()) {
                    const Point a{static_cast<double>(side.a.X), static_cast<double>(side.a.Y)},
                        b{static_cast<double>(side.b.X), static_cast<double>(side.b.Y)};
                    for (std::size_t k = 0; k < loop.size() && !explained; ++k) {
                        const TVertex &u = V[loop[k]], &w = V[loop[(k + 1) % loop.size()]];
                        if (crossProperly(a, b, {u.X, u.Y}, {w.X, w.Y}) ||
                            hole.inside(side.a.X, side.a.Y))
                            explained = true;
                    }
                }
            // Room for a triangle with a side longer than the filter keeps.
            if (std::hypot(maxX - minX, maxY - minY) > store.MaxDistance)
                explained = true;
            if (!explained)
                unexplained.add(place(program, V[loop[0]].X, V[loop[0]].Y));
        }
        lines_.push_back(lineOf("superfície sem buracos inexplicados", unexplained,
                                std::to_string(holes) + (holes == 1 ? " buraco" : " buracos"),
                                "buracos sem área de exclusão, limite ou lado longo"));
    }

    // One pass over the triangles: the pieces that pass through a triangle's
    // inside, and the triangles outside the limit or inside an exclusion area.
    const auto isExclusion = [&](std::int32_t owner) {
        return owner > kLimitOwner &&
               static_cast<std::size_t>(owner - kLimitOwner) <= exclusions.size();
    };
    // A piece that is no chain of edges is missing where it passes through a
    // triangle; where it passes through none, it runs where the surface was
    // trimmed away or never reached (along edges wherever it meets the surface).
    const auto unsettled = [](const Piece& p) { return !p.ignored && !p.unenforced && !p.chain; };
    std::vector<std::int32_t> watched; // pieces, by their grid item
    std::vector<Grid::Box> watchedBoxes;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (unsettled(p) || (p.owner == kLimitOwner && limit) || isExclusion(p.owner)) {
            watched.push_back(static_cast<std::int32_t>(i));
            watchedBoxes.push_back(boxOf(pt(p.a), pt(p.b)));
        }
    }
    const Grid watchedGrid(watchedBoxes);
    std::vector<Grid::Box> areaBoxes;
    for (std::size_t k = 0; k < exclusions.size(); ++k)
        areaBoxes.push_back(exclusionSides[k] ? exclusionSides[k]->box() : exclusions[k].box());
    const Grid areas(areaBoxes);
    struct Findings {
        Tally outside, inside;
        std::vector<std::uint8_t> passed; // per piece
    };
    Findings found[2];
    inTwoHalves(
        0, static_cast<std::int64_t>(triangles_.size()),
        [&](std::int64_t from, std::int64_t to, int half) {
            Findings& f = found[half];
            f.passed.assign(pieces.size(), 0);
            for (auto i = static_cast<std::size_t>(from); i < static_cast<std::size_t>(to); ++i) {
                const CheckedTriangle& t = triangles_[i];
                const Point a = pt(t.a), b = pt(t.b), c = pt(t.c);
                const Centre m = centreOf(V, t);
                bool cutByLimit = false, cutByExclusion = false;
                if (!watched.empty()) {
                    const Grid::Box box{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                                        std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
                    watchedGrid.forCells(box, [&](std::size_t cell) {
                        watchedGrid.forItemsIn(cell, [&](std::int32_t k) {
                            const Grid::Box& w = watchedBoxes[static_cast<std::size_t>(k)];
                            if (w.maxX < box.minX || w.minX > box.maxX || w.maxY < box.minY ||
                                w.minY > box.maxY)
                                return;
                            const auto index =
                                static_cast<std::size_t>(watched[static_cast<std::size_t>(k)]);
                            const Piece& p = pieces[index];
                            const bool limitSide = p.owner == kLimitOwner && limit;
                            const bool exclusionSide = isExclusion(p.owner);
                            if (!(unsettled(p) && !f.passed[index]) &&
                                !(limitSide && !cutByLimit) && !(exclusionSide && !cutByExclusion))
                                return;
                            if (!passesThrough(pt(p.a), pt(p.b), a, b, c))
                                return;
                            f.passed[index] = 1;
                            cutByLimit = cutByLimit || limitSide;
                            cutByExclusion = cutByExclusion || exclusionSide;
                        });
                    });
                }
                // A side through a triangle's inside is never excused with break
                // lines: the sides are edges there. Without them the surface
                // cannot follow the sides, and a triangle they cross is let be.
                if (limit) {
                    const bool out = cutByLimit || (limitSides ? !limitSides->inside(m.x, m.y)
                                                               : !limit->inside(m.x, m.y) &&
                                                                     !straddles(*limit, a, b, c));
                    if (out)
                        f.outside.add(place(program, m.x, m.y));
                }
                bool in = cutByExclusion;
                areas.forItemsAt(static_cast<double>(m.x), static_cast<double>(m.y),
                                 [&](std::int32_t k) {
                                     const auto area = static_cast<std::size_t>(k);
                                     if (in)
                                         return;
                                     if (exclusionSides[area])
                                         in = exclusionSides[area]->inside(m.x, m.y);
                                     else
                                         in = exclusions[area].inside(m.x, m.y) &&
                                              !exclusions[area].nearEdge(m.x, m.y) &&
                                              !straddles(exclusions[area], a, b, c);
                                 });
                if (in)
                    f.inside.add(place(program, m.x, m.y));
            }
        });

    // Break-line segments (and the polygons' sides) forced in: chains of
    // edges, or outside the surface.
    if (piecesDecide) {
        Tally crossed;
        std::int64_t forced = 0, offSurface = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Piece& p = pieces[i];
            if (p.ignored || p.chain)
                continue;
            if (p.unenforced || found[0].passed[i] || found[1].passed[i])
                crossed.add(place(program, V[p.a].X, V[p.a].Y));
            else
                ++offSurface;
        }
        for (const Piece& p : pieces)
            forced += !p.ignored;
        lines_.push_back(lineOf(
            "linhas de quebra como arestas", crossed,
            std::to_string(forced) + (forced == 1 ? " segmento" : " segmentos") +
                (offSurface > 0 ? ", " + std::to_string(offSurface) + " fora da superfície" : ""),
            "segmentos não são arestas"));
    }
    if (limit) {
        Tally outside = found[0].outside;
        outside.add(found[1].outside);
        lines_.push_back(lineOf("nada fora do limite", outside, "", "triângulos fora do limite"));
    }
    if (!exclusions.empty()) {
        Tally inside = found[0].inside;
        inside.add(found[1].inside);
        lines_.push_back(lineOf("nada dentro das áreas de exclusão", inside,
                                std::to_string(exclusions.size()) +
                                    (exclusions.size() == 1 ? " área" : " áreas"),
                                "triângulos dentro de áreas de exclusão"));
    }
}

void ResultCheck::recordLevel(long double elevation, const tCurveList& curves,
                              const std::vector<SplineCurve>* splines, bool controlPoints)
{
    Level level{elevation, {}, {}};
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const tPontos& c = curves[k];
        if (!IsDrawableCurve(c.Pontos))
            continue;
        level.curves.push_back(c);
        level.drawn.emplace_back();
        if (splines && !(*splines)[k].asPolyline) {
            const std::vector<SplinePoint>& points = (*splines)[k].points;
            level.drawn.back() =
                bezierSpans(controlPoints ? ControlPointSpline(points) : FitPointSpline(points));
        }
    }
    levels_.push_back(std::move(level));
}

void ResultCheck::checkCurves(const Program& program)
{
    if (!surfaceTaken_)
        return;
    const TDelaunay& store = program.store;
    const auto& V = store.Vertex;

    // On the surface at its level: the points go into a grid, and every
    // triangle takes the points of the cells its box covers.
    {
        struct CurvePoint {
            long double x, y, level;
        };
        std::vector<CurvePoint> points;
        std::int64_t curveCount = 0;
        for (const Level& level : levels_)
            for (const tPontos& curve : level.curves) {
                ++curveCount;
                for (const tPonto& p : curve.Pontos)
                    points.push_back({p.X - store.OriginX, p.Y - store.OriginY, level.elevation});
            }
        std::vector<Grid::Box> boxes;
        boxes.reserve(points.size());
        for (const CurvePoint& p : points)
            boxes.push_back({static_cast<double>(p.x), static_cast<double>(p.y),
                             static_cast<double>(p.x), static_cast<double>(p.y)});
        const Grid grid(boxes);
        std::vector<long double> elevations;
        for (const Level& level : levels_)
            elevations.push_back(level.elevation);
        std::sort(elevations.begin(), elevations.end());
        // A triangle holds points of the levels its corners span, and most hold none.
        const auto spansALevel = [&](long double low, long double high) {
            const auto level =
                std::lower_bound(elevations.begin(), elevations.end(), low - kLevelTolerance);
            return level != elevations.end() && *level <= high + kLevelTolerance;
        };
        // A triangle's distances from its level to the curve points inside it.
        const auto measure = [&](const CheckedTriangle& t, std::vector<long double>& off) {
            const TVertex &a = V[t.a], &b = V[t.b], &c = V[t.c];
            if (!spansALevel(std::min({a.Z, b.Z, c.Z}), std::max({a.Z, b.Z, c.Z})))
                return;
            const Grid::Box box{std::min({a.X, b.X, c.X}), std::min({a.Y, b.Y, c.Y}),
                                std::max({a.X, b.X, c.X}), std::max({a.Y, b.Y, c.Y})};
            bool prepared = false;
            long double det = 0, slackA = 0, slackB = 0, slackC = 0, rise = 0;
            // A point on the triangle's border may be rounded just past it,
            // into a cell beyond the triangle's box.
            const Grid::Box near{box.minX - 1e-6, box.minY - 1e-6, box.maxX + 1e-6,
                                 box.maxY + 1e-6};
            grid.forCells(near, [&](std::size_t cell) {
                grid.forItemsIn(cell, [&](std::int32_t k) {
                    const CurvePoint& p = points[k];
                    if (p.x < box.minX - 1e-6 || p.x > box.maxX + 1e-6 || p.y < box.minY - 1e-6 ||
                        p.y > box.maxY + 1e-6)
                        return;
                    if (!prepared) {
                        prepared = true;
                        det = (static_cast<long double>(b.X) - a.X) * (c.Y - a.Y) -
                              (static_cast<long double>(c.X) - a.X) * (b.Y - a.Y);
                        const auto side = [](const TVertex& from, const TVertex& to) {
                            return std::hypot(static_cast<long double>(from.X) - to.X,
                                              static_cast<long double>(from.Y) - to.Y);
                        };
                        // A point on an edge may fall outside by rounding: allowed a
                        // micrometre beyond each side (weight times the side's height).
                        slackA = -kOutside * side(b, c) / std::fabs(det);
                        slackB = -kOutside * side(c, a) / std::fabs(det);
                        slackC = -kOutside * side(a, b) / std::fabs(det);
                        // On a steep triangle a point a micrometre off in plan
                        // is far off in height: that much rise is allowed too.
                        const long double gx =
                            ((static_cast<long double>(b.Z) - a.Z) * (c.Y - a.Y) -
                             (static_cast<long double>(c.Z) - a.Z) * (b.Y - a.Y)) /
                            det;
                        const long double gy =
                            ((static_cast<long double>(c.Z) - a.Z) * (b.X - a.X) -
                             (static_cast<long double>(b.Z) - a.Z) * (c.X - a.X)) /
                            det;
                        rise = kOutside * std::hypot(gx, gy);
                    }
                    const long double wb =
                        ((p.x - a.X) * (c.Y - a.Y) - (c.X - a.X) * (p.y - a.Y)) / det;
                    const long double wc =
                        ((b.X - a.X) * (p.y - a.Y) - (p.x - a.X) * (b.Y - a.Y)) / det;
                    const long double wa = 1 - wb - wc;
                    if (wa < slackA || wb < slackB || wc < slackC)
                        return;
                    const long double z = wa * a.Z + wb * b.Z + wc * c.Z;
                    off[k] = std::min(off[k], std::max(std::fabs(z - p.level) - rise, 0.0L));
                });
            });
        };
        // Each half of the triangles keeps its own distances.
        std::vector<long double> offOf[2];
        inTwoHalves(0, static_cast<std::int64_t>(triangles_.size()),
                    [&](std::int64_t from, std::int64_t to, int half) {
                        offOf[half].assign(points.size(), std::numeric_limits<long double>::max());
                        for (auto i = static_cast<std::size_t>(from);
                             i < static_cast<std::size_t>(to); ++i)
                            if (spansALevel(spans_[i].low, spans_[i].high))
                                measure(triangles_[i], offOf[half]);
                    });
        std::vector<long double>& off = offOf[0];
        for (std::size_t k = 0; k < off.size(); ++k)
            off[k] = std::min(off[k], offOf[1][k]);
        Tally offLevel;
        for (std::size_t k = 0; k < points.size(); ++k)
            if (off[k] > kLevelTolerance)
                offLevel.add(place(program, points[k].x, points[k].y) +
                             (off[k] == std::numeric_limits<long double>::max()
                                  ? " (fora da superfície)"
                                  : ""));
        lines_.push_back(lineOf("curvas no seu nível", offLevel,
                                std::to_string(points.size()) + " pontos de " +
                                    std::to_string(curveCount) + " curvas",
                                "pontos fora do nível"));
    }

    // No two curves cross, of one level or of two. Polylines' pieces go into
    // a grid in runs of up to 16 along a curve, a box a run; splines' spans a
    // box a span. Two polylines are held to never crossing exactly; where a
    // spline is one of the two, its spans are halved until flat (piecesCross),
    // a polyline's segments are its spans and its vertices its knot points,
    // and meetings in touch zones are touches.
    {
        constexpr std::int32_t kRun = 16;
        struct Item {
            std::int64_t first;  // a run's first point in `flat`, a span's first in `bezier`
            std::int32_t pieces; // a run's pieces first to first + 1, ...; 0 for a span
            std::int32_t curve;
            std::int32_t knot; // the knot point (vertex) of its curve it starts at
        };
        std::size_t total = 0;
        for (const Level& level : levels_)
            for (std::size_t c = 0; c < level.curves.size(); ++c)
                total += level.drawn[c].empty() ? level.curves[c].Pontos.size() : 0;
        std::vector<Point> flat, bezier;
        flat.reserve(total);
        std::vector<Item> items;
        std::vector<Grid::Box> boxes;
        // Every curve's knot points, where a spline is drawn: the touch zones.
        struct Knot {
            Point at;
            std::int32_t curve, index;
        };
        std::vector<Knot> knots;
        bool anySpline = false;
        std::int64_t pieceCount = 0;
        std::int32_t curveCount = 0;
        for (const Level& level : levels_)
            for (std::size_t c = 0; c < level.curves.size(); ++c, ++curveCount) {
                const std::vector<Vec2>& spline = level.drawn[c];
                const std::vector<tPonto>& polyline = level.curves[c].Pontos;
                if (!spline.empty()) {
                    anySpline = true;
                    const auto base = static_cast<std::int64_t>(bezier.size());
                    for (const Vec2& v : spline)
                        bezier.push_back({v.x, v.y});
                    const auto spans = static_cast<std::int32_t>(spline.size() / 4);
                    pieceCount += spans;
                    for (std::int32_t k = 0; k < spans; ++k) {
                        const Point* p = &bezier[static_cast<std::size_t>(base + 4 * k)];
                        Grid::Box box = boxOf(p[0], p[0]);
                        for (int i = 1; i < 4; ++i)
                            box = {std::min(box.minX, p[i].x), std::min(box.minY, p[i].y),
                                   std::max(box.maxX, p[i].x), std::max(box.maxY, p[i].y)};
                        items.push_back({base + 4 * k, 0, curveCount, k});
                        boxes.push_back(box);
                        knots.push_back({p[0], curveCount, k});
                    }
                    knots.push_back({bezier.back(), curveCount, spans});
                    continue;
                }
                const auto base = static_cast<std::int64_t>(flat.size());
                for (const tPonto& v : polyline)
                    flat.push_back({static_cast<double>(v.X), static_cast<double>(v.Y)});
                const auto pieces = static_cast<std::int64_t>(flat.size()) - base - 1;
                pieceCount += std::max<std::int64_t>(pieces, 0);
                for (std::int64_t k = 0; k <= pieces; ++k)
                    knots.push_back({flat[static_cast<std::size_t>(base + k)], curveCount,
                                     static_cast<std::int32_t>(k)});
                for (std::int64_t k = 0; k < pieces; k += kRun) {
                    const Item run{
                        base + k,
                        static_cast<std::int32_t>(std::min<std::int64_t>(kRun, pieces - k)),
                        curveCount, static_cast<std::int32_t>(k)};
                    Grid::Box box = boxOf(flat[run.first], flat[run.first]);
                    for (std::int64_t i = 1; i <= run.pieces; ++i) {
                        const Point& v = flat[run.first + i];
                        box = {std::min(box.minX, v.x), std::min(box.minY, v.y),
                               std::max(box.maxX, v.x), std::max(box.maxY, v.y)};
                    }
                    items.push_back(run);
                    boxes.push_back(box);
                }
            }
        if (!anySpline)
            knots.clear();
        std::vector<Grid::Box> knotBoxes;
        knotBoxes.reserve(knots.size());
        for (const Knot& k : knots)
            knotBoxes.push_back(boxOf(k.at, k.at));
        const Grid knotGrid(knotBoxes);

        // Where a spline takes part: whether `at`, where span or segment sa of
        // curve ca meets sb of cb, lies in a touch zone. On one curve a knot
        // point is a point it passes twice, or the joint of the two.
        std::vector<std::int32_t> nearOf[2];
        const auto touching = [&](Point at, std::int32_t ca, std::int32_t sa, std::int32_t cb,
                                  std::int32_t sb, int half) {
            const double reach = kTouchZone + kSameKnot;
            std::vector<std::int32_t>& near = nearOf[half];
            near.clear();
            knotGrid.forCells({at.x - reach, at.y - reach, at.x + reach, at.y + reach},
                              [&](std::size_t cell) {
                                  knotGrid.forItemsIn(cell, [&](std::int32_t k) {
                                      const Knot& v = knots[static_cast<std::size_t>(k)];
                                      if ((v.curve == ca || v.curve == cb) &&
                                          std::hypot(v.at.x - at.x, v.at.y - at.y) <= reach)
                                          near.push_back(k);
                                  });
                              });
            const auto endOf = [](std::int32_t index, std::int32_t s) {
                return index == s || index == s + 1;
            };
            for (const std::int32_t i : near)
                for (const std::int32_t j : near) {
                    const Knot &u = knots[static_cast<std::size_t>(i)],
                               &v = knots[static_cast<std::size_t>(j)];
                    if (u.curve != ca || v.curve != cb ||
                        std::hypot(u.at.x - v.at.x, u.at.y - v.at.y) > kSameKnot ||
                        std::min(std::hypot(u.at.x - at.x, u.at.y - at.y),
                                 std::hypot(v.at.x - at.x, v.at.y - at.y)) > kTouchZone)
                        continue;
                    if (ca == cb && u.index == v.index &&
                        !(sa != sb && endOf(u.index, sa) && endOf(u.index, sb)))
                        continue;
                    return true;
                }
            return false;
        };
        const auto spanPiece = [&](const Item& item) {
            const Point* p = &bezier[static_cast<std::size_t>(item.first)];
            return pieceOf(p[0], p[1], p[2], p[3], 0);
        };
        const auto segmentPiece = [&](const Item& run, std::int32_t i) {
            const Point p = flat[run.first + i], q = flat[run.first + i + 1];
            return pieceOf(p, p, q, q, 0);
        };
        std::vector<std::pair<Piece, Piece>> stacks[2];
        // Where a spline takes part: pieces a (segment or span sa of curve
        // ca) and b, with their touch zones.
        const auto testPieces = [&](const Piece& a, std::int32_t ca, std::int32_t sa,
                                    const Piece& b, std::int32_t cb, std::int32_t sb, int half,
                                    Tally& found) {
            piecesCross(a, b, stacks[half], [&](Point at) {
                if (!touching(at, ca, sa, cb, sb, half))
                    found.add(General(at.x) + " " + General(at.y));
            });
        };

        const auto same = [](Point u, Point v) { return u.x == v.x && u.y == v.y; };
        // Whether polyline pieces p-q and r-s cross. Neighbours on a curve
        // share an end and cannot cross; their orientations are zero, which
        // the predicates would prove exactly.
        const auto cross = [&](Point p, Point q, Point r, Point s) {
            return !(same(p, r) || same(p, s) || same(q, r) || same(q, s)) &&
                   crossProperly(p, q, r, s);
        };
        const auto meets = [](const Grid::Box& a, Point p, Point q) {
            return std::max(p.x, q.x) >= a.minX && std::min(p.x, q.x) <= a.maxX &&
                   std::max(p.y, q.y) >= a.minY && std::min(p.y, q.y) <= a.maxY;
        };
        // The pieces of a run, each pair once; a span against itself, where
        // it may loop: its halves against each other, until they run one way.
        std::vector<Piece> loops[2];
        const auto testItem = [&](const Item& a, int half, Tally& found) {
            if (a.pieces == 0) {
                std::vector<Piece>& pending = loops[half];
                pending.assign(1, spanPiece(a));
                while (!pending.empty()) {
                    const Piece piece = pending.back();
                    pending.pop_back();
                    if (piece.flat || monotone(piece))
                        continue;
                    const auto [left, right] = halves(piece);
                    pending.push_back(right);
                    pending.push_back(left);
                    testPieces(left, a.curve, a.knot, right, a.curve, a.knot, half, found);
                }
                return;
            }
            for (std::int32_t i = 0; i < a.pieces; ++i) {
                const Point p = flat[a.first + i], q = flat[a.first + i + 1];
                const Grid::Box pq = boxOf(p, q);
                for (std::int32_t j = i + 2; j < a.pieces; ++j) {
                    const Point r = flat[a.first + j], s = flat[a.first + j + 1];
                    if (meets(pq, r, s) && cross(p, q, r, s))
                        found.add(General(p.x) + " " + General(p.y));
                }
            }
        };
        // Two items whose boxes overlap: of runs, only the pieces that reach
        // into the other's box.
        const auto testItems = [&](std::int32_t ka, std::int32_t kb, int half, Tally& found) {
            const Item &a = items[static_cast<std::size_t>(ka)],
                       &b = items[static_cast<std::size_t>(kb)];
            if (a.pieces == 0 && b.pieces == 0) {
                testPieces(spanPiece(a), a.curve, a.knot, spanPiece(b), b.curve, b.knot, half,
                           found);
                return;
            }
            if (a.pieces == 0 || b.pieces == 0) {
                const Item &span = a.pieces == 0 ? a : b, &run = a.pieces == 0 ? b : a;
                const Grid::Box& spanBox = boxes[static_cast<std::size_t>(&span == &a ? ka : kb)];
                const Piece s = spanPiece(span);
                for (std::int32_t i = 0; i < run.pieces; ++i)
                    if (meets(spanBox, flat[run.first + i], flat[run.first + i + 1]))
                        testPieces(segmentPiece(run, i), run.curve, run.knot + i, s, span.curve,
                                   span.knot, half, found);
                return;
            }
            std::int32_t inA[kRun], inB[kRun], nA = 0, nB = 0;
            for (std::int32_t i = 0; i < a.pieces; ++i)
                if (meets(boxes[static_cast<std::size_t>(kb)], flat[a.first + i],
                          flat[a.first + i + 1]))
                    inA[nA++] = i;
            if (nA == 0)
                return;
            for (std::int32_t j = 0; j < b.pieces; ++j)
                if (meets(boxes[static_cast<std::size_t>(ka)], flat[b.first + j],
                          flat[b.first + j + 1]))
                    inB[nB++] = j;
            for (std::int32_t i = 0; i < nA; ++i) {
                const Point p = flat[a.first + inA[i]], q = flat[a.first + inA[i] + 1];
                for (std::int32_t j = 0; j < nB; ++j) {
                    const Point r = flat[b.first + inB[j]], s = flat[b.first + inB[j] + 1];
                    if (meets(boxOf(p, q), r, s) && cross(p, q, r, s))
                        found.add(General(p.x) + " " + General(p.y));
                }
            }
        };
        Tally crossingsOf[2];
        inTwoHalves(0, static_cast<std::int64_t>(items.size()),
                    [&](std::int64_t from, std::int64_t to, int half) {
                        for (std::int64_t k = from; k < to; ++k)
                            testItem(items[static_cast<std::size_t>(k)], half, crossingsOf[half]);
                    });
        Tally crossings = merged(crossingsOf);
        crossingsOf[0] = crossingsOf[1] = Tally{};
        forOverlappingPairs(boxes, [&](std::int32_t i, std::int32_t j, int half) {
            testItems(i, j, half, crossingsOf[half]);
        });
        crossings.add(merged(crossingsOf));
        lines_.push_back(lineOf("curvas sem cruzamentos", crossings,
                                std::to_string(pieceCount) + " segmentos", "cruzamentos"));
    }

    // Closed, or ending on the border: the open curves' ends go into a grid,
    // and every border edge takes those of the cells it passes.
    {
        std::vector<Point> ends;
        std::vector<long double> endLevels;
        std::vector<Grid::Box> boxes;
        for (const Level& level : levels_)
            for (std::size_t c = 0; c < level.curves.size(); ++c) {
                const std::vector<Vec2>& spline = level.drawn[c];
                const std::vector<tPonto>& polyline = level.curves[c].Pontos;
                // The ends as drawn: the spline's, or the polyline's.
                struct End {
                    long double x, y;
                };
                const auto end = [&](bool first) -> End {
                    if (!spline.empty())
                        return {(first ? spline.front() : spline.back()).x,
                                (first ? spline.front() : spline.back()).y};
                    const tPonto& p = first ? polyline.front() : polyline.back();
                    return {p.X, p.Y};
                };
                const End first = end(true), last = end(false);
                // Closed as the writers take it: ends within a millimetre.
                if (std::fabs(first.x - last.x) < kClosed && std::fabs(first.y - last.y) < kClosed)
                    continue;
                for (const End& e : {first, last}) {
                    const Point relative{static_cast<double>(e.x - store.OriginX),
                                         static_cast<double>(e.y - store.OriginY)};
                    ends.push_back(relative);
                    endLevels.push_back(level.elevation);
                    boxes.push_back(boxOf(relative, relative));
                }
            }
        const Grid grid(boxes);
        std::vector<std::uint8_t> onBorder(ends.size(), 0);
        const double reach = static_cast<double>(kBorderTolerance);
        for (const BorderEdge& e : border_) {
            Grid::Box box = boxOf({V[e.from].X, V[e.from].Y}, {V[e.to].X, V[e.to].Y});
            box = {box.minX - reach, box.minY - reach, box.maxX + reach, box.maxY + reach};
            grid.forCells(box, [&](std::size_t cell) {
                grid.forItemsIn(cell, [&](std::int32_t k) {
                    if (distanceToSegment(V[e.from].X, V[e.from].Y, V[e.to].X, V[e.to].Y, ends[k].x,
                                          ends[k].y) <= kBorderTolerance)
                        onBorder[k] = 1;
                });
            });
        }
        // A curve may also end at a corner lying exactly on its level, where
        // the level's set branches (a level through a saddle point, an edge on
        // the level meeting curves) and no one curve can take every branch.
        std::vector<std::int32_t> cornersByX;
        const auto onLevelCorner = [&](std::size_t k) {
            if (cornersByX.empty()) {
                for (const CheckedTriangle& t : triangles_)
                    cornersByX.insert(cornersByX.end(), {t.a, t.b, t.c});
                std::sort(cornersByX.begin(), cornersByX.end(),
                          [&](std::int32_t a, std::int32_t b) {
                              return V[a].X < V[b].X || (V[a].X == V[b].X && a < b);
                          });
                cornersByX.erase(std::unique(cornersByX.begin(), cornersByX.end()),
                                 cornersByX.end());
            }
            auto it =
                std::lower_bound(cornersByX.begin(), cornersByX.end(), ends[k].x - kSameCorner,
                                 [&](std::int32_t a, double x) { return V[a].X < x; });
            for (; it != cornersByX.end() && V[*it].X <= ends[k].x + kSameCorner; ++it)
                if (std::fabs(V[*it].Y - ends[k].y) <= kSameCorner && V[*it].Z == endLevels[k])
                    return true;
            return false;
        };
        Tally loose;
        for (std::size_t k = 0; k < ends.size(); ++k)
            if (!onBorder[k] && !onLevelCorner(k))
                loose.add(place(program, ends[k].x, ends[k].y));
        lines_.push_back(lineOf("curvas fechadas ou terminando na borda", loose, "",
                                "pontas de curva dentro da superfície"));
    }
}

bool ResultCheck::failed() const
{
    return std::any_of(lines_.begin(), lines_.end(), [](const Line& l) { return !l.ok; });
}

std::vector<std::string> ResultCheck::report() const
{
    std::vector<std::string> out;
    for (const Line& l : lines_)
        out.push_back("Verificação: " + l.what + ": " + (l.ok ? "ok" : "FALHOU") +
                      (l.detail.empty() ? "" : " (" + l.detail + ")"));
    return out;
}

} // namespace dtm
