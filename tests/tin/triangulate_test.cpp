/*
 * Runs the whole Triangulate pass on generated and real surveys and judges the outcome. Points
 * from shape or from a literal list go through load, which stores them relative to an origin;
 * Triangulate then builds the triangles, and checkTriangulation returns faults and counts to
 * compare with known formulas. Setting ReferenceTriangulation selects the sweep, which serves as a
 * second answer for the same data. Triangulate may reorder the points, so results are compared
 * through counts, absolute positions or a second store loaded identically. Other tests cover
 * refused input, duplicates, cancelling and progress texts.
 */
#include "base/error.h"
#include "input/exchange_points.h"
#include "support/recording_progress.h"
#include "tin/delaunay.h"
#include "tin/triangulation_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>

namespace dtm {
namespace {

// For the calls that neither show progress nor cancel.
NoProgress none;

using test::checkTriangulation;

// Absolute values stay in long double so that the large origin can be subtracted before anything
// is narrowed to double.
struct Point {
    long double e, n, z;
};

// A store loaded the way the exchange-file loader does it.
std::unique_ptr<TDelaunay> load(const std::vector<Point>& points)
{
    auto store = std::make_unique<TDelaunay>();
    store->AllocateArrays(static_cast<std::int64_t>(points.size()) + 3);
    store->Reset();
    // Longer than the sides found in the survey-sized shapes, so the length filter takes no
    // triangle away from them.
    store->MaxDistance = 500000;
    // The first point sets the origin, cut to a multiple of 10000: 665000 is stored as 5000
    // against 660000. An empty list has no such point and leaves the origin alone.
    if (!points.empty())
        store->SetOrigin(points[0].e, points[0].n);
    for (const Point& p : points)
        store->AddPoint(static_cast<double>(p.e - store->OriginX),
                        static_cast<double>(p.n - store->OriginY), static_cast<double>(p.z));
    return store;
}

std::string describe(const test::OracleReport& r)
{
    std::string s;
    for (const auto& f : r.faults)
        s += f + "\n";
    return s;
}

// Survey-like data shapes, all at UTM-sized coordinates.
std::vector<Point> shape(const std::string& name, int n, unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::normal_distribution<double> g(0, 1);
    const long double e0 = 660000, n0 = 7196000;
    std::vector<Point> pts;
    // Rounds to whole millimetres, 12.34567 to 12.346. The duplicates shape bypasses it, as
    // rounding would wipe out offsets of 3e-7.
    const auto mm = [](long double v) { return std::nearbyint(v * 1000) / 1000; };
    for (int i = 0; i < n; ++i) {
        long double x = 0, y = 0;
        if (name == "uniform") {
            x = 1000 * u(rng);
            y = 800 * u(rng);
        } else if (name == "clustered") {
            // The five cluster centres are (0,0), (200,150), (400,300), (600,0) and (800,150),
            // with a spread of 15 around them.
            const int c = i % 5;
            x = 200 * c + 15 * g(rng);
            y = 150 * (c % 3) + 15 * g(rng);
        } else if (name == "strip") {
            x = 60 * u(rng);
            y = 2000 * u(rng);
        } else if (name == "collinear runs") {
            // One point in seven is scattered; the other six share an X and lie on the rows at 100
            // to 600. For i = 15, run is 1 and i / 7 is 2, which gives (27, 100).
            const int run = i % 7;
            x = run == 0 ? 1000 * u(rng) : 13.5 * (i / 7);
            y = run == 0 ? 1000 * u(rng) : 100.0 * run;
        } else if (name == "duplicates") {
            x = 500 * u(rng);
            y = 500 * u(rng);
            // Of four points in a row, the first and last are new, the second copies the first and
            // the third lies just beside it. Each pass pushes exactly one point, so pts[i - 1] and
            // pts[i - 2] are the ones just made.
            if (i % 4 == 1) {
                x = pts[i - 1].e - e0; // exact duplicate
                y = pts[i - 1].n - n0;
            } else if (i % 4 == 2) {
                x = pts[i - 2].e - e0 + 3e-7; // below the duplicate distance
                y = pts[i - 2].n - n0 - 2e-7;
            }
            pts.push_back({e0 + x, n0 + y, 100 + u(rng)});
            continue;
        }
        pts.push_back({e0 + mm(x), n0 + mm(y), 800 + 50 * u(rng)});
    }
    return pts;
}

TEST(Triangulate, RandomDataShapesAreDelaunay)
{
    for (const char* name : {"uniform", "clustered", "strip", "collinear runs", "duplicates"}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            auto store = load(shape(name, 1500, seed));
            store->Triangulate(none);
            const auto r = checkTriangulation(*store);
            EXPECT_TRUE(r.faults.empty()) << name << " seed " << seed << ":\n" << describe(r);
            const std::string kind = name;
            if (kind == "uniform" || kind == "clustered") {
                // A triangulation of n points with h of them on the hull has 2n - 2 - h triangles;
                // the corners of a square give 8 - 2 - 4 = 2.
                EXPECT_EQ(r.surfaceTriangles, 2 * r.distinctPoints - 2 - r.hullVertices) << name;
            }
            if (kind == "duplicates") {
                // Two points in four are distinct, so 375 groups leave 750.
                EXPECT_EQ(r.distinctPoints, 1500 / 4 * 2);
            }
        }
    }
}

// Where no four points lie on one circle the Delaunay triangulation is
// unique: the walking insertion and the sweep it replaced must leave the
// store exactly alike, triangle order included, since the drawing follows it.
TEST(Triangulate, TheWalkMakesTheSweepsTriangles)
{
    // The collinear runs are left out because their rows form rectangles. Four corners on one
    // circle allow either diagonal, and the two methods may pick differently.
    for (const char* name : {"uniform", "clustered", "strip", "duplicates"}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            auto fast = load(shape(name, 1500, seed));
            auto reference = load(shape(name, 1500, seed));
            reference->ReferenceTriangulation = true;
            fast->Triangulate(none);
            reference->Triangulate(none);
            ASSERT_EQ(fast->TriangleCount, reference->TriangleCount) << name << " " << seed;
            // Corner numbers can be compared directly because both stores were loaded from the
            // same points in the same order. The Removed flag has to agree as well.
            for (std::int32_t t = 1; t <= fast->TriangleCount; ++t) {
                const TTriangle &a = fast->Triangle[t], &b = reference->Triangle[t];
                ASSERT_TRUE(a.P1 == b.P1 && a.P2 == b.P2 && a.P3 == b.P3 && a.Removed == b.Removed)
                    << name << " " << seed << " triangle " << t << ": " << a.P1 << " " << a.P2
                    << " " << a.P3 << " vs " << b.P1 << " " << b.P2 << " " << b.P3;
            }
            EXPECT_EQ(fast->OriginX, reference->OriginX);
            EXPECT_EQ(fast->OriginY, reference->OriginY);
        }
    }
    // A real survey: the bundled example's points.
    TDelaunay fast, reference;
    reference.ReferenceTriangulation = true;
    for (TDelaunay* store : {&fast, &reference}) {
        ExchangePoints found;
        LoadExchangePoints(*store, std::filesystem::path(DTM_EXAMPLE_SURVEY) / "dtm.dat", 0, false,
                           found, none);
        store->MaxDistance = 500000;
        store->Triangulate(none);
    }
    // Without this, two stores that loaded next to nothing would agree and the comparison would
    // prove little.
    ASSERT_GT(fast.TriangleCount, 1000);
    ASSERT_EQ(fast.TriangleCount, reference.TriangleCount);
    for (std::int32_t t = 1; t <= fast.TriangleCount; ++t) {
        const TTriangle &a = fast.Triangle[t], &b = reference.Triangle[t];
        ASSERT_TRUE(a.P1 == b.P1 && a.P2 == b.P2 && a.P3 == b.P3 && a.Removed == b.Removed)
            << "example survey, triangle " << t;
    }
}

TEST(Triangulate, GridsOfCocircularPoints)
{
    // A spacing of 0.1 and a start at 660123.45 have no exact binary form, so stored squares can
    // be very slightly off, while the other two cases are exact.
    const struct {
        double spacing;
        long double e0;
    } cases[] = {{10, 660000}, {0.1, 660123.45}, {1, 0}};
    for (const auto& c : cases) {
        std::vector<Point> pts;
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 40; ++j)
                pts.push_back({c.e0 + i * c.spacing, 7196000 + j * c.spacing, 100.0L + i});
        auto store = load(pts);
        store->Triangulate(none);
        const auto r = checkTriangulation(*store);
        EXPECT_TRUE(r.faults.empty()) << c.spacing << ":\n" << describe(r);
        // Forty points a side make 39 * 39 = 1521 squares, hence 3042 triangles whichever diagonal
        // a square gets.
        EXPECT_EQ(r.surfaceTriangles, 2 * 39 * 39) << c.spacing;
    }
}

TEST(Triangulate, SmallCases)
{
    const struct {
        const char* name;
        std::vector<Point> pts;
        int surface;
    } cases[] = {
        {"three points", {{0, 0, 1}, {10, 0, 2}, {3, 8, 3}}, 1},
        {"square", {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}, {10, 10, 4}}, 2},
        {"two points", {{0, 0, 1}, {10, 0, 2}}, 0},
        {"collinear", {{0, 0, 1}, {10, 0, 2}, {20, 0, 3}, {35, 0, 4}}, 0},
        {"a horizontal row and one point", {{0, 0, 1}, {10, 0, 2}, {20, 0, 3}, {10, 5, 4}}, 2},
    };
    for (const auto& c : cases) {
        auto store = load(c.pts);
        store->Triangulate(none);
        const auto r = checkTriangulation(*store);
        EXPECT_EQ(r.surfaceTriangles, c.surface) << c.name;
        if (c.surface > 0) {
            EXPECT_TRUE(r.faults.empty()) << c.name << ":\n" << describe(r);
        }
    }
}

TEST(Triangulate, CoincidentPointsAreSkipped)
{
    auto store = load({{0, 0, 1}, {10, 0, 2}, {0, 10, 3}, {0.0000005L, 0.0000005L, 9}});
    store->Triangulate(none);
    int skipped = 0;
    for (std::int32_t p = 1; p < store->NextPoint; ++p)
        skipped += store->Vertex[p].Skip;
    // The last point is 5e-7 from the first in X and in Y, under the limit of 1e-6. One of the
    // pair is marked, and three points remain for a single triangle.
    EXPECT_EQ(skipped, 1);
    const auto r = checkTriangulation(*store);
    EXPECT_EQ(r.surfaceTriangles, 1);
    EXPECT_TRUE(r.faults.empty()) << describe(r);
}

// Columns of a grid share their X, so duplicates are searched by Y there:
// the marks must be those of the plain scan of every later point within the
// distance in X, chains of near points included (a marks b, so b marks
// nothing, and c, near b only, stays).
TEST(Triangulate, DuplicatesInLongColumnsAreThoseOfThePlainScan)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> pick(0, 9);
    TDelaunay store;
    store.AllocateArrays(3000);
    store.Reset();
    // Each row number gets two groups of three points: one at X = 0, the other at 10, 10.0000004
    // and 10.0000008. Within a group X is always near enough, so Y decides what is a duplicate.
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 400; ++row) {
            // Columns 0-2 at one X, 3-5 spread within the distance.
            const double x = 10.0 * (column / 3) + (column < 3 ? 0 : 4e-7 * (column - 3));
            double y = row;
            switch (pick(rng)) {
            case 0:
                y += 5e-7;
                break; // near the row's other points
            case 1:
                y += 1e-6;
                break; // exactly the distance: not near
            case 2:
                y += 1.5e-6;
                break; // near only a "+5e-7" point
            default:
                break;
            }
            store.AddPoint(x, y, row);
        }
    const std::int32_t n = store.NextPoint - 1;
    // An earlier point marks later ones, so the marks depend on slot order, and the expected list
    // has to be worked out after the sort.
    store.SortPointsByX(1, n);
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(n) + 1, 0);
    for (std::int32_t a = 1; a < n; ++a) {
        // A marked point marks nothing itself. With Y at 5, 5.0000005 and 5.0000015 in that order,
        // the first marks the second, and the third, 1.5e-6 from the first, stays.
        if (expected[static_cast<std::size_t>(a)] != 0)
            continue;
        for (std::int32_t i = a + 1; i <= n; ++i)
            if (std::fabs(store.Vertex[a].X - store.Vertex[i].X) < 1e-6 &&
                std::fabs(store.Vertex[a].Y - store.Vertex[i].Y) < 1e-6)
                expected[static_cast<std::size_t>(i)] = 1;
    }
    store.MarkDuplicatePoints(1, n);
    int marked = 0;
    for (std::int32_t p = 1; p <= n; ++p) {
        ASSERT_EQ(store.Vertex[p].Skip, expected[static_cast<std::size_t>(p)]) << p;
        marked += store.Vertex[p].Skip;
    }
    // Keeps the test from passing on data with hardly any duplicates.
    EXPECT_GT(marked, 300);
}

TEST(Triangulate, TheCoordinateLimitAppliesToTheFirstPoint)
{
    const struct {
        double z;
        bool refused;
    } cases[] = {{100000.5, true}, {100000, false}};
    for (const auto& c : cases) {
        auto store = load({{5, 5, c.z}, {10, 0, 2}, {3, 8, 3}, {9, 9, 4}});
        std::string refusal;
        try {
            store->Triangulate(none);
        } catch (const SurfaceError& e) {
            refusal = e.what();
        }
        // The limit is inclusive: 100000 passes and 100000.5 does not. A refusal leaves no
        // triangles, while accepted data must give some and no message.
        EXPECT_EQ(store->TriangleCount == 0, c.refused) << c.z;
        EXPECT_EQ(refusal, c.refused ? "Triangulação não pode ser realizada com valores de "
                                       "coordenadas muito altos."
                                     : "")
            << c.z;
    }
}

TEST(Triangulate, EveryPointStaysWithinTheLargestCoordinate)
{
    // Beyond it the later stages could no longer tell millimetres apart; a
    // value too large for a double is stored as infinite.
    const struct {
        // This point is loaded second, so it never sets the origin. The accepted 9e11 and the
        // refused 1.1e12 bracket the limit, and the negative values show that size counts
        // regardless of sign.
        Point far;
        bool refused;
    } cases[] = {
        {{9e11L, 7196000, 4}, false},      {{1.1e12L, 7196000, 4}, true},
        {{660010, -1.1e12L, 4}, true},     {{660010, 7196010, -1.1e12L}, true},
        {{660010, 7196010, 1e309L}, true}, {{1e4000L, 7196010, 4}, true},
    };
    for (const auto& c : cases) {
        auto store =
            load({{660000, 7196000, 1}, c.far, {660003, 7196008, 3}, {660009, 7196009, 2}});
        std::string refusal;
        try {
            store->Triangulate(none);
        } catch (const SurfaceError& e) {
            refusal = e.what();
        }
        EXPECT_EQ(!refusal.empty(), c.refused) << c.far.e << " " << c.far.n << " " << c.far.z;
        if (c.refused) { // nothing changed: not even sorted
            EXPECT_EQ(store->Vertex[1].Z, 1);
        }
    }
}

TEST(Triangulate, A150KmCorridorIsTriangulated)
{
    // A highway survey 150 km long, its first point 120 km from the origin:
    // beyond the sweep's bounding rectangle, not beyond a double's millimetres.
    const auto corridor = [] {
        auto store = std::make_unique<TDelaunay>();
        store->AllocateArrays(3000);
        store->Reset();
        store->MaxDistance = 500000;
        store->SetOrigin(660000, 7000000);
        // The generator is seeded anew in each call, so both calls build the same corridor.
        std::mt19937 rng(8);
        std::uniform_real_distribution<double> across(0, 60), along(0, 150000);
        store->AddPoint(30, 120000, 100);
        for (int k = 1; k < 3000; ++k)
            store->AddPoint(std::nearbyint(across(rng) * 1000) / 1000,
                            std::nearbyint(along(rng) * 1000) / 1000, 100 + k % 7);
        return store;
    };
    auto store = corridor();
    store->Triangulate(none);
    const auto r = checkTriangulation(*store);
    EXPECT_TRUE(r.faults.empty()) << describe(r);
    EXPECT_EQ(r.surfaceTriangles, 2 * r.distinctPoints - 2 - r.hullVertices);

    // The sweep needs a store of its own, since the first has already been triangulated, and must
    // refuse these points with an error.
    auto reference = corridor();
    reference->ReferenceTriangulation = true;
    EXPECT_THROW(reference->Triangulate(none), SurfaceError);
}

TEST(Triangulate, NegativeRelativeCoordinatesAreShifted)
{
    // The origin comes from the first point; the others lie south-west of it.
    auto store = load({{665000, 7195000, 1},
                       {664000.5L, 7194000, 2},
                       {664990, 7194100, 3},
                       {665500, 7195500, 4}});
    // Origin plus relative value is the absolute position, which has to survive whatever happens
    // to the two parts.
    std::vector<std::pair<long double, long double>> before;
    for (std::int32_t p = 1; p < store->NextPoint; ++p)
        before.push_back(
            {store->OriginX + store->Vertex[p].X, store->OriginY + store->Vertex[p].Y});
    store->Triangulate(none);
    EXPECT_EQ(std::fmod(static_cast<double>(store->OriginX), 10000.0), 0.0);
    std::vector<std::pair<long double, long double>> after;
    for (std::int32_t p = 1; p < store->NextPoint; ++p) {
        EXPECT_GE(store->Vertex[p].X, 0);
        EXPECT_GE(store->Vertex[p].Y, 0);
        after.push_back({store->OriginX + store->Vertex[p].X, store->OriginY + store->Vertex[p].Y});
    }
    // Slots may hold different points after the run, so both lists are ordered before the exact
    // comparison.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
    EXPECT_TRUE(checkTriangulation(*store).faults.empty());
}

TEST(Triangulate, NeighboursLinkSurfaceTrianglesAcrossSharedEdges)
{
    auto store = load(shape("uniform", 800, 9));
    // This turns on the angle test for border triangles, while a minimum of 0 lets them pass, so
    // the surface is not peeled before its links are checked.
    store->EliminateBorders = true;
    store->MinAngle = 0;
    store->Triangulate(none);
    const auto r = checkTriangulation(*store, true);
    EXPECT_TRUE(r.faults.empty()) << describe(r);
}

TEST(Triangulate, CancelLeavesAPartialTriangulation)
{
    test::RecordingProgress progress;
    auto store = load(shape("uniform", 3000, 4));
    // Sets the flag from inside the run, at the tenth poll. Triangulate has to notice it and
    // return normally, keeping the triangles made so far.
    progress.onPoll = [&] {
        if (progress.polls == 10)
            store->Cancelled = true;
    };
    store->Triangulate(progress);
    EXPECT_TRUE(store->Cancelled);
    EXPECT_GT(store->TriangleCount, 0);
    EXPECT_LT(store->TriangleCount, 2 * 3000);
    // Even after a cancel, a triangle not marked Removed may refer only to stored points, whose
    // numbers end at NextPoint - 1.
    for (std::int32_t t = 1; t <= store->TriangleCount; ++t) {
        if (store->Triangle[t].Removed != 0)
            continue;
        for (std::int32_t p : {store->Triangle[t].P1, store->Triangle[t].P2, store->Triangle[t].P3})
            ASSERT_LT(p, store->NextPoint);
    }
}

TEST(Triangulate, ProgressAndStatusTexts)
{
    test::RecordingProgress progress;
    auto store = load(shape("uniform", 300, 5));
    store->Triangulate(progress);
    // The maximum is a tenth of the 300 points, and there must be at least as many polls as steps.
    EXPECT_EQ(progress.max, 30);
    EXPECT_GE(progress.polls, 30);
    // The whole list is compared, so a repeated, extra or reordered text fails too.
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Calculando Triangulação . . .",
                                                           "Classificando Triângulos . . .",
                                                           "Filtrando Triangulação . . ."}));
}

} // namespace
} // namespace dtm
