/*
 * Checks the store's sorts and its duplicate search against slow, plain versions of the same work.
 * Most tests fill a store through storeWithPoints, sort a range of it and compare it slot by slot
 * with a copy ordered by referenceQuickSort. Records with equal keys must also come out in the
 * reference's order, so the tests tag records with their starting number to tell them apart. Store
 * indices start at 1, and the reference arrays leave slot 0 unused to match.
 */
#include "base/error.h"
#include "tin/delaunay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

namespace dtm {
namespace {

// The quicksort as the CAD side has always run it, written plainly with two
// recursive calls: the oracle for the order of equal keys.
template <class T, class Key> void referenceQuickSort(std::vector<T>& a, int lo, int hi, Key key)
{
    // The order of ties follows from the middle pivot and the strict comparisons, which stop on
    // equal keys and exchange them. Two equal keys in slots 1 and 2 are swapped once, then i = 2
    // and j = 1 end the loop. Another pivot or a non-strict comparison would change the expected
    // order.
    int i = lo, j = hi;
    // A copy of the key, since the swaps may move the pivot's element.
    const auto pivot = key(a[(lo + hi) / 2]);
    do {
        while (key(a[i]) < pivot)
            ++i;
        while (pivot < key(a[j]))
            --j;
        if (i <= j) {
            std::swap(a[i], a[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    // Here j < i. An element left between the two parts equals the pivot and is already in place.
    if (lo < j)
        referenceQuickSort(a, lo, j, key);
    if (i < hi)
        referenceQuickSort(a, i, hi, key);
}

// The first point gets index 1. Only X, Y and Z are passed on, so a test that needs Skip must set
// it in the store afterwards.
std::unique_ptr<TDelaunay> storeWithPoints(const std::vector<TVertex>& points)
{
    auto owned = std::make_unique<TDelaunay>();
    TDelaunay& store = *owned;
    store.AllocateArrays(static_cast<std::int32_t>(points.size()));
    store.Reset();
    for (const TVertex& v : points)
        store.AddPoint(v.X, v.Y, v.Z);
    return owned;
}

TEST(SortPointsByX, GivesTheReferenceOrderIncludingTies)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        const int n = 1 + static_cast<int>(rng() % 400);
        std::uniform_int_distribution<int> x(0, round % 2 ? 5 : 1000); // many ties on odd rounds
        std::vector<TVertex> points(static_cast<std::size_t>(n) + 1);
        // Y holds the starting index, so comparing Y afterwards shows how points with equal X were
        // ordered.
        for (int p = 1; p <= n; ++p)
            points[p] = TVertex{static_cast<double>(x(rng)), static_cast<double>(p), 0, 0};
        std::vector<TVertex> expected = points;
        referenceQuickSort(expected, 1, n, [](const TVertex& v) { return v.X; });

        auto owned = storeWithPoints({points.begin() + 1, points.end()});
        TDelaunay& store = *owned;
        store.SortPointsByX(1, n);
        for (int p = 1; p <= n; ++p) {
            ASSERT_EQ(store.Vertex[p].X, expected[p].X);
            ASSERT_EQ(store.Vertex[p].Y, expected[p].Y) << "tie order differs at " << p;
        }
    }
}

TEST(SortPointsByX, SortsLargeAndAdverseInputsWithoutDeepRecursion)
{
    const int n = 200000;
    std::vector<TVertex> points;
    // X rises from 0 to 66665, falls from 133334 to 66668, then stays at 42.
    for (int p = 0; p < n; ++p) // sorted, reversed and constant runs
        points.push_back(TVertex{p < n / 3 ? p : p < 2 * n / 3 ? n - p : 42.0, 0, 0, 0});
    auto owned = storeWithPoints(points);
    TDelaunay& store = *owned;
    store.SortPointsByX(1, n);
    for (int p = 1; p < n; ++p)
        ASSERT_LE(store.Vertex[p].X, store.Vertex[p + 1].X);
}

TEST(SortLinesByX, TurnsSegmentsAndLeavesSnapsInPlace)
{
    TDelaunay store;
    store.AllocateArrays(3);
    store.Reset();
    store.AddLine(5, 0, 1, 2);
    store.AddLine(0.5, 9, 3, 9);
    store.Linhas[1].V1 = 11;
    store.Linhas[1].V2 = 12;
    // Even a range of one segment is turned so that its smaller X comes first. V1 and V2 don't
    // change places with the ends.
    store.SortLinesByX(1, 1);
    EXPECT_EQ(store.Linhas[1].X1, 1);
    EXPECT_EQ(store.Linhas[1].Y1, 2);
    EXPECT_EQ(store.Linhas[1].X2, 5);
    EXPECT_EQ(store.Linhas[1].Y2, 0);
    EXPECT_EQ(store.Linhas[1].V1, 11);
    EXPECT_EQ(store.Linhas[1].V2, 12);
    // The keys are now 1 and 0.5, so the two records change slots.
    store.SortLinesByX(1, 2);
    EXPECT_EQ(store.Linhas[1].X1, 0.5);
    EXPECT_EQ(store.Linhas[2].X1, 1);
    EXPECT_EQ(store.Linhas[2].V1, 11); // whole records move in the sort
}

TEST(SortTriangles, OrderCornersAndMoveNeighboursWithTheirTriangles)
{
    // Points: x = 3, 1, 2, 0 with z = 0, 30, 20, 10.
    const auto make = [] {
        auto store = storeWithPoints({{3, 0, 0, 0}, {1, 0, 30, 0}, {2, 0, 20, 0}, {0, 0, 10, 0}});
        store->TriangleCount = 2;
        store->Triangle[1] = TTriangle{1, 2, 3, 0};
        store->Triangle[2] = TTriangle{4, 1, 2, 0};
        store->Vizinhos[1] = TVizinhos{-1, 2, -1, 0};
        store->Vizinhos[2] = TVizinhos{1, -1, -1, 0};
        return store;
    };

    auto ownedX = make();
    TDelaunay& byX = *ownedX;
    // The corners are put in order of x first, then the triangles by the x of their first corner:
    // triangle 1 has key 1 and triangle 2 has key 0, so they change places.
    byX.SortTrianglesByX(1, 2);
    EXPECT_EQ(byX.Triangle[1].P1, 4); // x 0, 3, 1 -> 4, 2, 1
    EXPECT_EQ(byX.Triangle[1].P2, 2);
    EXPECT_EQ(byX.Triangle[1].P3, 1);
    EXPECT_EQ(byX.Triangle[2].P1, 2); // x 3, 1, 2 -> 2, 3, 1
    EXPECT_EQ(byX.Triangle[2].P2, 3);
    EXPECT_EQ(byX.Triangle[2].P3, 1);
    // The neighbour record moves unaltered: its N1 still holds 1, the number that triangle had
    // before the sort.
    EXPECT_EQ(byX.Vizinhos[1].N1, 1); // moved with its triangle
    EXPECT_EQ(byX.Vizinhos[2].N2, 2);

    auto ownedZ = make();
    TDelaunay& byZ = *ownedZ;
    byZ.SortTrianglesByZ(1, 2);
    // Corners by z: (1, 3, 2) and (1, 4, 2); both keys are 0, and the
    // partition exchanges equal keys, so the two triangles change places.
    EXPECT_EQ(byZ.Triangle[1].P1, 1);
    EXPECT_EQ(byZ.Triangle[1].P2, 4);
    EXPECT_EQ(byZ.Triangle[1].P3, 2);
    EXPECT_EQ(byZ.Triangle[2].P2, 3);
    EXPECT_EQ(byZ.Vizinhos[1].N1, 1); // moved with its triangle
    EXPECT_EQ(byZ.Vizinhos[2].N2, 2);
}

// Large ranges are sorted on two cores, the two parts of the first partition
// at once: the order, ties included, must be the plain quicksort's.
TEST(SortTriangles, LargeSortsKeepTheReferenceOrderIncludingTies)
{
    std::mt19937 rng(5);
    const int points = 1000, n = 300000;
    // Only 51 different elevations for 300000 triangles, so nearly every key is tied many times
    // over.
    std::uniform_int_distribution<int> z(0, 50), corner(1, points);
    TDelaunay store;
    store.AllocateArrays(n); // room for n triangles, more than the points need
    store.Reset();
    for (int p = 0; p < points; ++p)
        store.AddPoint(static_cast<double>(z(rng)), 0, static_cast<double>(z(rng)));
    // Triangle and neighbours travel as one element, so each swap in the reference moves both.
    struct Entry {
        TTriangle t;
        TVizinhos v;
    };
    std::vector<Entry> expected(static_cast<std::size_t>(n) + 1);
    for (int t = 1; t <= n; ++t) {
        store.Triangle[t] = TTriangle{corner(rng), corner(rng), corner(rng), 0};
        // N1 is the triangle's starting number. It tells tied triangles apart even when their
        // corners are the same.
        store.Vizinhos[t] = TVizinhos{t, -t, 0, 0};
        expected[t] = {store.Triangle[t], store.Vizinhos[t]};
    }
    store.TriangleCount = n;
    const auto zOf = [&](std::int32_t p) { return store.Vertex[p].Z; };
    // The sequence of exchanges matters for equal elevations: corners A, B, C at 5, 5, 1 become C,
    // B, A, where a stable sort would give C, A, B.
    for (int t = 1; t <= n; ++t) { // the corners' three compare-exchanges
        TTriangle& c = expected[t].t;
        if (zOf(c.P2) < zOf(c.P1))
            std::swap(c.P1, c.P2);
        if (zOf(c.P3) < zOf(c.P1))
            std::swap(c.P1, c.P3);
        if (zOf(c.P3) < zOf(c.P2))
            std::swap(c.P2, c.P3);
    }
    // After the exchanges P1 is the lowest corner, and its elevation is the sort key.
    referenceQuickSort(expected, 1, n, [&](const Entry& e) { return zOf(e.t.P1); });
    store.SortTrianglesByZ(1, n);
    for (int t = 1; t <= n; ++t) {
        const TTriangle& c = store.Triangle[t];
        ASSERT_TRUE(c.P1 == expected[t].t.P1 && c.P2 == expected[t].t.P2 &&
                    c.P3 == expected[t].t.P3 && store.Vizinhos[t].N1 == expected[t].v.N1)
            << "order differs at " << t;
    }

    std::vector<TVertex> many(static_cast<std::size_t>(n) + 1);
    for (int p = 1; p <= n; ++p)
        many[p] = TVertex{static_cast<double>(z(rng)), static_cast<double>(p), 0, 0};
    std::vector<TVertex> sorted = many;
    referenceQuickSort(sorted, 1, n, [](const TVertex& v) { return v.X; });
    auto ownedPoints = storeWithPoints({many.begin() + 1, many.end()});
    ownedPoints->SortPointsByX(1, n);
    for (int p = 1; p <= n; ++p)
        ASSERT_EQ(ownedPoints->Vertex[p].Y, sorted[p].Y) << "tie order differs at " << p;
}

TEST(SortTriangles, RangesOutsideTheStoreAreRefused)
{
    TDelaunay store;
    store.AllocateArrays(3);
    // Slot 0 lies outside the range that may be sorted, and so does PointCapacity itself in the
    // next check.
    EXPECT_THROW(store.SortTrianglesByX(0, 2), InternalError);
    EXPECT_THROW(store.SortPointsByX(1, store.PointCapacity), InternalError);
    EXPECT_NO_THROW(store.SortPointsByX(1, 0)); // empty range
}

TEST(ListDuplicatePoints, ElevationDifferenceDecides)
{
    const struct {
        double z2;
        // The points lie 0.00005 apart in X and Y, so only elevation decides. In double arithmetic
        // 10.01 - 10 falls just short of 0.01 and gives no pair; 10.02 gives one.
        int pairs;
    } cases[] = {{10.01, 0}, {10.02, 1}, {10.0, 0}};
    for (const auto& c : cases) {
        auto store = storeWithPoints({{0, 0, 10.0, 0}, {0.00005, 0.00005, c.z2, 0}});
        tDuplicados pairs;
        EXPECT_EQ(store->ListDuplicatePoints(1, 2, pairs), c.pairs) << c.z2;
        EXPECT_EQ(static_cast<int>(pairs.size()), c.pairs);
    }
}

TEST(ListDuplicatePoints, MatchesABruteForceSearch)
{
    std::mt19937 rng(3);
    // The spreads are close to the 1e-4 position and 0.01 elevation tolerances, so there are pairs
    // on both sides of each limit.
    std::uniform_real_distribution<double> pos(0, 0.001), jitter(0, 0.0002), z(0, 0.05);
    for (int round = 0; round < 20; ++round) {
        std::vector<TVertex> points;
        for (int p = 0; p < 300; ++p)
            points.push_back(TVertex{pos(rng) + jitter(rng), jitter(rng), z(rng),
                                     static_cast<std::uint8_t>(rng() % 10 == 0)});
        auto owned = storeWithPoints(points);
        TDelaunay& store = *owned;
        // Set before the sort, so that each flag travels with its point.
        for (std::size_t p = 0; p < points.size(); ++p)
            store.Vertex[p + 1].Skip = points[p].Skip;
        const auto n = static_cast<std::int32_t>(points.size());
        // Both searches run after this sort, so the pairs name sorted positions.
        store.SortPointsByX(1, n);

        tDuplicados expected;
        for (std::int32_t a = 1; a < n; ++a)
            for (std::int32_t i = a + 1; i <= n; ++i) {
                const TVertex &va = store.Vertex[a], &vi = store.Vertex[i];
                // Only the lower-numbered point's Skip rules a pair out; a skipped point may still
                // be the second of a pair.
                if (va.Skip == 0 && std::abs(va.X - vi.X) < 1e-4 && std::abs(va.Y - vi.Y) < 1e-4 &&
                    std::abs(va.Z - vi.Z) > 0.01)
                    expected.emplace_back(a, i);
            }
        tDuplicados pairs;
        store.ListDuplicatePoints(1, n, pairs);
        // The sequence counts too: pairs come by rising first point, then by rising second.
        EXPECT_EQ(pairs, expected);
    }
}

} // namespace
} // namespace dtm
