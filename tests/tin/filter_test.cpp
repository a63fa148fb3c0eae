#include "support/recording_progress.h"
#include "tin/delaunay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dtm {
namespace {

// For the calls that neither show progress nor cancel.
NoProgress none;

// A store with the given points and triangles, for the filter alone.
struct Fixture {
    TDelaunay store;
    Fixture(std::vector<std::pair<double, double>> points, std::vector<TTriangle> triangles)
    {
        store.AllocateArrays(static_cast<std::int64_t>(points.size()));
        store.Reset();
        for (const auto& [x, y] : points)
            store.AddPoint(x, y, 0);
        store.TriangleCount = static_cast<std::int32_t>(triangles.size());
        for (std::size_t t = 0; t < triangles.size(); ++t) {
            store.Triangle[t + 1] = triangles[t];
            store.Vizinhos[t + 1] = TVizinhos{-1, -1, -1, 0};
        }
        store.MaxDistance = 500000;
    }
    int removed(std::int32_t t) const { return store.Triangle[t].Removed; }
};

TEST(FilterTriangles, SideLengths)
{
    // Sides 10, 10 and 14.14; a second triangle with a side of 10.0001; a third with two equal
    // corners.
    Fixture f({{0, 0}, {10, 0}, {0, 10}, {10.0001, 0}, {0, 0}},
              {{1, 2, 3, 0}, {1, 4, 3, 0}, {1, 5, 2, 0}});
    f.store.MaxDistance = 14.2;
    f.store.FilterTriangles(3, none);
    EXPECT_EQ(f.removed(1), 0);
    EXPECT_EQ(f.removed(2), 0);
    EXPECT_EQ(f.removed(3), 1); // zero-length side

    Fixture g({{0, 0}, {10, 0}, {0, 10}, {10.0001, 0}}, {{1, 2, 4, 0}, {1, 4, 3, 0}});
    g.store.Triangle[1] = TTriangle{1, 2, 3, 0};
    g.store.MaxDistance = 10;
    g.store.FilterTriangles(2, none);
    EXPECT_EQ(g.removed(1), 1); // its long side is 14.14
    EXPECT_EQ(g.removed(2), 1);

    Fixture h({{0, 0}, {10, 0}, {0, 10}}, {{1, 2, 3, 0}});
    h.store.MaxDistance = std::hypot(10.0, 10.0);
    h.store.FilterTriangles(1, none);
    EXPECT_EQ(h.removed(1), 0); // a side equal to the maximum stays
}

TEST(FilterTriangles, SharpTrianglesOnlyOnTheBorder)
{
    // Angles about 3, 87 and 90 degrees.
    const double tan3 = std::tan(3.0 * 3.14159265358979323846 / 180);
    const std::vector<std::pair<double, double>> pts = {{0, 0}, {100, 0}, {100, 100 * tan3}};
    const struct {
        bool eliminate;
        std::int32_t n1, n2, n3;
        int removed;
    } cases[] = {
        {true, -1, 5, 6, 1},    // on the border
        {true, 4, 5, 6, 0},     // interior: all neighbours present
        {false, -1, -1, -1, 0}, // no angle test at all
    };
    for (const auto& c : cases) {
        Fixture f(pts, {{1, 2, 3, 0}});
        f.store.EliminateBorders = c.eliminate;
        f.store.MinAngle = 5;
        f.store.Vizinhos[1] = TVizinhos{c.n1, c.n2, c.n3, 0};
        f.store.FilterTriangles(1, none);
        EXPECT_EQ(f.removed(1), c.removed) << c.eliminate << " " << c.n1;
    }
}

TEST(FilterTriangles, PeelsOneLayerOnly)
{
    // A fan of sharp triangles: only the border one goes; the one behind it
    // keeps its link to the removed triangle and stays.
    Fixture f({{0, 0}, {100, 0}, {100, 2}, {100, 4}}, {{1, 2, 3, 0}, {1, 3, 4, 0}});
    f.store.EliminateBorders = true;
    f.store.MinAngle = 5;
    f.store.Vizinhos[1] = TVizinhos{-1, -1, 2, 0};
    f.store.Vizinhos[2] = TVizinhos{1, 7, 8, 0};
    f.store.FilterTriangles(2, none);
    EXPECT_EQ(f.removed(1), 1);
    EXPECT_EQ(f.removed(2), 0);
}

TEST(FilterTriangles, NothingToDoAndCancel)
{
    Fixture empty({{0, 0}}, {});
    EXPECT_NO_THROW(empty.store.FilterTriangles(0, none));

    test::RecordingProgress progress;
    Fixture f({{0, 0}, {10, 0}, {0, 10}}, {{1, 2, 3, 0}, {1, 2, 3, 0}});
    f.store.MaxDistance = 1;
    f.store.Cancelled = true;
    f.store.FilterTriangles(2, progress);
    EXPECT_EQ(f.removed(1) + f.removed(2), 0); // stopped at the first progress check
}

} // namespace
} // namespace dtm
