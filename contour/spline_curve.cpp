/*
 * Builds clamped cubic B-splines from spline points and takes them apart again, into Bézier pieces
 * or sampled points. Both builders return the same form, n control points with n + 4 knots of
 * which the first four and the last four are equal, so the later steps need not know which builder
 * made a curve. The control-point form keeps its points and only lays out knots; the fit-point
 * form solves one linear equation per control point. Evaluation and splitting work on knot
 * intervals of non-zero length, which keeps their divisors above zero.
 */
#include "contour/spline_curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace dtm {
namespace {

constexpr int kDegree = 3;

Vec2 operator-(Vec2 a, Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}

double norm(Vec2 v)
{
    return std::hypot(v.x, v.y);
}

// The four basis functions that may be non-zero on knot interval `span` at u
// (The NURBS Book, A2.2).
std::array<double, 4> basis(const std::vector<double>& knots, std::int32_t span, double u)
{
    // Starts from degree 0, where the one function of this interval is 1, and raises the degree in
    // place; after pass j the first j + 1 entries are valid and sum to 1. At the left knot of the
    // interval left[1] is 0, so n[3] ends as 0.
    std::array<double, 4> n{1, 0, 0, 0};
    std::array<double, 4> left{}, right{};
    for (int j = 1; j <= kDegree; ++j) {
        left[j] = u - knots[span + 1 - j];
        right[j] = knots[span + j] - u;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            // This is knots[span + r + 1] - knots[span + 1 - j + r], a stretch that contains the
            // interval itself, so it is zero only if the interval has no length.
            const double denominator = right[r + 1] + left[j - r];
            const double temp = denominator != 0 ? n[r] / denominator : 0;
            n[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        n[j] = saved;
    }
    return n;
}

// The interval that holds u, among those of non-zero length.
std::int32_t spanOf(const std::vector<double>& knots, std::int32_t controlCount, double u)
{
    const auto last = controlCount - 1;
    // The end of the curve belongs to the last interval, since no interval starts there. Without
    // this test a u beyond the end would rely on the search limits below.
    if (u >= knots[last + 1])
        return last;
    // Finds the first knot greater than u and steps back one. Among repeated knots this lands on
    // the last copy, the only one followed by an interval with length.
    const auto it = std::upper_bound(knots.begin() + kDegree, knots.begin() + last + 1, u);
    return static_cast<std::int32_t>(it - knots.begin()) - 1;
}

// Solves a system whose row i has its non-zero entries in columns i - 1 to
// i + 2, by elimination with row exchanges between neighbours, in place.
// Rows are stored from column i - 1, with room for the fill-in to i + 3.
using BandRow = std::array<double, 5>;
void solveBanded(std::vector<BandRow>& rows, std::vector<Vec2>& rhs)
{
    const auto n = static_cast<std::int32_t>(rows.size());
    // entry(i, c) is rows[i][c - i + 1].
    const auto entry = [&](std::int32_t i, std::int32_t c) -> double& {
        return rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(c - i + 1)];
    };
    // Forward pass: column i is cleared from row i + 1 only, because no lower row reaches back
    // that far. Earlier passes have already cleared column i - 1 of row i.
    for (std::int32_t i = 0; i < n; ++i) {
        // The larger of the two candidates becomes the pivot, which keeps the factor f within -1
        // and 1. The exchange brings column i + 3 into row i, and that is what the fifth slot of a
        // row is for.
        if (i + 1 < n && std::fabs(entry(i + 1, i)) > std::fabs(entry(i, i))) {
            // Row i + 1 holds columns i .. i + 3; row i, columns i - 1 .. i + 3.
            for (std::int32_t c = i; c <= std::min(i + 3, n - 1); ++c)
                std::swap(entry(i, c), entry(i + 1, c));
            std::swap(rhs[static_cast<std::size_t>(i)], rhs[static_cast<std::size_t>(i + 1)]);
        }
        const double pivot = entry(i, i);
        if (pivot == 0)
            continue; // singular: the points repeat; the caller has removed repeats
        if (i + 1 < n) {
            const double f = entry(i + 1, i) / pivot;
            if (f != 0) {
                for (std::int32_t c = i; c <= std::min(i + 3, n - 1); ++c)
                    entry(i + 1, c) -= f * entry(i, c);
                rhs[static_cast<std::size_t>(i + 1)].x -= f * rhs[static_cast<std::size_t>(i)].x;
                rhs[static_cast<std::size_t>(i + 1)].y -= f * rhs[static_cast<std::size_t>(i)].y;
            }
        }
    }
    // Back substitution from the last row up: rhs[c] for c > i already holds solved control
    // points, so rhs turns from right-hand side into solution in place.
    for (std::int32_t i = n - 1; i >= 0; --i) {
        Vec2 v = rhs[static_cast<std::size_t>(i)];
        for (std::int32_t c = i + 1; c <= std::min(i + 3, n - 1); ++c) {
            v.x -= entry(i, c) * rhs[static_cast<std::size_t>(c)].x;
            v.y -= entry(i, c) * rhs[static_cast<std::size_t>(c)].y;
        }
        const double pivot = entry(i, i);
        rhs[static_cast<std::size_t>(i)] = pivot != 0 ? Vec2{v.x / pivot, v.y / pivot} : v;
    }
}

CubicBSpline pointCurve(Vec2 p)
{
    // Four equal control points over one interval from 0 to 1 give a degenerate curve that still
    // meets the knot rules, so evaluation and splitting need no special case for it.
    CubicBSpline curve;
    curve.control.assign(4, p);
    curve.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    return curve;
}

} // namespace

std::vector<std::int32_t> CubicBSpline::spans() const
{
    // An interval k uses control points k - 3 to k, hence the range from 3 to the last control
    // point. With knots 0 0 0 0 1 1 2 2 2 2 and six control points the result is 3 and 5; interval
    // 4 lies between the two equal knots and is left out.
    std::vector<std::int32_t> found;
    const auto count = static_cast<std::int32_t>(control.size());
    for (std::int32_t k = kDegree; k < count; ++k)
        if (knots[static_cast<std::size_t>(k + 1)] > knots[static_cast<std::size_t>(k)])
            found.push_back(k);
    return found;
}

Vec2 CubicBSpline::at(std::int32_t span, double u) const
{
    // The caller names the interval and no search is made, so u must lie in it, ends included. At
    // a joint either neighbouring interval may be used.
    const std::array<double, 4> n = basis(knots, span, u);
    Vec2 p;
    for (int j = 0; j <= kDegree; ++j) {
        const Vec2& c = control[static_cast<std::size_t>(span - kDegree + j)];
        p.x += n[static_cast<std::size_t>(j)] * c.x;
        p.y += n[static_cast<std::size_t>(j)] * c.y;
    }
    return p;
}

CubicBSpline ControlPointSpline(const std::vector<SplinePoint>& points)
{
    CubicBSpline curve;
    // A cubic needs four control points. With one to three the curve stands still at the first,
    // and the others are not used.
    if (points.size() < 4)
        return points.empty() ? pointCurve({})
                              : pointCurve({static_cast<double>(points[0].X),
                                            static_cast<double>(points[0].Y)});
    for (const SplinePoint& p : points)
        curve.control.push_back({static_cast<double>(p.X), static_cast<double>(p.Y)});
    // The knots the drawing holds: 0 0 0 0, each interior value twice, K K K K.
    const auto count = static_cast<std::int64_t>(points.size());
    curve.knots.assign(4, 0);
    double last = 0;
    for (std::int64_t m = 0; m < count - 4; ++m) {
        // Integer division makes the pairs: m = 0, 1, 2, 3 gives 1, 1, 2, 2. Six points get knots
        // 0 0 0 0 1 1 2 2 2 2; with an odd count such as five the last interior value stands once,
        // 0 0 0 0 1 2 2 2 2.
        last = static_cast<double>(m / 2 + 1);
        curve.knots.push_back(last);
    }
    curve.knots.insert(curve.knots.end(), 4, last + 1);
    return curve;
}

void FitEndDirections(const std::vector<Vec2>& p, Vec2& start, Vec2& end)
{
    const std::size_t n = p.size();
    // Two points give the same direction at both ends, which makes the fitted curve a straight
    // line; fewer give a zero vector.
    if (n < 3) {
        start = end = n == 2 ? p[1] - p[0] : Vec2{};
        return;
    }
    const Vec2 q1 = p[1] - p[0], q2 = p[2] - p[1];
    const Vec2 qa = p[n - 1] - p[n - 2], qb = p[n - 2] - p[n - 3];
    // Extends the change between the first two steps half a step outwards. Steps (3, 4) and (0,
    // 10) give (4.5, 1). Steps (1, 0) and (3, 0) give zero, the case caught below.
    start = {1.5 * q1.x - 0.5 * q2.x, 1.5 * q1.y - 0.5 * q2.y};
    end = {1.5 * qa.x - 0.5 * qb.x, 1.5 * qa.y - 0.5 * qb.y};
    // Steps in a row with a ratio of three cancel out: the end step instead.
    const auto null = [](Vec2 v) { return std::fabs(v.x) <= 1e-12 && std::fabs(v.y) <= 1e-12; };
    if (null(start))
        start = q1;
    if (null(end))
        end = qa;
}

CubicBSpline FitPointSpline(const std::vector<SplinePoint>& points)
{
    // Repeated points give no parameter step; a reader could not interpolate
    // them either way.
    std::vector<Vec2> p;
    for (const SplinePoint& s : points) {
        const Vec2 v{static_cast<double>(s.X), static_cast<double>(s.Y)};
        // Only neighbours are compared, so a closed curve keeps a last point equal to its first.
        if (p.empty() || v.x != p.back().x || v.y != p.back().y)
            p.push_back(v);
    }
    if (p.size() < 2)
        return pointCurve(p.empty() ? Vec2{} : p[0]);

    // Parameters follow chord length, scaled to run from 0 to 1. Points (0, 0), (3, 4), (3, 14)
    // have chords 5 and 10, so t is 0, 1/3, 1. As neighbours differ, total is not zero.
    const auto N = static_cast<std::int32_t>(p.size()) - 1;
    std::vector<double> t(p.size());
    double total = 0;
    for (std::int32_t k = 1; k <= N; ++k)
        total += norm(p[static_cast<std::size_t>(k)] - p[static_cast<std::size_t>(k - 1)]);
    double run = 0;
    for (std::int32_t k = 1; k < N; ++k) {
        run += norm(p[static_cast<std::size_t>(k)] - p[static_cast<std::size_t>(k - 1)]);
        t[static_cast<std::size_t>(k)] = run / total;
    }
    // Set outright, because a summed run / total could round to just beside 1 and miss the end
    // knots.
    t[static_cast<std::size_t>(N)] = 1;

    Vec2 d0, dn;
    FitEndDirections(p, d0, dn);
    // Only the direction of an end vector counts. Its length becomes the whole chord length, the
    // average speed of a curve that covers that distance while the parameter goes from 0 to 1. A
    // zero vector stays zero.
    const auto scaled = [&](Vec2 v) {
        const double length = norm(v);
        return length > 0 ? Vec2{v.x / length * total, v.y / length * total} : v;
    };
    d0 = scaled(d0);
    dn = scaled(dn);

    CubicBSpline curve;
    curve.knots.assign(4, 0);
    for (std::int32_t k = 1; k < N; ++k)
        curve.knots.push_back(t[static_cast<std::size_t>(k)]);
    curve.knots.insert(curve.knots.end(), 4, 1.0);
    // N + 1 points and two end directions make N + 3 equations, one for each control point.
    const std::int32_t count = N + 3; // control points

    // Rows: the point at t0, the start derivative, the points at t1 .. t(N-1),
    // the end derivative, the point at tN.
    std::vector<BandRow> rows(static_cast<std::size_t>(count), BandRow{});
    std::vector<Vec2> rhs(static_cast<std::size_t>(count));
    const auto set = [&](std::int32_t row, std::int32_t column, double value) {
        rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - row + 1)] = value;
    };
    set(0, 0, 1);
    rhs[0] = p[0];
    // A clamped cubic leaves its start with derivative 3 (P1 - P0) / (first interior knot), so the
    // row for P1 - P0 takes the derivative times that knot over 3. With no interior knot the
    // divisor is the end knot, 1.
    const double startScale = curve.knots[kDegree + 1] / kDegree;
    set(1, 0, -1);
    set(1, 1, 1);
    rhs[1] = {d0.x * startScale, d0.y * startScale};
    for (std::int32_t k = 1; k < N; ++k) {
        const std::int32_t row = k + 1;
        // With distinct parameters t[k] is knot k + 3, so the interval is k + 3 and its columns
        // are k to k + 3. That is row - 1 to row + 2, exactly the band the solver accepts; another
        // row order would leave it.
        const std::int32_t span = spanOf(curve.knots, count, t[static_cast<std::size_t>(k)]);
        const std::array<double, 4> n = basis(curve.knots, span, t[static_cast<std::size_t>(k)]);
        for (int j = 0; j <= kDegree; ++j) {
            const std::int32_t column = span - kDegree + j;
            if (n[static_cast<std::size_t>(j)] != 0)
                set(row, column, n[static_cast<std::size_t>(j)]);
        }
        rhs[static_cast<std::size_t>(row)] = p[static_cast<std::size_t>(k)];
    }
    // Counting back past the four end knots gives the last knot before 1, or 0 when there are only
    // two points.
    const double endScale = (1.0 - curve.knots[curve.knots.size() - kDegree - 2]) / kDegree;
    set(N + 1, N + 1, -1);
    set(N + 1, N + 2, 1);
    rhs[static_cast<std::size_t>(N + 1)] = {dn.x * endScale, dn.y * endScale};
    set(N + 2, N + 2, 1);
    rhs[static_cast<std::size_t>(N + 2)] = p[static_cast<std::size_t>(N)];

    solveBanded(rows, rhs);
    curve.control = std::move(rhs);
    return curve;
}

void BezierPieces(const CubicBSpline& curve, std::vector<CubicPiece>& out)
{
    out.clear();
    const std::vector<double>& t = curve.knots;
    const std::vector<Vec2>& d = curve.control;
    // Exact at both ends and between equal points: a clamped curve starts and
    // ends on its end points, and one held at a corner passes through it.
    const auto lerp = [](Vec2 a, Vec2 b, double f) {
        // For equal points (1 - f) * a + f * b may round to something beside a, so the point is
        // returned untouched. For unequal ones f = 0 or f = 1 still yields an end exactly.
        if (a.x == b.x && a.y == b.y)
            return a;
        return Vec2{(1 - f) * a.x + f * b.x, (1 - f) * a.y + f * b.y};
    };
    for (const std::int32_t span : curve.spans()) {
        const auto k = static_cast<std::size_t>(span);
        const double a = t[k], b = t[k + 1];
        // The blossom f(u1, u2, u3) by de Boor's recursion with one argument a level.
        const auto blossom = [&](double u1, double u2, double u3) {
            Vec2 one[3], two[2];
            for (std::size_t j = 0; j < 3; ++j) {
                const std::size_t i = k - 2 + j;
                // Each divisor here and in the next loop spans the interval a to b, so it is
                // positive even where knots are doubled. At most control points k - 3 to k are
                // read.
                one[j] = lerp(d[i - 1], d[i], (u1 - t[i]) / (t[i + 3] - t[i]));
            }
            for (std::size_t j = 0; j < 2; ++j) {
                const std::size_t i = k - 1 + j;
                two[j] = lerp(one[j], one[j + 1], (u2 - t[i]) / (t[i + 2] - t[i]));
            }
            return lerp(two[0], two[1], (u3 - a) / (b - a));
        };
        // The Bézier points of the interval are f(a,a,a), f(a,a,b), f(a,b,b) and f(b,b,b). The
        // first is copied from the piece before, so neighbouring pieces meet in bit-identical
        // points instead of two roundings of the same one.
        CubicPiece piece{{out.empty() ? blossom(a, a, a) : out.back().p[3], blossom(a, a, b),
                          blossom(a, b, b), blossom(b, b, b)}};
        out.push_back(piece);
    }
}

std::vector<Vec2> Flatten(const CubicBSpline& curve, int perSpan)
{
    std::vector<Vec2> out;
    Flatten(curve, perSpan, out);
    return out;
}

void Flatten(const CubicBSpline& curve, int perSpan, std::vector<Vec2>& out)
{
    out.clear();
    const std::vector<std::int32_t> spans = curve.spans();
    // Without an interval of non-zero length there is nothing to evaluate, so the first control
    // point stands for the curve; at least one must exist.
    if (spans.empty()) {
        out.push_back(curve.control.front());
        return;
    }
    out.reserve(spans.size() * static_cast<std::size_t>(perSpan) + 1);
    // The start is added once and each interval then adds its points without its own left end, so
    // joints are not doubled: 4 intervals at 8 steps give 33 points.
    out.push_back(curve.at(spans.front(), curve.knots[static_cast<std::size_t>(spans.front())]));
    for (const std::int32_t s : spans) {
        const double a = curve.knots[static_cast<std::size_t>(s)];
        const double b = curve.knots[static_cast<std::size_t>(s + 1)];
        for (int i = 1; i <= perSpan; ++i)
            out.push_back(curve.at(s, a + (b - a) * i / perSpan));
    }
}

} // namespace dtm
