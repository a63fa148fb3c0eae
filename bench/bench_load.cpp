// Loading dtm.dat, both passes included, as the start routine does it.
#include "batch/batch_host.h"
#include "run/program.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// A suite folder with n survey-like points (millimetre coordinates, CR LF).
std::filesystem::path makeSuite(long n)
{
    const auto dir = std::filesystem::temp_directory_path() /
                     ("dtm-bench-" + std::to_string(getpid()) + "-" + std::to_string(n));
    std::filesystem::create_directories(dir);
    std::ofstream f(dir / "dtm.dat", std::ios::binary);
    f << "15\r\n1000\r\n";
    std::mt19937_64 rng(n);
    std::uniform_real_distribution<double> x(0, 5000), y(0, 5000), z(700, 950);
    char line[96];
    for (long i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%.3f %.3f %.3f\r\n", 660000 + x(rng), 7196000 + y(rng),
                      z(rng));
        f << line;
    }
    return dir;
}

void BM_LoadExchangePoints(benchmark::State& state)
{
    const long n = state.range(0);
    const auto dir = makeSuite(n);
    const auto bytes = std::filesystem::file_size(dir / "dtm.dat");
    for (auto _ : state) {
        dtm::BatchHost host(true, true);
        dtm::Program program(host, dtm::SuiteFolder(dir));
        if (!program.Start(false) || program.PointCount != n)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(program.store.Vertex.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["points"] = static_cast<double>(n);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadExchangePoints)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
