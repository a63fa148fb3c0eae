#include "base/error.h"
#include "support/recording_progress.h"
#include "tin/cavity.h"
#include "tin/delaunay.h"
#include "tin/triangulation_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <set>

namespace dtm {
namespace {

NoProgress none;

using test::checkBreakLines;

std::string describe(const test::OracleReport& r)
{
    std::string s;
    for (const auto& f : r.faults)
        s += f + "\n";
    return s;
}

struct Point {
    long double e, n;
};

struct Segment {
    long double e1, n1, e2, n2;
};

// A store loaded as the loaders do it: the origin from the first point,
// points and segments relative to it.
std::unique_ptr<TDelaunay> load(const std::vector<Point>& points,
                                const std::vector<Segment>& segments, std::int64_t slots)
{
    auto store = std::make_unique<TDelaunay>();
    store->AllocateArrays(slots);
    store->Reset();
    store->MaxDistance = 500000;
    store->EnforceLines = true;
    store->SetOrigin(points[0].e, points[0].n);
    const long double ox = store->OriginX, oy = store->OriginY;
    for (std::size_t i = 0; i < points.size(); ++i)
        store->AddPoint(static_cast<double>(points[i].e - ox),
                        static_cast<double>(points[i].n - oy), static_cast<double>(100 + i % 17));
    for (const Segment& s : segments)
        store->AddLine(static_cast<double>(s.e1 - ox), static_cast<double>(s.n1 - oy),
                       static_cast<double>(s.e2 - ox), static_cast<double>(s.n2 - oy));
    return store;
}

// A random survey about 10 m between points with break lines between its
// points: short ones to near neighbours, long ones across many triangles,
// chains that touch at their points, repeats drawn both ways, zero-length
// ones and ends a centimetre off their point. No two break lines cross and
// none passes through a point, as a surveyor's would not.
struct RandomSurvey {
    std::vector<Point> points;
    std::vector<Segment> segments;

    RandomSurvey(unsigned seed, int n, int lines, Point base)
    {
        std::mt19937_64 rng(seed);
        std::uniform_real_distribution<double> u(0, 1);
        const double side = 10 * std::sqrt(static_cast<double>(n));
        const auto mm = [](double v) { return std::nearbyint(v * 1000) / 1000; };
        for (int i = 0; i < n; ++i)
            points.push_back({base.e + mm(side * u(rng)), base.n + mm(side * u(rng))});
        std::vector<std::pair<int, int>> accepted;
        const auto pick = [&](int count) { return static_cast<int>(rng() % count); };
        int chainEnd = -1;
        for (int attempt = 0; attempt < 50 * lines && static_cast<int>(accepted.size()) < lines;
             ++attempt) {
            const int kind = pick(10);
            int a = kind < 4 && chainEnd >= 0 ? chainEnd : pick(n);
            int b = a;
            if (kind == 9 && !accepted.empty()) { // a repeat, drawn either way
                const auto [p, q] = accepted[pick(static_cast<int>(accepted.size()))];
                add(p, q, u(rng) < 0.5, rng);
                continue;
            }
            if (kind == 8) { // zero length
                add(a, a, false, rng);
                continue;
            }
            const double reach = kind < 6 ? 15 : 30 + 70 * u(rng);
            b = nearestAt(points[a].e + reach * std::cos(6.283185 * u(rng)),
                          points[a].n + reach * std::sin(6.283185 * u(rng)), a);
            if (b < 0 || !fits(a, b, accepted))
                continue;
            accepted.push_back({a, b});
            add(a, b, u(rng) < 0.5, rng);
            chainEnd = b;
        }
    }

    int nearestAt(long double e, long double n, int not_) const
    {
        int best = -1;
        long double bestD = 1e30L;
        for (int p = 0; p < static_cast<int>(points.size()); ++p) {
            const long double d =
                (points[p].e - e) * (points[p].e - e) + (points[p].n - n) * (points[p].n - n);
            if (p != not_ && d < bestD) {
                bestD = d;
                best = p;
            }
        }
        return best;
    }

    static long double turn(const Point& a, const Point& b, const Point& c)
    {
        return (b.e - a.e) * (c.n - a.n) - (b.n - a.n) * (c.e - a.e);
    }

    // Crosses no accepted segment and keeps clear of every other point.
    bool fits(int a, int b, const std::vector<std::pair<int, int>>& accepted) const
    {
        const Point &pa = points[a], &pb = points[b];
        const long double length = std::hypot(pb.e - pa.e, pb.n - pa.n);
        for (int p = 0; p < static_cast<int>(points.size()); ++p) {
            if (p == a || p == b)
                continue;
            const Point& q = points[p];
            const long double along =
                ((q.e - pa.e) * (pb.e - pa.e) + (q.n - pa.n) * (pb.n - pa.n)) / (length * length);
            if (along > -0.01L && along < 1.01L && std::fabs(turn(pa, pb, q)) / length < 0.01L)
                return false;
        }
        for (const auto& [c, d] : accepted) {
            if (c == a || c == b || d == a || d == b)
                continue;
            const Point &pc = points[c], &pd = points[d];
            if (turn(pa, pb, pc) * turn(pa, pb, pd) < 0 && turn(pc, pd, pa) * turn(pc, pd, pb) < 0)
                return false;
        }
        return true;
    }

    void add(int a, int b, bool backwards, std::mt19937_64& rng)
    {
        if (backwards)
            std::swap(a, b);
        std::uniform_real_distribution<double> off(-0.01, 0.01);
        const bool nudge = rng() % 4 == 0;
        segments.push_back(
            {points[a].e + (nudge ? off(rng) : 0), points[a].n + (nudge ? off(rng) : 0),
             points[b].e + (nudge ? off(rng) : 0), points[b].n + (nudge ? off(rng) : 0)});
    }
};

// The frames every fixed case runs in: small coordinates, and a UTM-sized
// northing and easting whose origin is not the survey's corner.
const Point kFrames[] = {{0, 0}, {7000000 + 3456.789L, 7000000 + 1234.567L}};

std::vector<Point> inFrame(const std::vector<std::pair<double, double>>& relative, Point base)
{
    std::vector<Point> out;
    for (const auto& [x, y] : relative)
        out.push_back({base.e + x, base.n + y});
    return out;
}

Segment between(const Point& a, const Point& b)
{
    return {a.e, a.n, b.e, b.n};
}

// Surface triangles as sorted triples of point indices.
std::vector<std::array<std::int32_t, 3>> surface(const TDelaunay& store)
{
    std::vector<std::array<std::int32_t, 3>> out;
    for (std::int32_t t = 1; t <= store.TriangleCount; ++t) {
        const TTriangle& tri = store.Triangle[t];
        if (tri.Removed != 0)
            continue;
        std::array<std::int32_t, 3> c = {tri.P1, tri.P2, tri.P3};
        std::sort(c.begin(), c.end());
        out.push_back(c);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::int32_t pointAt(const TDelaunay& store, const Point& p)
{
    return NearestPoint(store, static_cast<double>(p.e - store.OriginX),
                        static_cast<double>(p.n - store.OriginY));
}

// Four points whose Delaunay diagonal is a-b; the break line S-E is the other one.
//
//            a
//   S -------+------- E
//            b
const std::vector<std::pair<double, double>> kQuad = {{0, 0}, {10, 0.4}, {5, 1}, {5.2, -1}};

// On points sorted by X, the windowed search finds the point the plain scan
// finds: the first of equally near points, with repeated positions, equal X,
// equal distances on both sides and queries outside the points.
TEST(NearestPoint, SortedSearchFindsWhatTheScanFinds)
{
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> coordinate(0, 40); // a 0.5 m lattice: many ties
    std::vector<Point> points;
    for (int i = 0; i < 300; ++i)
        points.push_back({1000 + 0.5L * coordinate(rng), 2000 + 0.5L * coordinate(rng)});
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.e < b.e; });
    const std::unique_ptr<TDelaunay> store = load(points, {}, 4000);
    std::uniform_real_distribution<double> query(-5, 25);
    for (int q = 0; q < 2000; ++q) {
        // Half of the queries on the lattice, where distances tie.
        double x = query(rng), y = query(rng);
        if (q % 2 == 0) {
            x = std::round(x * 4) / 4;
            y = std::round(y * 4) / 4;
        }
        ASSERT_EQ(NearestPointSortedByX(*store, x, y), NearestPoint(*store, x, y)) << x << " " << y;
    }
    TDelaunay empty;
    EXPECT_EQ(NearestPointSortedByX(empty, 0, 0), 0);
}

TEST(BreakLines, ASegmentAcrossOneEdgeReplacesTheQuadrilateralsTwoTriangles)
{
    for (const Point& base : kFrames) {
        const auto pts = inFrame(kQuad, base);
        auto plain = load(pts, {}, 10);
        plain->EnforceLines = false;
        plain->Triangulate(none);
        auto store = load(pts, {between(pts[0], pts[1])}, 10);
        store->Triangulate(none);

        const std::int32_t s = pointAt(*store, pts[0]), e = pointAt(*store, pts[1]),
                           a = pointAt(*store, pts[2]), b = pointAt(*store, pts[3]);
        const auto sorted = [](std::int32_t x, std::int32_t y, std::int32_t z) {
            std::array<std::int32_t, 3> c = {x, y, z};
            std::sort(c.begin(), c.end());
            return c;
        };
        auto expected = std::vector{sorted(s, e, a), sorted(s, e, b)};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(surface(*store), expected);
        // The placeholder and the two new triangles come after the old ones,
        // which stay in their slots as Removed; new ones have corners ordered by X.
        EXPECT_EQ(store->TriangleCount, plain->TriangleCount + 3);
        for (std::int32_t t = store->TriangleCount - 1; t <= store->TriangleCount; ++t) {
            const TTriangle& tri = store->Triangle[t];
            EXPECT_LE(store->Vertex[tri.P1].X, store->Vertex[tri.P2].X);
            EXPECT_LE(store->Vertex[tri.P2].X, store->Vertex[tri.P3].X);
        }
        EXPECT_EQ(store->LineOutcome.Refilled, 0);
        EXPECT_TRUE(checkBreakLines(*store).faults.empty());
    }
}

TEST(BreakLines, SegmentsThatNeedNoNewTriangle)
{
    const auto pts = inFrame(kQuad, kFrames[1]);
    const auto near = [&](int p, double dx, double dy) {
        return Point{pts[p].e + dx, pts[p].n + dy};
    };
    const struct {
        const char* name;
        std::vector<Segment> lines;
        int ignored; // segments set aside as zero-length or repeated
    } cases[] = {
        {"already an edge", {between(pts[2], pts[3])}, 0},
        {"drawn twice, once backwards", {between(pts[2], pts[3]), between(pts[3], pts[2])}, 1},
        {"zero length", {between(pts[0], pts[0])}, 1},
        {"both ends snap to one point", {between(near(0, 0.3, 0.2), near(0, -0.2, 0.1))}, 1},
        {"ends off their points snap onto an edge",
         {between(near(2, 0.4, 0.3), near(3, -1, -2))},
         0},
    };
    auto plain = load(pts, {}, 10);
    plain->EnforceLines = false;
    plain->Triangulate(none);
    for (const auto& c : cases) {
        auto store = load(pts, c.lines, 10);
        store->Triangulate(none);
        EXPECT_EQ(surface(*store), surface(*plain)) << c.name;
        EXPECT_EQ(store->TriangleCount, plain->TriangleCount + 1) << c.name; // the placeholder
        EXPECT_EQ(store->LineOutcome.Cavities, 0) << c.name;
        int ignored = 0;
        for (std::int32_t i = 1; i < store->NextLine; ++i)
            ignored += store->Linhas[i].Ignore;
        EXPECT_EQ(ignored, c.ignored) << c.name;
        EXPECT_TRUE(checkBreakLines(*store).faults.empty()) << c.name;
    }
}

TEST(BreakLines, RepeatedSegmentsAreEnforcedOnce)
{
    const auto pts = inFrame(kQuad, kFrames[1]);
    const Segment se = between(pts[0], pts[1]), es = between(pts[1], pts[0]);
    auto once = load(pts, {se}, 10);
    once->Triangulate(none);
    for (const auto& lines : {std::vector{se, se}, std::vector{es, se, es}}) {
        auto store = load(pts, lines, 10);
        store->Triangulate(none);
        EXPECT_EQ(store->LineOutcome.Cavities, 1);
        EXPECT_EQ(surface(*store), surface(*once));
        EXPECT_EQ(store->TriangleCount, once->TriangleCount);
    }
}

TEST(BreakLines, ASegmentEndingOnADuplicatePointUsesItsTwin)
{
    // The fourth point lies 5e-7 m from S: the triangulation skips it, but the
    // segment snaps to it, as it is nearer to the drawn end.
    std::vector<std::pair<double, double>> relative = kQuad;
    relative.push_back({5e-7, 5e-7});
    const auto pts = inFrame(relative, kFrames[0]);
    auto store = load(pts, {between(pts[4], pts[1])}, 10);
    store->Triangulate(none);
    const auto r = checkBreakLines(*store);
    EXPECT_TRUE(r.faults.empty()) << describe(r);
    EXPECT_EQ(store->LineOutcome.Cavities, 1);
    EXPECT_EQ(r.surfaceTriangles, 2);
}

TEST(BreakLines, PointsExactlyOnASegmentMakeAChainOfEdges)
{
    // A 10 m grid; each segment passes through grid points, so every
    // triangle around those points is crossed and their circumradius with
    // the segment's ends is the collinear 1e38.
    const struct {
        const char* name;
        Point from, to;
    } cases[] = {{"along a row", {0, 20}, {40, 20}}, {"diagonal", {0, 0}, {40, 20}}};
    for (const Point& base : kFrames) {
        std::vector<std::pair<double, double>> grid;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j)
                grid.push_back({10.0 * i, 10.0 * j});
        const auto pts = inFrame(grid, base);
        for (const auto& c : cases) {
            auto store = load(
                pts, {{base.e + c.from.e, base.n + c.from.n, base.e + c.to.e, base.n + c.to.n}},
                static_cast<std::int64_t>(pts.size()) + 5);
            store->Triangulate(none);
            const auto r = checkBreakLines(*store);
            EXPECT_TRUE(r.faults.empty()) << c.name << ":\n" << describe(r);
            EXPECT_TRUE(store->LineOutcome.Unenforced.empty()) << c.name;
        }
    }
}

TEST(BreakLines, CollinearTriplesHaveNoCircle)
{
    EXPECT_EQ(Circumradius({0, 0}, {5, 2.5}, {10, 5}), 1e38L);
    EXPECT_EQ(Circumradius({3, 3}, {3, 3}, {7, 1}), 1e38L);
    EXPECT_NEAR(static_cast<double>(Circumradius({0, 0}, {4, 0}, {0, 3})), 2.5, 1e-12);
}

// The tests as the CAD side has always computed them, with their tolerances
// and their inclusive and strict ends.
TEST(BreakLines, CavityTestsAsTabled)
{
    const TLocalTriangle wide{{-1, 0}, {2, 3}, {12, 0}}; // spans x = 0..10
    const std::vector<TLocalTriangle> one = {wide};
    const struct {
        const char* name;
        bool result, expected;
    } cases[] = {
        {"segments crossing", SegmentsCross({0, 0}, {10, 10}, {0, 10}, {10, 0}), true},
        {"a segment touching another inside counts", SegmentsCross({0, 0}, {10, 0}, {5, 0}, {5, 7}),
         true},
        {"segments sharing an end within 1e-6 do not cross",
         SegmentsCross({0, 0}, {10, 10}, {5e-7, 0}, {10, 0}), false},
        {"parallel segments do not cross", SegmentsCross({0, 0}, {10, 0}, {2, 0}, {8, 0}), false},
        {"edges crossing", EdgesCross({0, 0}, {10, 10}, {0, 10}, {10, 0}), true},
        {"an edge touching another inside does not count",
         EdgesCross({0, 0}, {10, 0}, {5, 0}, {5, 7}), false},
        {"edges crossing near an end", EdgesCross({0, 0}, {10, 10}, {-1, 10}, {0.002, 0}), true},
        {"edges with ends 0.0005 apart do not cross",
         EdgesCross({0, 0}, {10, 10}, {-1, 10}, {0.0005, 0}), false},
        {"a corner inside the candidate", CornerInside(one, {0, -5}, {2, 10}, {10, -5}), true},
        {"a corner within 0.001 of a candidate corner is outside",
         CornerInside(one, {0, -5}, {2.0005, 3.0005}, {10, -5}), false},
        {"an entry that does not span the candidate is not looked at",
         CornerInside(one, {-2, -5}, {2, 10}, {10, -5}), false},
        {"the same triangle within 1e-4, corners in another order",
         TriangleExists(one, {12.00005, 0}, {-1, 0.00005}, {2, 3}), true},
        {"corners 2e-4 apart make another triangle",
         TriangleExists(one, {12, 0}, {-1, 0.0002}, {2, 3}), false},
        {"only entries starting at or left of the candidate are compared",
         TriangleExists(one, {12, 0}, {-1.00005, 0}, {2, 3}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
    EXPECT_EQ(SignedDistance({0, 0}, {10, 0}, {5, -2}), 2); // right of start -> end
    EXPECT_EQ(SignedDistance({0, 0}, {10, 0}, {5, 3}), -3); // left
    EXPECT_EQ(SignedDistance({0, 0}, {10, 0}, {7, 0}), 0);
    EXPECT_EQ(SignedDistance({4, 4}, {4, 4}, {7, 1}), 0); // the ends coincide
}

TEST(BreakLines, FindCrossedTrianglesRetiresThoseLeftOfTheSegment)
{
    // Triangle 1 spans x = 2..8, left of the segment from x = 10 to 20;
    // triangles 2 and 3 are the quadrilateral the segment crosses.
    for (const bool wide : {false, true}) {
        TDelaunay store;
        store.AllocateArrays(10);
        store.Reset();
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{
                 {2, 0}, {5, 3}, {8, 0}, {10, 0}, {15, -1}, {15, 1}, {20, 0}})
            store.AddPoint(x, y, 0);
        store.Triangle[1] = {1, 2, 3, 0};
        store.Triangle[2] = {4, 5, 6, 0};
        store.Triangle[3] = {5, 6, 7, 0};
        store.TriangleCount = 3;
        store.AddLine(10, 0, 20, 0);
        store.WideLineSearch = wide;
        store.Complete =
            ZeroFilledArray<std::uint8_t>(static_cast<std::size_t>(store.TriangleCapacity));
        // The last triangle is looked at once more after the scan.
        EXPECT_EQ(store.FindCrossedTriangles(1), (std::vector<std::int32_t>{2, 3, 3})) << wide;
        // Its width, added, takes triangle 1 past the segment's start.
        EXPECT_EQ(store.Complete[1], wide ? 0 : 1);
        EXPECT_EQ(store.Complete[2] + store.Complete[3], 0);
    }
}

// Inputs on which the plain fill leaves a hole or an overlap; each is filled
// again side by side, and the surface comes out sound.
TEST(BreakLines, CavitiesThePlainFillGetsWrong)
{
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> points;
        int from, to;
    } cases[] = {
        // The segment 0-1 crosses (1,2,4), (2,3,4), (3,4,0); (2,3,0) stays.
        // The exhaustive fill adds (1,2,0), which holds point 3: no edge of it
        // crosses an edge of (1,2,3), (1,3,0) or (2,3,0), and the corner test
        // only looks at triangles as wide as the candidate. Overlap.
        //
        //   1 .
        //     |   `  .   4
        //     |           ` .
        //     |                ` .  0
        //     2--3 . . . . . . . .'
        {"a new triangle holds a corner of another",
         {{26.215, 127.727},
          {5.464, 141.440},
          {8.920, 123.496},
          {9.982, 123.842},
          {12.140, 137.502}},
         0,
         1},
        // Triangle (1,2,3) lies wholly left of the segment's start 4, so it is
        // retired and not among the local triangles; the greedy (1,3,4)
        // crosses it unseen, blocks (2,3,4), and is removed by the clean-up.
        // Hole.
        {"a retired neighbour is crossed",
         {{162.179, 156.526},
          {150.397, 136.124},
          {154.548, 169.231},
          {148.056, 159.535},
          {152.537, 130.757},
          {152.322, 153.688}},
         4,
         2},
        // Thin triangles fan out from a point just beside the segment; one of
        // them is not crossed but walled in by crossed ones, so the cavity has
        // a hole, and the side fill takes the walled-in triangle in.
        {"a triangle walled in by the cavity",
         {{161.800, 106.928},
          {162.298, 106.821},
          {149.539, 91.245},
          {163.652, 100.986},
          {168.865, 125.181},
          {150.452, 108.644},
          {165.667, 120.529}},
         4,
         2},
    };
    for (const Point& base : kFrames) {
        for (const auto& c : cases) {
            const auto pts = inFrame(c.points, base);
            auto store = load(pts, {between(pts[c.from], pts[c.to])}, 10);
            store->Triangulate(none);
            const auto r = checkBreakLines(*store);
            EXPECT_TRUE(r.faults.empty()) << c.name << ":\n" << describe(r);
            EXPECT_EQ(store->LineOutcome.Refilled, 1) << c.name;
            EXPECT_TRUE(store->LineOutcome.Unenforced.empty()) << c.name;
        }
    }
}

TEST(BreakLines, ACavityTooLargeForTheListsIsFilledSideBySide)
{
    // A strip 130 m long and 4 m wide, points about 0.3 m apart, and a break
    // line along it: several hundred crossed triangles, more local triangles than the
    // 2000 the lists hold. (The plain fill is cubic in a side's points: on a
    // cavity just small enough for its lists it runs for half a minute.)
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    const auto mm = [](double v) { return std::nearbyint(v * 1000) / 1000; };
    std::vector<Point> pts = {{0.2, 2}, {129.8, 2.1}};
    for (int i = 0; i < 6000; ++i)
        pts.push_back({mm(130 * u(rng)), mm(4 * u(rng))});
    auto store = load(pts, {between(pts[0], pts[1])}, static_cast<std::int64_t>(pts.size()) + 5);
    store->Triangulate(none);
    const auto r = checkBreakLines(*store);
    EXPECT_TRUE(r.faults.empty()) << describe(r);
    EXPECT_EQ(store->LineOutcome.Oversize, 1);
    EXPECT_EQ(store->LineOutcome.Refilled, 0);
}

TEST(BreakLines, RandomSurveysKeepEverySegmentAsAnEdge)
{
    TLineOutcome total;
    int unenforced = 0;
    bool grew = false;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        const int n = 100 + static_cast<int>(seed * 37 % 700);
        const int lines = 5 + static_cast<int>(seed * 13 % 60);
        RandomSurvey survey(seed, n, lines, kFrames[seed % 2]);
        // Every third store has room for its points only, as when the
        // segments are added by hand; the triangle arrays must grow.
        const bool tight = seed % 3 == 0;
        const std::int64_t slots =
            tight ? n + 3 : n + 5 * static_cast<std::int64_t>(survey.segments.size());
        auto store = load(survey.points, survey.segments, slots);
        const std::int32_t capacity = store->TriangleCapacity;
        store->WideLineSearch = seed % 5 == 0;
        // Neighbours are linked after enforcement; no angle is below 0.
        store->EliminateBorders = seed % 4 == 1;
        store->Triangulate(none);
        const auto r = checkBreakLines(*store, store->EliminateBorders);
        EXPECT_TRUE(r.faults.empty()) << "seed " << seed << ":\n" << describe(r);
        total.Cavities += store->LineOutcome.Cavities;
        total.Refilled += store->LineOutcome.Refilled;
        total.Oversize += store->LineOutcome.Oversize;
        unenforced += static_cast<int>(store->LineOutcome.Unenforced.size());
        grew = grew || store->TriangleCapacity > capacity;
    }
    EXPECT_TRUE(grew);
    EXPECT_EQ(unenforced, 0);
    RecordProperty("cavities", total.Cavities);
    RecordProperty("refilled", total.Refilled);
}

// The surface by its corners' positions, so that it does not depend on the
// point order: FNV-1a over the sorted triangles.
std::uint64_t fingerprint(const TDelaunay& store)
{
    std::vector<std::array<double, 6>> triangles;
    for (const auto& t : surface(store)) {
        std::array<std::pair<double, double>, 3> c;
        for (int k = 0; k < 3; ++k)
            c[k] = {store.Vertex[t[k]].X, store.Vertex[t[k]].Y};
        std::sort(c.begin(), c.end());
        triangles.push_back(
            {c[0].first, c[0].second, c[1].first, c[1].second, c[2].first, c[2].second});
    }
    std::sort(triangles.begin(), triangles.end());
    std::uint64_t h = 14695981039346656037ull;
    for (const auto& t : triangles)
        for (double v : t) {
            std::uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            for (int k = 0; k < 8; ++k)
                h = (h ^ ((bits >> (8 * k)) & 0xff)) * 1099511628211ull;
        }
    return h;
}

// What enforcement makes on a few fixed surveys, to hold faster versions to
// the same triangles and the same number of triangle slots. A change here is
// a change of results, not of speed.
TEST(BreakLines, ResultsStayTheSame)
{
    const struct {
        unsigned seed;
        bool wide;
        std::int32_t triangleCount, refilled;
        std::uint64_t fingerprint;
    } cases[] = {
        {3, false, 1559, 1, 17315003043808289650ull},
        {21, false, 1555, 0, 5669597251623423203ull},
        {40, true, 1616, 0, 11576672806631079677ull},
        {77, false, 1637, 2, 4084211733735515444ull},
    };
    for (const auto& c : cases) {
        for (bool reference : {false, true}) {
            RandomSurvey survey(c.seed, 600, 60, kFrames[1]);
            auto store = load(survey.points, survey.segments, 600 + 5 * 60);
            store->WideLineSearch = c.wide;
            store->ReferenceTriangulation = reference;
            store->Triangulate(none);
            EXPECT_EQ(store->TriangleCount, c.triangleCount) << c.seed << " " << reference;
            EXPECT_EQ(store->LineOutcome.Refilled, c.refilled) << c.seed << " " << reference;
            EXPECT_EQ(fingerprint(*store), c.fingerprint) << c.seed << " " << reference;
        }
    }
}

TEST(BreakLines, ProgressAndCancel)
{
    // 300 segments: one progress step for every 3.
    RandomSurvey survey(5, 700, 300, kFrames[1]);
    ASSERT_GE(survey.segments.size(), 300u);
    survey.segments.resize(300);
    auto store = load(survey.points, survey.segments, 700 + 5 * 300);
    test::RecordingProgress progress;
    int steps = 0, rangeMax = 0;
    progress.onPoll = [&] {
        if (progress.statuses.back() != "Processando Linhas Obrigatórias. . .")
            return;
        rangeMax = progress.max;
        if (++steps == 10)
            store->Cancelled = true;
    };
    store->Triangulate(progress);
    EXPECT_EQ(rangeMax, 100);
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Calculando Triangulação . . .",
                                                           "Processando Linhas Obrigatórias. . .",
                                                           "Classificando Triângulos . . .",
                                                           "Filtrando Triangulação . . ."}));
    // The tenth step comes at segment 30, which is not processed; the
    // segments before it stay enforced and the surface stays whole.
    std::set<std::int32_t> open;
    for (const std::string& fault : checkBreakLines(*store).faults) {
        std::int32_t segment = 0;
        ASSERT_EQ(std::sscanf(fault.c_str(), "segment %d", &segment), 1) << fault;
        open.insert(segment);
    }
    ASSERT_FALSE(open.empty());
    EXPECT_GE(*open.begin(), 30);
}

} // namespace
} // namespace dtm
