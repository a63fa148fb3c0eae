// Triangulation speed on survey-sized point sets: uniform fields, a road
// survey (a strip 20 km long and 60 m wide, north-south) and a 1 m grid; the
// program's triangulation and the sweep it replaced (kept as the tests'
// reference). With CGAL present, its 2D Delaunay triangulation of the same
// points is timed as a reference.
#include "base/progress.h"
#include "tin/delaunay.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <sys/resource.h>
#include <vector>

#ifdef DTM_HAVE_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

namespace {

// Times Delaunay triangulation on repeatable synthetic point sets. The generator derives its seed
// from the arguments alone, so every benchmark run with the same arguments gets identical
// coordinates and their times can be compared. The store benchmarks share one routine that fills a
// fresh store with the clock stopped and then times Triangulate; a flag picks the reference
// method. Results leave through counters, of which the memory peak belongs to the whole process.
struct Pt {
    double x, y;
};

enum Shape { kField, kStrip, kGrid };

std::vector<Pt> points(long n, long shape)
{
    const bool strip = shape == kStrip;
    // The strip gets another seed than the field of equal size; the grid draws nothing from the
    // generator.
    std::mt19937_64 rng(static_cast<std::uint64_t>(n) * (strip ? 3 : 1));
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Pt> pts(static_cast<std::size_t>(n));
    // Gives a roughly square grid: a million points make 1000 columns, so k = 1234 lands at x =
    // 234, y = 1.
    const long columns = std::lround(std::sqrt(static_cast<double>(n)));
    long k = 0;
    for (Pt& p : pts) {
        if (shape == kGrid) {
            p = {static_cast<double>(k % columns), static_cast<double>(k / columns)};
            ++k;
        } else if (strip)
            p = {60 * u(rng), 20000 * u(rng)};
        else {
            // Area grows with n to keep the density constant: 10,000 points get a side of 1000 m,
            // or 100 square metres each.
            const double side = std::sqrt(static_cast<double>(n)) * 10; // about 10 m between points
            p = {side * u(rng), side * u(rng)};
        }
    }
    return pts;
}

// On Linux ru_maxrss is in KiB. It is a high-water mark that does not fall, so a benchmark also
// reports the peak of those run before it.
double peakMiB()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024;
}

// The store lives inside the loop body, so each iteration starts from an empty one. It is
// destroyed after timing resumes, which puts the release of its arrays in the measured time.
void triangulate(benchmark::State& state, bool reference)
{
    const auto pts = points(state.range(0), state.range(1));
    std::int32_t triangles = 0;
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dtm::TDelaunay store;
        store.MaxDistance = 500000;
        store.ReferenceTriangulation = reference;
        store.AllocateArrays(static_cast<std::int64_t>(pts.size()) + 3);
        store.Reset();
        for (const Pt& p : pts)
            store.AddPoint(p.x, p.y, 0);
        state.ResumeTiming();
        dtm::NoProgress none;
        store.Triangulate(none);
        triangles = store.TriangleCount;
        bytes = store.TotalBytesRequested;
    }
    state.counters["triangles"] = triangles;
    state.counters["store_MiB"] = bytes / (1 << 20);
    state.counters["peak_rss_MiB"] = peakMiB();
}

void BM_Triangulate(benchmark::State& state)
{
    triangulate(state, false);
}

void BM_TriangulateReference(benchmark::State& state)
{
    triangulate(state, true);
}

#ifdef DTM_HAVE_CGAL
void BM_CgalDelaunay(benchmark::State& state)
{
    using K = CGAL::Exact_predicates_inexact_constructions_kernel;
    const auto pts = points(state.range(0), state.range(1));
    std::vector<K::Point_2> cp;
    for (const Pt& p : pts)
        cp.emplace_back(p.x, p.y);
    std::size_t faces = 0;
    for (auto _ : state) {
        // Construction inserts the whole range, and the destructor runs inside the loop too; only
        // the conversion to CGAL points stays outside.
        CGAL::Delaunay_triangulation_2<K> dt(cp.begin(), cp.end());
        faces = dt.number_of_faces();
    }
    state.counters["triangles"] = static_cast<double>(faces);
    state.counters["peak_rss_MiB"] = peakMiB();
}
#endif

// {points, shape}
#define SHAPES                                                                                     \
    ->Args({10'000, kField})                                                                       \
        ->Args({100'000, kField})                                                                  \
        ->Args({1'000'000, kField})                                                                \
        ->Args({100'000, kStrip})                                                                  \
        ->Args({1'000'000, kStrip})                                                                \
        ->Args({1'000'000, kGrid})
BENCHMARK(BM_Triangulate) SHAPES->Unit(benchmark::kMillisecond)->Iterations(1);
// The sweep takes minutes on a million-point strip.
BENCHMARK(BM_TriangulateReference)
    ->Args({10'000, kField})
    ->Args({100'000, kField})
    ->Args({1'000'000, kField})
    ->Args({100'000, kStrip})
    ->Args({1'000'000, kGrid})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#ifdef DTM_HAVE_CGAL
BENCHMARK(BM_CgalDelaunay) SHAPES->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

} // namespace

BENCHMARK_MAIN();
