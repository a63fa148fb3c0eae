#include "base/error.h"
#include "support/recording_progress.h"
#include "tin/delaunay.h"
#include "tin/predicates.h"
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
        // The new triangles take the slots of those they replace.
        EXPECT_EQ(store->TriangleCount, plain->TriangleCount);
        EXPECT_EQ(store->LineOutcome.Cavities, 1);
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
        EXPECT_EQ(store->TriangleCount, plain->TriangleCount) << c.name;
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

// Cavities a greedy fill got wrong once (a new triangle holding a corner of
// another, a crossed neighbour left out of the cavity, a triangle walled in by
// crossed ones).
TEST(BreakLines, AwkwardCavitiesComeOutSound)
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
            EXPECT_TRUE(store->LineOutcome.Unenforced.empty()) << c.name;
        }
    }
}

TEST(BreakLines, ALongSegmentAcrossHundredsOfTriangles)
{
    // A strip 130 m long and 4 m wide, points about 0.3 m apart, and a break
    // line along it: several hundred crossed triangles in one cavity.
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
    EXPECT_EQ(store->LineOutcome.Cavities, 1);
}

TEST(BreakLines, RandomSurveysKeepEverySegmentAsAnEdge)
{
    TLineOutcome total;
    int unenforced = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        const int n = 100 + static_cast<int>(seed * 37 % 700);
        const int lines = 5 + static_cast<int>(seed * 13 % 60);
        RandomSurvey survey(seed, n, lines, kFrames[seed % 2]);
        // Every third store has room for its points only, as when the
        // segments are added by hand.
        const bool tight = seed % 3 == 0;
        const std::int64_t slots =
            tight ? n + 3 : n + 5 * static_cast<std::int64_t>(survey.segments.size());
        auto store = load(survey.points, survey.segments, slots);
        store->WideLineSearch = seed % 5 == 0;
        // Neighbours are linked after enforcement; no angle is below 0.
        store->EliminateBorders = seed % 4 == 1;
        store->Triangulate(none);
        const auto r = checkBreakLines(*store, store->EliminateBorders);
        EXPECT_TRUE(r.faults.empty()) << "seed " << seed << ":\n" << describe(r);
        total.Cavities += store->LineOutcome.Cavities;
        unenforced += static_cast<int>(store->LineOutcome.Unenforced.size());
    }
    EXPECT_EQ(unenforced, 0);
    RecordProperty("cavities", total.Cavities);
}

// The constrained Delaunay property by brute force: no point lies strictly
// inside a surface triangle's circumcircle unless a forced segment stands
// between the triangle and the point. Duplicates left out are no points.
std::string constrainedDelaunayFault(const TDelaunay& store)
{
    const auto& V = store.Vertex;
    std::vector<std::pair<std::int32_t, std::int32_t>> forced;
    for (std::int32_t s = 1; s < store.NextLine; ++s)
        if (store.Linhas[s].V1 != store.Linhas[s].V2 && store.Linhas[s].Ignore == 0)
            forced.emplace_back(store.Linhas[s].V1, store.Linhas[s].V2);
    const auto properlyCross = [&](double ax, double ay, double bx, double by, std::int32_t c,
                                   std::int32_t d) {
        const double s1 = orient2d(ax, ay, bx, by, V[c].X, V[c].Y);
        const double s2 = orient2d(ax, ay, bx, by, V[d].X, V[d].Y);
        const double s3 = orient2d(V[c].X, V[c].Y, V[d].X, V[d].Y, ax, ay);
        const double s4 = orient2d(V[c].X, V[c].Y, V[d].X, V[d].Y, bx, by);
        return ((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) &&
               ((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0));
    };
    for (const auto& t : surface(store)) {
        const TVertex &a = V[t[0]], &b = V[t[1]], &c = V[t[2]];
        const double turn = orient2d(a.X, a.Y, b.X, b.Y, c.X, c.Y);
        const double cx = (a.X + b.X + c.X) / 3, cy = (a.Y + b.Y + c.Y) / 3;
        for (std::int32_t p = 1; p < store.NextPoint; ++p) {
            if (V[p].Skip != 0 || p == t[0] || p == t[1] || p == t[2])
                continue;
            const double in = incircle(a.X, a.Y, b.X, b.Y, c.X, c.Y, V[p].X, V[p].Y);
            if (!(turn > 0 ? in > 0 : in < 0))
                continue;
            bool hidden = false;
            for (const auto& [u, w] : forced)
                hidden = hidden || properlyCross(cx, cy, V[p].X, V[p].Y, u, w);
            if (!hidden)
                return "point " + std::to_string(p) + " inside the circle of " +
                       std::to_string(t[0]) + " " + std::to_string(t[1]) + " " +
                       std::to_string(t[2]);
        }
    }
    return "";
}

// The triangles made around the forced segments are the constrained Delaunay
// triangulation, with the plain and the reference triangulation beneath.
TEST(BreakLines, TheSurfaceIsTheConstrainedDelaunayTriangulation)
{
    for (unsigned seed : {3u, 21u, 40u, 77u}) {
        for (bool reference : {false, true}) {
            RandomSurvey survey(seed, 300, 30, kFrames[1]);
            auto store = load(survey.points, survey.segments, 300 + 5 * 30);
            store->ReferenceTriangulation = reference;
            store->Triangulate(none);
            const auto r = checkBreakLines(*store);
            EXPECT_TRUE(r.faults.empty()) << seed << ":\n" << describe(r);
            EXPECT_EQ(constrainedDelaunayFault(*store), "") << seed << " " << reference;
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
