#include "contour/simplify_crossings.h"

#include "base/progress.h"
#include "contour/simplify.h"
#include "contour/trace.h"
#include "tin/delaunay.h"
#include "tin/predicates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <tuple>

namespace dtm {
namespace {

using Levels = std::vector<tCurveList>;

// --- The oracle: every pair of segments of every curve of every level --------

bool same(const tPonto& a, const tPonto& b)
{
    return a.X == b.X && a.Y == b.Y;
}

int sign(double v)
{
    return (v > 0) - (v < 0);
}

int side(const tPonto& a, const tPonto& b, const tPonto& c)
{
    return sign(orient2d(a.X, a.Y, b.X, b.Y, c.X, c.Y));
}

bool onClosedSegment(const tPonto& x, const tPonto& a, const tPonto& b)
{
    return side(a, b, x) == 0 && std::min(a.X, b.X) <= x.X && x.X <= std::max(a.X, b.X) &&
           std::min(a.Y, b.Y) <= x.Y && x.Y <= std::max(a.Y, b.Y);
}

// Whether the closed segments p-q and r-u have a point in common that is not
// an end point of both: a crossing, one passing through a point of the other,
// or the two running along each other.
bool meet(const tPonto& p, const tPonto& q, const tPonto& r, const tPonto& u)
{
    if (std::max(p.X, q.X) < std::min(r.X, u.X) || std::max(r.X, u.X) < std::min(p.X, q.X) ||
        std::max(p.Y, q.Y) < std::min(r.Y, u.Y) || std::max(r.Y, u.Y) < std::min(p.Y, q.Y))
        return false;
    const int a = side(p, q, r), b = side(p, q, u), c = side(r, u, p), d = side(r, u, q);
    if (a * b < 0 && c * d < 0)
        return true;
    const bool collinear = a == 0 && b == 0 && c == 0 && d == 0;
    if (!collinear) {
        // At most one point in common: an end of one segment on the other.
        for (const auto& [x, s0, s1] :
             {std::tuple{p, r, u}, std::tuple{q, r, u}, std::tuple{r, p, q}, std::tuple{u, p, q}})
            if (onClosedSegment(x, s0, s1) && !(same(x, s0) || same(x, s1)))
                return true;
        return false;
    }
    // On one line: compare the spans along an axis on which they are not flat.
    const bool alongX = std::max({p.X, q.X, r.X, u.X}) != std::min({p.X, q.X, r.X, u.X});
    const auto at = [&](const tPonto& x) { return alongX ? x.X : x.Y; };
    const double low = std::max(std::min(at(p), at(q)), std::min(at(r), at(u)));
    const double high = std::min(std::max(at(p), at(q)), std::max(at(r), at(u)));
    if (low > high)
        return false;
    if (low < high)
        return true;
    // One point in common: fine only where both segments end.
    for (const tPonto& x : {p, q})
        if (at(x) == low && (same(x, r) || same(x, u)))
            return false;
    return true;
}

struct Piece {
    tPonto a, b;
    std::string where;
};

// The pairs of segments that meet, brute force over all of them: a curve's
// neighbouring segments share an end, and that is all they may share.
std::vector<std::string> meetings(const Levels& levels)
{
    std::vector<Piece> pieces;
    for (std::size_t l = 0; l < levels.size(); ++l)
        for (std::size_t c = 0; c < levels[l].size(); ++c)
            for (std::size_t k = 1; k < levels[l][c].Pontos.size(); ++k)
                pieces.push_back({levels[l][c].Pontos[k - 1], levels[l][c].Pontos[k],
                                  "level " + std::to_string(l) + " curve " + std::to_string(c) +
                                      " segment " + std::to_string(k - 1)});
    std::vector<std::string> found;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            if (meet(pieces[i].a, pieces[i].b, pieces[j].a, pieces[j].b))
                found.push_back(pieces[i].where + " / " + pieces[j].where);
    return found;
}

// --- What the result must be, curve by curve ----------------------------------

// Whether `part` can be had from `whole` by leaving points out.
bool isSubsequence(const std::vector<tPonto>& part, const std::vector<tPonto>& whole)
{
    std::size_t k = 0;
    for (const tPonto& p : whole)
        if (k < part.size() && same(part[k], p))
            ++k;
    return k == part.size();
}

Levels plainlySimplified(Levels levels, double tolerance)
{
    for (tCurveList& curves : levels)
        SimplifyLevelCurves(curves, static_cast<std::int32_t>(curves.size()) - 1, tolerance);
    return levels;
}

std::int64_t pointCount(const Levels& levels)
{
    std::int64_t n = 0;
    for (const tCurveList& curves : levels)
        for (const tPontos& c : curves)
            if (c.Pontos.size() >= 2)
                n += static_cast<std::int64_t>(c.Pontos.size());
    return n;
}

struct Outcome {
    Levels plain, result;
    CrossingFreeReport report;
};

// Simplifies `traced` both ways and checks what holds for any input: the
// result keeps the ends, only traced points in their order and every point
// plain thinning keeps, the report adds up, and no segments meet.
Outcome simplifyBothWays(const Levels& traced, double tolerance)
{
    Outcome o{plainlySimplified(traced, tolerance), traced, {}};
    o.report = SimplifyWithoutCrossings(o.result, tolerance);
    for (std::size_t l = 0; l < traced.size(); ++l) {
        EXPECT_EQ(o.result[l].size(), traced[l].size());
        for (std::size_t c = 0; c < traced[l].size(); ++c) {
            const auto &before = traced[l][c].Pontos, &after = o.result[l][c].Pontos;
            const std::string where = "level " + std::to_string(l) + " curve " + std::to_string(c);
            if (before.size() < 2) {
                EXPECT_EQ(after.size(), before.size()) << where;
                continue;
            }
            EXPECT_GE(after.size(), 2u) << where;
            if (after.size() < 2)
                continue;
            EXPECT_TRUE(same(after.front(), before.front()) && same(after.back(), before.back()))
                << where;
            EXPECT_TRUE(isSubsequence(after, before)) << where;
            EXPECT_TRUE(isSubsequence(o.plain[l][c].Pontos, after)) << where;
        }
    }
    EXPECT_EQ(o.report.tracedPoints, pointCount(traced));
    EXPECT_EQ(o.report.plainKept, pointCount(o.plain));
    EXPECT_EQ(o.report.plainKept + o.report.extraKept, pointCount(o.result));
    EXPECT_EQ(meetings(o.result), std::vector<std::string>{});
    return o;
}

// Even-odd rule in long double: enough for the hand-made shapes below.
bool insidePolygon(const tPonto& x, const std::vector<tPonto>& polygon)
{
    bool inside = false;
    for (std::size_t k = 0, j = polygon.size() - 1; k < polygon.size(); j = k++) {
        const tPonto &a = polygon[k], &b = polygon[j];
        if ((a.Y > x.Y) != (b.Y > x.Y) &&
            x.X < a.X + (static_cast<long double>(b.X) - a.X) * (x.Y - a.Y) / (b.Y - a.Y))
            inside = !inside;
    }
    return inside;
}

// --- Hand-made shapes ----------------------------------------------------------

tPontos curve(std::vector<tPonto> points)
{
    return {std::move(points)};
}

// From (0, 0) to (10, 0), up to 0.8 and down to 0.1 at each whole x between.
tPontos zigzag()
{
    tPontos z = curve({{0, 0}});
    for (int x = 1; x < 10; ++x)
        z.Pontos.push_back({double(x), x % 2 == 1 ? 0.8 : 0.1});
    z.Pontos.push_back({10, 0});
    return z;
}

TEST(SimplifyWithoutCrossings, KeepsBackWhatAShortcutWouldJumpOver)
{
    const struct {
        const char* name;
        Levels traced;
        double tolerance;
        std::vector<tPonto> expected; // the first curve of the first level
    } cases[] = {
        // 0.8    /\  /\  /\  /\  /\     A, a zigzag from (0, 0) to (10, 0), is
        //       /  \/  \/  \/  \/  \    plainly its two ends at tolerance 1, and
        // 0    A        |           A   that shortcut would cut B, which runs
        //               B               from (5, 0.3) down to (5, -2)
        {"zigzag over the end of a straight curve",
         {{zigzag(), curve({}), curve({{3, 3}})}, {curve({{5, 0.3}, {5, -2}})}},
         1,
         {{0, 0}, {1, 0.8}, {10, 0}}},
        //  0.5          A            A, a flat tent: plainly its shortcut (dashed)
        //  0   A - - - -B- - - - A   passes through B's middle point, where B
        //              / \           either touches it from below (a V) or
        // -2          B   B          crosses it, turning right inside the tent
        {"through a point of a curve that only touches",
         {{curve({{0, 0}, {2.5, 0.25}, {5, 0.5}, {7.5, 0.25}, {10, 0}})},
          {curve({{4, -2}, {5, 0}, {6, -2}})}},
         1,
         {{0, 0}, {5, 0.5}, {10, 0}}},
        {"through a point of a curve that crosses there",
         {{curve({{0, 0}, {2.5, 0.25}, {5, 0.5}, {7.5, 0.25}, {10, 0}})},
          {curve({{5, -3}, {5, 0}, {9, 0.05}})}},
         1,
         {{0, 0}, {5, 0.5}, {10, 0}}},
        //  A---------------A     the shortcut of A runs along B
        //     B=========B
        {"along a segment of another curve",
         {{curve({{0, 0}, {2.5, 0.25}, {5, 0.5}, {7.5, 0.25}, {10, 0}}), curve({{3, 0}, {7, 0}})}},
         1,
         {{0, 0}, {5, 0.5}, {10, 0}}},
        //  5   A8                    A4    A runs A0 A1 ... A8. Plainly A0-A3
        //      |                    / |    and A5-A7 are shortcuts, and A0-A3
        //  1   |    A6            /   |    cuts B. A0-A3 gets A1 back, then A2;
        //  .6  A7 - - - - - - A5      |    the traced A1-A2, back in, cuts A5-A7,
        //           A1                |    checked before it, which gets A6
        //  0    A0 /  B A2 ---------- A3   back: A as traced.
        //             B
        {"a traced segment given back cuts a shortcut checked before",
         {{curve({{0, 0}, {1, 0.8}, {2, 0}, {6, 0}, {6, 5}, {3, 0.6}, {1, 1}, {-1, 0.6}, {-1, 5}})},
          {curve({{1.5, 0.3}, {1.5, -0.5}})}},
         1,
         {{0, 0}, {1, 0.8}, {2, 0}, {6, 0}, {6, 5}, {3, 0.6}, {1, 1}, {-1, 0.6}, {-1, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = simplifyBothWays(c.traced, c.tolerance);
        EXPECT_FALSE(meetings(o.plain).empty());
        const auto& first = o.result[0][0].Pontos;
        ASSERT_EQ(first.size(), c.expected.size());
        for (std::size_t k = 0; k < first.size(); ++k)
            EXPECT_TRUE(same(first[k], c.expected[k])) << k;
    }
}

// A closed figure eight through (0, 0) three times, as at a saddle point: the
// right loop, then the left loop by the corners (-1, first) and (-1, second).
tPontos figureEight(double first, double second)
{
    tPontos eight = curve({{0, 0}, {0.5, 0.5}, {1, 1}, {1.5, 0.5}, {2, 0}});
    const std::vector<tPonto> rest = {{1.5, -0.5},        {1, -1},      {0.5, -0.5},        {0, 0},
                                      {-0.5, first / 2},  {-1, first},  {-1.5, first / 2},  {-2, 0},
                                      {-1.5, second / 2}, {-1, second}, {-0.5, second / 2}, {0, 0}};
    eight.Pontos.insert(eight.Pontos.end(), rest.begin(), rest.end());
    return eight;
}

TEST(SimplifyWithoutCrossings, CurvesThatTouchAsTracedGetNothingBack)
{
    const Levels cases[] = {
        // The loops touch at (0, 0), or cross there; the shortcuts end where
        // the other loop's do.
        {{figureEight(-1, 1)}},
        {{figureEight(1.5, -1)}},
        // Two curves of a level that end at the same point, and a third
        // that starts there.
        {{curve({{0, 0}, {2, 0.01}, {4, 0}}), curve({{4, 4}, {4.01, 2}, {4, 0}}),
          curve({{4, 0}, {6, -0.01}, {8, 0}})}},
    };
    for (const Levels& traced : cases) {
        const Outcome o = simplifyBothWays(traced, 0.1);
        EXPECT_EQ(o.report.extraKept, 0);
    }
}

TEST(SimplifyWithoutCrossings, ANarrowUDoesNotCutItself)
{
    // 1    +-----------+  +------+
    //      |            \/        \      the upper arm dips to 0.05 and keeps its dip;
    // 0.45 +            0.05       >     the lower arm, a shortcut plainly, would cut it
    // 0     \_____________________/
    //      0            5          10
    const Levels traced = {
        {curve({{0, 0.45}, {1, 0}, {9, 0}, {10, 0.5}, {9, 1}, {6, 1}, {5, 0.05}, {4, 1}, {0, 1}})}};
    const Outcome o = simplifyBothWays(traced, 0.5);
    EXPECT_FALSE(meetings(o.plain).empty());
    EXPECT_GT(o.report.extraKept, 0);
}

TEST(SimplifyWithoutCrossings, ClosedCurves)
{
    // A closed curve round the origin: thinned plainly at 1.1 it becomes
    // the spike (1, 0) (-1, 0) (1, 0), which runs along itself and through
    // the short curve B across the middle.
    std::vector<tPonto> loop;
    for (int k = 0; k < 16; ++k)
        loop.push_back({std::cos(k * std::numbers::pi / 8), std::sin(k * std::numbers::pi / 8)});
    loop.push_back(loop.front());
    const tPontos b = curve({{0, 0.5}, {0.02, 0}, {0, -0.5}});

    for (const Levels& traced : {Levels{{curve(loop)}}, Levels{{curve(loop)}, {b}}}) {
        SCOPED_TRACE(traced.size());
        const Outcome o = simplifyBothWays(traced, 1.1);
        EXPECT_FALSE(meetings(o.plain).empty());
        const auto& closed = o.result[0][0].Pontos;
        EXPECT_GE(closed.size(), 4u); // an outline with room inside, not a spike
        if (traced.size() == 2) {
            // The bottom and top of the loop come back, one for each side of B.
            ASSERT_EQ(closed.size(), 5u);
            for (int k = 0; k < 5; ++k)
                EXPECT_TRUE(same(closed[static_cast<std::size_t>(k)],
                                 loop[static_cast<std::size_t>(4 * k)]));
        }
    }
}

TEST(SimplifyWithoutCrossings, KeepsASmallLoopOnItsSide)
{
    // 10 +-------+        A closed square with a bump 0.4 wide on its right
    //    |       |        side; in the bump a small closed curve of the next
    //    |       >o       level. Thinned plainly at 0.5 the bump goes and the
    //    |       |        small curve would lie outside the square without
    //  0 +-------+        crossing anything.
    const Levels traced = {
        {curve({{0, 0}, {10, 0}, {10, 4}, {10.4, 4.5}, {10, 5}, {10, 10}, {0, 10}, {0, 0}})},
        {curve({{10.2, 4.5}, {10.15, 4.55}, {10.1, 4.5}, {10.15, 4.45}, {10.2, 4.5}})}};
    const Outcome o = simplifyBothWays(traced, 0.5);
    const tPonto small = traced[1][0].Pontos.front();
    EXPECT_FALSE(insidePolygon(small, o.plain[0][0].Pontos));
    EXPECT_TRUE(insidePolygon(small, o.result[0][0].Pontos));
}

TEST(SimplifyWithoutCrossings, NothingToDo)
{
    Levels none;
    const CrossingFreeReport empty = SimplifyWithoutCrossings(none, 0.1);
    EXPECT_EQ(empty.tracedPoints + empty.plainKept + empty.extraKept, 0);

    Levels shortOnes = {{}, {curve({}), curve({{1, 2}})}};
    const CrossingFreeReport report = SimplifyWithoutCrossings(shortOnes, 0.1);
    EXPECT_EQ(report.tracedPoints, 0);
    ASSERT_EQ(shortOnes[1][1].Pontos.size(), 1u);
}

// --- Dense surveys ---------------------------------------------------------------

// Traces a steep, wavy surface of `count` random points on a square of
// `side` metres at survey coordinates, every `step` from `low` to `high`, as
// the run does.
Levels traceSurvey(int count, unsigned seed, double side, double low, double high, double step)
{
    auto store = std::make_unique<TDelaunay>();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> u(0, side);
    store->AllocateArrays(count + 3);
    store->Reset();
    store->SetOrigin(660000, 7196000);
    store->MaxDistance = 500000;
    for (int k = 0; k < count; ++k) {
        const double x = u(random), y = u(random);
        const double z =
            100 + 6 * std::sin(x / 3.1) * std::cos(y / 2.3) + 0.9 * x + 0.4 * std::sin(7 * y + x);
        store->AddPoint(x + 0.123, y + 6000.456, std::nearbyint(z * 1000) / 1000);
    }
    NoProgress none;
    store->Triangulate(none);
    store->SortTrianglesByZ(1, store->TriangleCount);
    Levels levels;
    // Elevations are whole millimetres, levels half a millimetre off.
    for (double level = low + 0.0005; level <= high; level += step) {
        tSegmentos pieces;
        CutTrianglesAtLevel(*store, level, false, true, pieces);
        tCurveList curves;
        if (!pieces.empty())
            ChainSegments(pieces, store->OriginX, store->OriginY, curves);
        levels.push_back(std::move(curves));
    }
    return levels;
}

TEST(SimplifyWithoutCrossings, DenseSurveys)
{
    // Contours a few centimetres apart, thinned at a tolerance of their spacing
    // or more.
    const struct {
        int count;
        unsigned seed;
        double side, low, high, step, tolerance;
    } surveys[] = {
        {3000, 1, 60, 120, 125, 0.1, 0.1},
        {1000, 3, 40, 110, 130, 0.25, 0.3},
    };
    for (const auto& s : surveys) {
        SCOPED_TRACE(s.seed);
        const Levels traced = traceSurvey(s.count, s.seed, s.side, s.low, s.high, s.step);
        ASSERT_EQ(meetings(traced), std::vector<std::string>{});
        const Outcome o = simplifyBothWays(traced, s.tolerance);
        EXPECT_FALSE(meetings(o.plain).empty());
        EXPECT_GT(o.report.extraKept, 0);
        EXPECT_LT(o.report.plainKept + o.report.extraKept, o.report.tracedPoints);
    }
}

} // namespace
} // namespace dtm
