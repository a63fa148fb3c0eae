// Triangulation speed on survey-sized point sets: uniform fields and a road
// survey (a strip 20 km long and 60 m wide, north-south). With CGAL present,
// its 2D Delaunay triangulation of the same points is timed as a reference.
#include "base/progress.h"
#include "tin/delaunay.h"

#include <benchmark/benchmark.h>

#include <random>
#include <sys/resource.h>
#include <vector>

#ifdef DTM_HAVE_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

namespace {

struct Pt {
    double x, y;
};

std::vector<Pt> points(long n, bool strip)
{
    std::mt19937_64 rng(static_cast<std::uint64_t>(n) * (strip ? 3 : 1));
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Pt> pts(static_cast<std::size_t>(n));
    for (Pt& p : pts) {
        if (strip)
            p = {60 * u(rng), 20000 * u(rng)};
        else {
            const double side = std::sqrt(static_cast<double>(n)) * 10; // about 10 m between points
            p = {side * u(rng), side * u(rng)};
        }
    }
    return pts;
}

double peakMiB()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024;
}

void BM_Triangulate(benchmark::State& state)
{
    const auto pts = points(state.range(0), state.range(1) != 0);
    std::int32_t triangles = 0;
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dtm::TDelaunay store;
        store.MaxDistance = 500000;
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

#ifdef DTM_HAVE_CGAL
void BM_CgalDelaunay(benchmark::State& state)
{
    using K = CGAL::Exact_predicates_inexact_constructions_kernel;
    const auto pts = points(state.range(0), state.range(1) != 0);
    std::vector<K::Point_2> cp;
    for (const Pt& p : pts)
        cp.emplace_back(p.x, p.y);
    std::size_t faces = 0;
    for (auto _ : state) {
        CGAL::Delaunay_triangulation_2<K> dt(cp.begin(), cp.end());
        faces = dt.number_of_faces();
    }
    state.counters["triangles"] = static_cast<double>(faces);
    state.counters["peak_rss_MiB"] = peakMiB();
}
#endif

// {points, strip}
#define SHAPES ->Args({10'000, 0})->Args({100'000, 0})->Args({1'000'000, 0})->Args({100'000, 1})
BENCHMARK(BM_Triangulate) SHAPES->Unit(benchmark::kMillisecond)->Iterations(1);
#ifdef DTM_HAVE_CGAL
BENCHMARK(BM_CgalDelaunay) SHAPES->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

} // namespace

BENCHMARK_MAIN();
