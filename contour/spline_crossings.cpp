#include "contour/spline_crossings.h"

#include "base/number_forms.h"
#include "contour/spline_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace dtm {
namespace {

constexpr int kMaxRounds = 24;  // rounds of holding before curves give up their spline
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
    std::size_t designPoints = 0;
    std::vector<SplinePoint> points;
    std::vector<Vec2> flat;
    // Per piece of `flat`: the vertices of Q whose corners shape it.
    std::vector<std::pair<std::int32_t, std::int32_t>> pieceVertices;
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

void build(Curve& c, const SplineForm& form)
{
    c.flat.clear();
    c.pieceVertices.clear();
    if (c.asPolyline) {
        c.points.clear();
        const auto& t = *c.traced;
        for (const tPonto& p : t)
            c.flat.push_back(toVec(p));
        for (std::size_t i = 1; i < t.size(); ++i)
            c.pieceVertices.emplace_back(static_cast<std::int32_t>(i - 1),
                                         static_cast<std::int32_t>(i));
        return;
    }
    c.points = heldPoints(c, form);
    if (c.designPoints == 0)
        c.designPoints = c.points.size();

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
            const SplinePoint p{SciRealValue(c.points[i].X), SciRealValue(c.points[i].Y),
                                c.points[i].segmentEnd};
            if (!distinct.empty() && p.X == distinct.back().X && p.Y == distinct.back().Y)
                continue;
            distinct.push_back(p);
            source.push_back(static_cast<std::int32_t>(i));
        }
        curve = FitPointSpline(distinct);
    }
    std::vector<std::int32_t> pieceSpan;
    c.flat = Flatten(curve, kPiecesPerSpan, &pieceSpan);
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
    for (const std::int32_t span : pieceSpan)
        c.pieceVertices.push_back(form.controlPoints ? vertexRange(span - 3, span)
                                                     : vertexRange(span - 4, span - 1));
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

std::vector<Crossing> findCrossings(const std::vector<Curve>& curves)
{
    constexpr std::int32_t kPiecesPerBox = kPiecesPerSpan;
    std::vector<Box> boxes;
    double sizes = 0;
    for (std::size_t ci = 0; ci < curves.size(); ++ci) {
        const Curve& c = curves[ci];
        const auto pieces = static_cast<std::int32_t>(c.flat.size()) - 1;
        for (std::int32_t first = 0; first < pieces; first += kPiecesPerBox) {
            const std::int32_t last = std::min(pieces, first + kPiecesPerBox);
            Box box{std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::lowest(),
                    std::numeric_limits<double>::lowest(),
                    static_cast<std::int32_t>(ci),
                    first,
                    last};
            for (std::int32_t i = first; i <= last; ++i) {
                const Vec2& p = c.flat[static_cast<std::size_t>(i)];
                box.x0 = std::min(box.x0, p.x);
                box.y0 = std::min(box.y0, p.y);
                box.x1 = std::max(box.x1, p.x);
                box.y1 = std::max(box.y1, p.y);
            }
            sizes += std::max(box.x1 - box.x0, box.y1 - box.y0);
            boxes.push_back(box);
        }
    }
    std::vector<Crossing> found;
    if (boxes.empty())
        return found;
    double minX = boxes[0].x0, minY = boxes[0].y0;
    for (const Box& b : boxes) {
        minX = std::min(minX, b.x0);
        minY = std::min(minY, b.y0);
    }
    const double cell = std::max(sizes / static_cast<double>(boxes.size()) * 2, 1e-3);
    const auto cellOf = [&](double v, double origin) {
        return static_cast<std::int64_t>(std::floor((v - origin) / cell));
    };
    std::vector<std::pair<std::uint64_t, std::int32_t>> entries;
    for (std::size_t bi = 0; bi < boxes.size(); ++bi) {
        const Box& b = boxes[bi];
        for (std::int64_t gx = cellOf(b.x0, minX); gx <= cellOf(b.x1, minX); ++gx)
            for (std::int64_t gy = cellOf(b.y0, minY); gy <= cellOf(b.y1, minY); ++gy)
                entries.emplace_back(static_cast<std::uint64_t>(gx) << 32 |
                                         static_cast<std::uint32_t>(gy),
                                     static_cast<std::int32_t>(bi));
    }
    std::sort(entries.begin(), entries.end());
    // A curve crossing itself within one box.
    for (const Box& A : boxes) {
        const Curve& c = curves[static_cast<std::size_t>(A.curve)];
        for (std::int32_t p = A.first; p < A.last; ++p)
            for (std::int32_t q = p + 2; q < A.last; ++q) {
                const Vec2 p1 = c.flat[static_cast<std::size_t>(p)];
                const Vec2 p2 = c.flat[static_cast<std::size_t>(p + 1)];
                const Vec2 q1 = c.flat[static_cast<std::size_t>(q)];
                const Vec2 q2 = c.flat[static_cast<std::size_t>(q + 1)];
                if (std::max(q1.x, q2.x) < std::min(p1.x, p2.x) ||
                    std::min(q1.x, q2.x) > std::max(p1.x, p2.x) ||
                    std::max(q1.y, q2.y) < std::min(p1.y, p2.y) ||
                    std::min(q1.y, q2.y) > std::max(p1.y, p2.y))
                    continue;
                Vec2 at;
                if (crossAt(p1, p2, q1, q2, at))
                    found.push_back({A.curve, p, A.curve, q, at});
            }
    }
    for (std::size_t s = 0; s < entries.size();) {
        std::size_t e = s;
        while (e < entries.size() && entries[e].first == entries[s].first)
            ++e;
        const auto gx = static_cast<std::int64_t>(entries[s].first >> 32);
        const auto gy = static_cast<std::int64_t>(static_cast<std::int32_t>(entries[s].first));
        for (std::size_t i = s; i < e; ++i)
            for (std::size_t j = i + 1; j < e; ++j) {
                const Box& A = boxes[static_cast<std::size_t>(entries[i].second)];
                const Box& B = boxes[static_cast<std::size_t>(entries[j].second)];
                const Curve& ca = curves[static_cast<std::size_t>(A.curve)];
                const Curve& cb = curves[static_cast<std::size_t>(B.curve)];
                if (std::abs(ca.level - cb.level) > 1)
                    continue;
                const double ix0 = std::max(A.x0, B.x0), iy0 = std::max(A.y0, B.y0);
                if (ix0 > std::min(A.x1, B.x1) || iy0 > std::min(A.y1, B.y1))
                    continue;
                // Each pair once: in the cell of the lower corner of the boxes' overlap.
                if (cellOf(ix0, minX) != gx || cellOf(iy0, minY) != gy)
                    continue;
                for (std::int32_t p = A.first; p < A.last; ++p) {
                    const Vec2 p1 = ca.flat[static_cast<std::size_t>(p)];
                    const Vec2 p2 = ca.flat[static_cast<std::size_t>(p + 1)];
                    const double px0 = std::min(p1.x, p2.x), px1 = std::max(p1.x, p2.x);
                    const double py0 = std::min(p1.y, p2.y), py1 = std::max(p1.y, p2.y);
                    if (px0 > B.x1 || px1 < B.x0 || py0 > B.y1 || py1 < B.y0)
                        continue;
                    for (std::int32_t q = B.first; q < B.last; ++q) {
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
        s = e;
    }
    return found;
}

// How far `at` lies from the traced segments around the piece.
double offset(const Curve& c, std::int32_t piece, Vec2 at)
{
    const auto [from, to] = c.pieceVertices[static_cast<std::size_t>(piece)];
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
    auto [from, to] = c.pieceVertices[static_cast<std::size_t>(piece)];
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
        if (from == 0 && to == last)
            return false;
        from = std::max(from - 1, 0);
        to = std::min(to + 1, last);
    }
}

} // namespace

CrossingFreeSplinesReport MakeCrossingFreeSplines(const std::vector<const tCurveList*>& levels,
                                                  const std::vector<std::vector<bool>>& drawn,
                                                  const SplineForm& form,
                                                  std::vector<std::vector<SplineCurve>>& splines)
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
        }
    }

    std::vector<Crossing> crossings = findCrossings(curves);
    report.crossingsFound = static_cast<std::int64_t>(crossings.size());
    for (int round = 0; !crossings.empty(); ++round) {
        std::vector<bool> changed(curves.size(), false);
        const bool giveUp = round >= kMaxRounds;
        for (const Crossing& x : crossings) {
            Curve& a = curves[static_cast<std::size_t>(x.a)];
            Curve& b = curves[static_cast<std::size_t>(x.b)];
            if (giveUp) {
                // Still crossing after all those rounds: the traced polylines, which cross nowhere.
                for (Curve* c : {&a, &b})
                    if (!c->asPolyline) {
                        c->asPolyline = true;
                        changed[static_cast<std::size_t>(c == &a ? x.a : x.b)] = true;
                    }
                continue;
            }
            if (x.a == x.b) {
                if (holdNear(a, x.pieceA, x.at, form, round) |
                    holdNear(a, x.pieceB, x.at, form, round))
                    changed[static_cast<std::size_t>(x.a)] = true;
                continue;
            }
            // The curve that strays farther from its polyline is held first.
            const bool aFirst = offset(a, x.pieceA, x.at) >= offset(b, x.pieceB, x.at);
            Curve& first = aFirst ? a : b;
            Curve& second = aFirst ? b : a;
            const std::int32_t firstPiece = aFirst ? x.pieceA : x.pieceB;
            const std::int32_t secondPiece = aFirst ? x.pieceB : x.pieceA;
            if (holdNear(first, firstPiece, x.at, form, round))
                changed[static_cast<std::size_t>(aFirst ? x.a : x.b)] = true;
            else if (holdNear(second, secondPiece, x.at, form, round))
                changed[static_cast<std::size_t>(aFirst ? x.b : x.a)] = true;
            else if (!first.asPolyline) {
                first.asPolyline = true;
                changed[static_cast<std::size_t>(aFirst ? x.a : x.b)] = true;
            } else if (!second.asPolyline) {
                second.asPolyline = true;
                changed[static_cast<std::size_t>(aFirst ? x.b : x.a)] = true;
            }
        }
        bool any = false;
        for (std::size_t ci = 0; ci < curves.size(); ++ci)
            if (changed[ci]) {
                build(curves[ci], form);
                any = true;
            }
        if (!any)
            break; // only polylines left crossing: cannot happen with traced curves
        crossings = findCrossings(curves);
    }

    for (Curve& c : curves) {
        SplineCurve& out =
            splines[static_cast<std::size_t>(c.level)][static_cast<std::size_t>(c.index)];
        out.asPolyline = c.asPolyline;
        if (c.asPolyline) {
            ++report.curvesAsPolylines;
            continue;
        }
        if (c.held) {
            ++report.curvesHeld;
            report.extraPoints += static_cast<std::int64_t>(c.points.size()) -
                                  static_cast<std::int64_t>(c.designPoints);
        }
        out.points = std::move(c.points);
    }
    return report;
}

} // namespace dtm
