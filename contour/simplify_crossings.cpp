#include "contour/simplify_crossings.h"

#include "base/error.h"
#include "contour/simplify.h"
#include "tin/predicates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace dtm {
namespace {

// A curve of S. Its traced points stay in place until every curve is done,
// so that a segment is always known by the indices of its two ends.
struct Curve {
    std::vector<tPonto>* points = nullptr;
    std::size_t firstLink = 0; // where its points' links start in the shared array
};

// The part of a curve from traced point `from` to traced point `to`: a
// traced segment when to == from + 1, a shortcut otherwise.
struct Segment {
    std::int32_t curve = 0, from = 0, to = 0;
    bool isShortcut() const { return to > from + 1; }
    bool operator==(const Segment&) const = default;
};

double orient(const tPonto& a, const tPonto& b, const tPonto& c)
{
    return orient2d(a.X, a.Y, b.X, b.Y, c.X, c.Y);
}

bool operator==(const tPonto& a, const tPonto& b)
{
    return a.X == b.X && a.Y == b.Y;
}

// For x on the line through a and b: whether it lies on the segment.
bool withinSpan(const tPonto& x, const tPonto& a, const tPonto& b)
{
    return std::min(a.X, b.X) <= x.X && x.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= x.Y &&
           x.Y <= std::max(a.Y, b.Y);
}

// Whether x lies on the segment a-b but at neither end.
bool insideSegment(const tPonto& x, const tPonto& a, const tPonto& b, double side)
{
    return side == 0 && !(x == a) && !(x == b) && withinSpan(x, a, b);
}

// Whether the closed segments p-q and r-u share a point other than an end of
// both. Exact: orient2d takes the absolute coordinates as they are.
bool meetBeyondSharedEnds(const tPonto& p, const tPonto& q, const tPonto& r, const tPonto& u)
{
    if (std::max(p.X, q.X) < std::min(r.X, u.X) || std::max(r.X, u.X) < std::min(p.X, q.X) ||
        std::max(p.Y, q.Y) < std::min(r.Y, u.Y) || std::max(r.Y, u.Y) < std::min(p.Y, q.Y))
        return false;
    const double r1 = orient(p, q, r), u1 = orient(p, q, u);
    const double p1 = orient(r, u, p), q1 = orient(r, u, q);
    if (((r1 > 0 && u1 < 0) || (r1 < 0 && u1 > 0)) && ((p1 > 0 && q1 < 0) || (p1 < 0 && q1 > 0)))
        return true;
    if (insideSegment(r, p, q, r1) || insideSegment(u, p, q, u1) || insideSegment(p, r, u, p1) ||
        insideSegment(q, r, u, q1))
        return true;
    // Left: the same segment twice, as a closed curve thinned to a spike has it.
    return !(p == q) && ((p == r && q == u) || (p == u && q == r));
}

// Whether x lies strictly inside the loop of points[from..to] closed by the
// segment back to points[from], by the even-odd rule (the loop may cross
// itself where the stretch winds about its shortcut); false on the loop.
bool strictlyInsideLoop(const std::vector<tPonto>& points, std::int32_t from, std::int32_t to,
                        const tPonto& x)
{
    bool inside = false;
    for (std::int32_t k = from; k <= to; ++k) {
        const tPonto& a = points[static_cast<std::size_t>(k)];
        const tPonto& b = points[static_cast<std::size_t>(k < to ? k + 1 : from)];
        const double side = orient(a, b, x);
        if (side == 0 && withinSpan(x, a, b))
            return false;
        // A ray from x towards +X; half-open in Y, so a vertex on it counts once.
        if ((a.Y > x.Y) != (b.Y > x.Y) && (b.Y > a.Y) == (side > 0))
            inside = !inside;
    }
    return inside;
}

// A uniform grid over the bounding box of the curves. Cells are about as
// long as the mean segment, and never many more than the segments, so a cell
// holds a few segments and a shortcut crosses few cells per traced point it
// skips.
class GridFrame {
public:
    explicit GridFrame(const std::vector<Curve>& curves)
    {
        double minX = std::numeric_limits<double>::infinity(), minY = minX;
        double maxX = -minX, maxY = -minX, largest = 0;
        long double length = 0;
        std::int64_t segments = 0;
        for (const Curve& c : curves) {
            const std::vector<tPonto>& points = *c.points;
            for (std::size_t k = 0; k < points.size(); ++k) {
                const tPonto& p = points[k];
                minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
                minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
                largest = std::max({largest, std::fabs(p.X), std::fabs(p.Y)});
                if (k > 0)
                    length += std::hypot(static_cast<long double>(p.X) - points[k - 1].X,
                                         static_cast<long double>(p.Y) - points[k - 1].Y);
            }
            segments += static_cast<std::int64_t>(points.size()) - 1;
        }
        const double width = maxX - minX, height = maxY - minY;
        const double n = static_cast<double>(std::max<std::int64_t>(segments, 1));
        size_ = std::max(
            {std::sqrt(width * height / n), static_cast<double>(length / n), (width + height) / n});
        if (!(size_ > 0))
            size_ = 1;
        x0_ = minX;
        y0_ = minY;
        columns_ = static_cast<std::int64_t>(width / size_) + 1;
        rows_ = static_cast<std::int64_t>(height / size_) + 1;
        // Far above the rounding of the cell arithmetic at these coordinates.
        slack_ = std::max(size_ * 1e-6, largest * 1e-12);
    }

    std::size_t cellCount() const { return static_cast<std::size_t>(columns_ * rows_); }

    std::size_t cellOf(const tPonto& p) const
    {
        return static_cast<std::size_t>(row(p.Y) * columns_ + column(p.X));
    }

    // Calls f(cell) for every cell within `reach` of the segment p-q (and
    // perhaps a few more) until f returns true; says whether it did.
    template <class F>
    bool findInCellsNear(const tPonto& p, const tPonto& q, double reach, F&& f) const
    {
        const double m = reach + slack_;
        const double dx = q.X - p.X, dy = q.Y - p.Y;
        const std::int64_t last = row(std::max(p.Y, q.Y) + m);
        for (std::int64_t y = row(std::min(p.Y, q.Y) - m); y <= last; ++y) {
            // The part of the segment within reach of this row.
            double xa = std::min(p.X, q.X), xb = std::max(p.X, q.X);
            if (dy != 0) {
                const double low = y0_ + static_cast<double>(y) * size_ - m;
                const double high = y0_ + static_cast<double>(y + 1) * size_ + m;
                const auto [t0, t1] = std::minmax({(low - p.Y) / dy, (high - p.Y) / dy});
                const double from = std::max(t0, 0.0), to = std::min(t1, 1.0);
                if (from > to)
                    continue;
                std::tie(xa, xb) = std::minmax({p.X + from * dx, p.X + to * dx});
            }
            const std::int64_t end = column(xb + m);
            for (std::int64_t x = column(xa - m); x <= end; ++x)
                if (f(static_cast<std::size_t>(y * columns_ + x)))
                    return true;
        }
        return false;
    }

private:
    double x0_ = 0, y0_ = 0, size_ = 1, slack_ = 0;
    std::int64_t columns_ = 1, rows_ = 1;

    std::int64_t column(double x) const
    {
        return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((x - x0_) / size_)), 0,
                                        columns_ - 1);
    }
    std::int64_t row(double y) const
    {
        return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((y - y0_) / size_)), 0,
                                        rows_ - 1);
    }
};

// Items filed by grid cell. Each cell's items are a list threaded through
// one array: filing is cheap and nothing ever moves. Nothing is taken out;
// readers skip what no longer applies.
template <class Item> class CellLists {
public:
    explicit CellLists(std::size_t cells) : head_(cells, kNone) {}

    void reserve(std::size_t items) { nodes_.reserve(items); }

    void add(std::size_t cell, const Item& item)
    {
        if (nodes_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw InternalError("SimplifyWithoutCrossings: too many segments for the grid.");
        nodes_.push_back({item, head_[cell]});
        head_[cell] = static_cast<std::int32_t>(nodes_.size() - 1);
    }

    // Calls f on the cell's items until it returns true; says whether it did.
    template <class F> bool findIn(std::size_t cell, F&& f) const
    {
        for (std::int32_t n = head_[cell]; n != kNone; n = nodes_[static_cast<std::size_t>(n)].next)
            if (f(nodes_[static_cast<std::size_t>(n)].item))
                return true;
        return false;
    }

private:
    static constexpr std::int32_t kNone = -1;
    struct Node {
        Item item;
        std::int32_t next;
    };
    std::vector<std::int32_t> head_;
    std::vector<Node> nodes_;
};

class CrossingFreeThinning {
public:
    CrossingFreeThinning(std::vector<Curve> curves, double tolerance)
        : curves_(std::move(curves)), grid_(curves_), segments_(grid_.cellCount()),
          starts_(grid_.cellCount()),
          tolerance2_(static_cast<double>(static_cast<long double>(tolerance) * tolerance))
    {
        std::size_t links = 0;
        for (Curve& c : curves_) {
            c.firstLink = links;
            links += c.points->size();
        }
        link_.resize(links);
        // A traced segment lies in about two cells; shortcuts add a little.
        segments_.reserve(3 * (links - curves_.size()));
        fileTracedCurves();
    }

    CrossingFreeReport run()
    {
        CrossingFreeReport report;
        for (std::int32_t c = 0; c < static_cast<std::int32_t>(curves_.size()); ++c) {
            report.tracedPoints +=
                static_cast<std::int64_t>(curves_[static_cast<std::size_t>(c)].points->size());
            report.plainKept += keepPlainDouglasPeucker(c);
            keepBackUntilNothingMeets();
        }
        for (std::int32_t c = 0; c < static_cast<std::int32_t>(curves_.size()); ++c)
            report.extraKept += writeKeptPoints(c);
        report.extraKept -= report.plainKept;
        return report;
    }

private:
    std::vector<Curve> curves_;
    // For each traced point of each curve: the index of the next kept point
    // of its curve, or 0 for a point dropped and for the last point. A
    // segment is part of S exactly while link(from) == to.
    std::vector<std::int32_t> link_;
    GridFrame grid_;
    CellLists<Segment> segments_;    // every segment that was ever part of S
    CellLists<std::int32_t> starts_; // each curve by its first point
    double tolerance2_;
    // The curve being done: its points for Douglas-Peucker, its marks and its
    // segments still to check.
    std::vector<Vec3> traced_;
    std::vector<std::uint8_t> keep_;
    std::vector<Segment> unchecked_;

    const tPonto& point(std::int32_t curve, std::int32_t k) const
    {
        return (*curves_[static_cast<std::size_t>(curve)].points)[static_cast<std::size_t>(k)];
    }
    std::int32_t& link(std::int32_t curve, std::int32_t k)
    {
        return link_[curves_[static_cast<std::size_t>(curve)].firstLink +
                     static_cast<std::size_t>(k)];
    }
    bool isPartOfS(const Segment& s) const
    {
        return link_[curves_[static_cast<std::size_t>(s.curve)].firstLink +
                     static_cast<std::size_t>(s.from)] == s.to;
    }

    void file(const Segment& s)
    {
        grid_.findInCellsNear(point(s.curve, s.from), point(s.curve, s.to), 0,
                              [&](std::size_t cell) {
                                  segments_.add(cell, s);
                                  return false;
                              });
    }

    void fileTracedCurves()
    {
        for (std::int32_t c = 0; c < static_cast<std::int32_t>(curves_.size()); ++c) {
            const auto n =
                static_cast<std::int32_t>(curves_[static_cast<std::size_t>(c)].points->size());
            for (std::int32_t k = 0; k + 1 < n; ++k) {
                link(c, k) = k + 1;
                file({c, k, k + 1});
            }
            starts_.add(grid_.cellOf(point(c, 0)), c);
        }
    }

    // Puts the plain kept set in place as the curve's form in S, its
    // shortcuts filed and waiting for their check. Returns the kept count.
    std::int64_t keepPlainDouglasPeucker(std::int32_t c)
    {
        const std::vector<tPonto>& points = *curves_[static_cast<std::size_t>(c)].points;
        const auto n = static_cast<std::int32_t>(points.size());
        traced_.clear();
        for (const tPonto& p : points)
            traced_.push_back({p.X, p.Y, 0});
        keep_.assign(points.size(), 0);
        keep_.front() = keep_.back() = 1;
        SimplifySection(tolerance2_, traced_, 0, n - 1, keep_);

        std::int64_t kept = 1;
        std::int32_t previous = 0;
        for (std::int32_t k = 1; k < n; ++k) {
            link(c, k) = 0;
            if (keep_[static_cast<std::size_t>(k)] == 0)
                continue;
            ++kept;
            link(c, previous) = k;
            const Segment s{c, previous, k};
            if (s.isShortcut()) {
                file(s);
                unchecked_.push_back(s);
            }
            previous = k;
        }
        return kept;
    }

    // Checks every segment of the curve that is new in S against all of S,
    // the curve's own segments included, and splits shortcuts that fail.
    void keepBackUntilNothingMeets()
    {
        while (!unchecked_.empty()) {
            const Segment s = unchecked_.back();
            unchecked_.pop_back();
            if (!isPartOfS(s))
                continue;
            if (s.isShortcut()) {
                const ChordSplit farthest = FarthestFromChord(traced_, s.from, s.to);
                if (meetingSegment(s, false) ||
                    enclosesAnotherCurve(s, std::sqrt(farthest.distance2)))
                    split(s, farthest.at);
            } else if (const auto shortcut = meetingSegment(s, true)) {
                // A traced segment back in S meets a shortcut checked before it.
                split(*shortcut, FarthestFromChord(traced_, shortcut->from, shortcut->to).at);
                unchecked_.push_back(s);
            }
        }
    }

    void split(const Segment& s, std::int32_t at)
    {
        link(s.curve, s.from) = at;
        link(s.curve, at) = s.to;
        for (const Segment part : {Segment{s.curve, s.from, at}, Segment{s.curve, at, s.to}}) {
            if (part.isShortcut())
                file(part);
            unchecked_.push_back(part);
        }
    }

    // A segment of S that s meets beyond shared ends; with onlyOwnShortcuts,
    // only the shortcuts of s's curve count.
    std::optional<Segment> meetingSegment(const Segment& s, bool onlyOwnShortcuts) const
    {
        const tPonto &p = point(s.curve, s.from), &q = point(s.curve, s.to);
        std::optional<Segment> met;
        grid_.findInCellsNear(p, q, 0, [&](std::size_t cell) {
            return segments_.findIn(cell, [&](const Segment& t) {
                if (t == s || !isPartOfS(t) ||
                    (onlyOwnShortcuts && (t.curve != s.curve || !t.isShortcut())) ||
                    !meetBeyondSharedEnds(p, q, point(t.curve, t.from), point(t.curve, t.to)))
                    return false;
                met = t;
                return true;
            });
        });
        return met;
    }

    // Whether another curve's first point lies strictly between the shortcut
    // and the traced stretch it replaces. That stretch lies within `reach` of
    // the shortcut, and so does everything between them.
    bool enclosesAnotherCurve(const Segment& s, double reach) const
    {
        const std::vector<tPonto>& points = *curves_[static_cast<std::size_t>(s.curve)].points;
        return grid_.findInCellsNear(
            points[static_cast<std::size_t>(s.from)], points[static_cast<std::size_t>(s.to)], reach,
            [&](std::size_t cell) {
                return starts_.findIn(cell, [&](std::int32_t d) {
                    return d != s.curve && strictlyInsideLoop(points, s.from, s.to, point(d, 0));
                });
            });
    }

    // Leaves the curve's kept points in its list; returns their number.
    std::int64_t writeKeptPoints(std::int32_t c)
    {
        std::vector<tPonto>& points = *curves_[static_cast<std::size_t>(c)].points;
        std::size_t written = 1;
        for (std::int32_t k = link(c, 0); k != 0; k = link(c, k))
            points[written++] = points[static_cast<std::size_t>(k)];
        points.resize(written);
        return static_cast<std::int64_t>(written);
    }
};

} // namespace

CrossingFreeReport SimplifyWithoutCrossings(std::vector<tCurveList>& levels, double tolerance)
{
    std::vector<Curve> curves;
    for (tCurveList& level : levels)
        for (tPontos& curve : level)
            if (curve.Pontos.size() >= 2)
                curves.push_back({&curve.Pontos, 0});
    if (curves.empty())
        return {};
    return CrossingFreeThinning(std::move(curves), tolerance).run();
}

} // namespace dtm
