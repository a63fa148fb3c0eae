// Break-line enforcement on a survey-sized point set: uniform points about
// 10 m apart with break-line segments between nearby points (10 to 25 m),
// none crossing another, as a surveyor draws them along kerbs and ditches.
// The constraint preparation and Triangulate are timed whole, with and
// without the break lines.
#include "base/progress.h"
#include "contour/constraint_lines.h"
#include "tin/delaunay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// The longest stretch between two looks at "Cancelar", which is how long the
// window can take to answer it.
class GapProgress final : public dtm::Progress {
public:
    void status(const std::string&) override { poll(); }
    void range(int, int) override {}
    void position(int) override {}
    bool poll() override
    {
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, std::chrono::duration<double>(now - last).count());
        last = now;
        return false;
    }
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    double longest = 0;
};

struct Pt {
    double x, y;
};

struct Survey {
    std::vector<Pt> points;
    std::vector<std::pair<int, int>> lines;
};

double turn(const Pt& a, const Pt& b, const Pt& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

Survey survey(long n, long segments)
{
    std::mt19937_64 rng(static_cast<std::uint64_t>(n) * 7 + static_cast<std::uint64_t>(segments));
    std::uniform_real_distribution<double> u(0, 1);
    const double side = std::sqrt(static_cast<double>(n)) * 10;
    constexpr double cell = 20;
    Survey s;
    std::map<std::pair<int, int>, std::vector<int>> grid; // points by 20 m cell
    const auto cellOf = [](const Pt& p) {
        return std::pair{static_cast<int>(p.x / cell), static_cast<int>(p.y / cell)};
    };
    for (long i = 0; i < n; ++i) {
        s.points.push_back({side * u(rng), side * u(rng)});
        grid[cellOf(s.points.back())].push_back(static_cast<int>(i));
    }
    std::map<std::pair<int, int>, std::vector<int>> lineCells; // accepted lines by start cell
    while (static_cast<long>(s.lines.size()) < segments) {
        const int a = static_cast<int>(rng() % static_cast<std::uint64_t>(n));
        const Pt& pa = s.points[static_cast<std::size_t>(a)];
        const auto [cx, cy] = cellOf(pa);
        // A random point 10 to 25 m away: the nearest ones are Delaunay
        // edges already, these cross a few triangles.
        std::vector<int> near;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int q : grid[{cx + dx, cy + dy}]) {
                    const Pt& pq = s.points[static_cast<std::size_t>(q)];
                    const double d = std::hypot(pq.x - pa.x, pq.y - pa.y);
                    if (d >= 10 && d <= 25)
                        near.push_back(q);
                }
        if (near.empty())
            continue;
        const int b = near[rng() % near.size()];
        const Pt& pb = s.points[static_cast<std::size_t>(b)];
        bool crosses = false;
        for (int dx = -1; dx <= 1 && !crosses; ++dx)
            for (int dy = -1; dy <= 1 && !crosses; ++dy)
                for (int l : lineCells[{cx + dx, cy + dy}]) {
                    const auto [c, d] = s.lines[static_cast<std::size_t>(l)];
                    const Pt &pc = s.points[static_cast<std::size_t>(c)],
                             &pd = s.points[static_cast<std::size_t>(d)];
                    if (turn(pa, pb, pc) * turn(pa, pb, pd) < 0 &&
                        turn(pc, pd, pa) * turn(pc, pd, pb) < 0)
                        crosses = true;
                }
        if (crosses)
            continue;
        lineCells[{cx, cy}].push_back(static_cast<int>(s.lines.size()));
        s.lines.push_back({a, b});
    }
    return s;
}

double peakMiB()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024;
}

void BM_TriangulateWithBreakLines(benchmark::State& state)
{
    const Survey s = survey(state.range(0), state.range(1));
    std::int32_t triangles = 0;
    double cavities = 0, unenforced = 0, longestGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dtm::TDelaunay store;
        store.MaxDistance = 500000;
        store.EnforceLines = !s.lines.empty();
        // As the loader sizes it: five point slots for every segment.
        store.AllocateArrays(static_cast<std::int64_t>(s.points.size()) +
                             5 * static_cast<std::int64_t>(s.lines.size()) + 3);
        store.Reset();
        for (const Pt& p : s.points)
            store.AddPoint(p.x, p.y, 0);
        for (const auto& [a, b] : s.lines) {
            const Pt &pa = s.points[static_cast<std::size_t>(a)],
                     &pb = s.points[static_cast<std::size_t>(b)];
            store.AddLine(pa.x, pa.y, pb.x, pb.y);
        }
        state.ResumeTiming();
        GapProgress progress;
        // As a run does: the generator's few crossings become points of both.
        dtm::PrepareConstraintLines(store, progress);
        store.Triangulate(progress);
        longestGap = std::max(longestGap, progress.longest);
        triangles = store.TriangleCount;
        cavities = store.LineOutcome.Cavities;
        unenforced = static_cast<double>(store.LineOutcome.Unenforced.size());
    }
    state.counters["triangles"] = triangles;
    state.counters["cavities"] = cavities;
    state.counters["unenforced"] = unenforced;
    state.counters["longest_gap_ms"] = longestGap * 1000;
    state.counters["peak_rss_MiB"] = peakMiB();
}

// {points, break-line segments}
BENCHMARK(BM_TriangulateWithBreakLines)
    ->Args({100'000, 0})
    ->Args({100'000, 2'000})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 10'000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
