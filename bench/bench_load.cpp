// Loading dtm.dat, both passes included, as the start routine does it.
#include "base/progress.h"
#include "base/text_file.h"
#include "batch/batch_host.h"
#include "input/point_files.h"
#include "run/program.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// n survey-like points (millimetre coordinates, CR LF) after `header`,
// separated by `separator`.
void writePoints(const std::filesystem::path& file, long n, const char* header, char separator)
{
    std::ofstream f(file, std::ios::binary);
    f << header;
    std::mt19937_64 rng(n);
    std::uniform_real_distribution<double> x(0, 5000), y(0, 5000), z(700, 950);
    char line[96];
    for (long i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%.3f%c%.3f%c%.3f\r\n", 660000 + x(rng), separator,
                      7196000 + y(rng), separator, z(rng));
        f << line;
    }
}

// A suite folder with n points in its dtm.dat.
std::filesystem::path makeSuite(long n)
{
    const auto dir = std::filesystem::temp_directory_path() /
                     ("dtm-bench-" + std::to_string(getpid()) + "-" + std::to_string(n));
    std::filesystem::create_directories(dir);
    writePoints(dir / "dtm.dat", n, "15\r\n1000\r\n", ' ');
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

// A text point cloud of n points ("e;n;z" a line, CR LF), as lidar and drone
// software export them.
std::filesystem::path makeCloud(long n)
{
    const auto file = std::filesystem::temp_directory_path() /
                      ("dtm-bench-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".txt");
    writePoints(file, n, "", ';');
    return file;
}

// The "Arquivo" text path: the whole import, store included.
void BM_LoadPointCloud(benchmark::State& state)
{
    const long n = state.range(0);
    const auto file = makeCloud(n);
    const auto bytes = std::filesystem::file_size(file);
    for (auto _ : state) {
        auto store = std::make_unique<dtm::TDelaunay>();
        dtm::PointCloud found;
        dtm::NoProgress none;
        dtm::LoadPointFile(*store, file, "TXT", dtm::ColumnOrder::Default, false, 0, found, none);
        if (found.PointCount != n)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(store->Vertex.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadPointCloud)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// What the import is measured against: the same file read into memory twice.
void BM_ReadFileTwice(benchmark::State& state)
{
    const long n = state.range(0);
    const auto file = makeCloud(n);
    for (auto _ : state)
        for (int pass = 0; pass < 2; ++pass) {
            const std::string bytes = dtm::readWholeFile(file);
            benchmark::DoNotOptimize(bytes.data());
        }
    std::filesystem::remove(file);
}
// The same file read twice by lines, as a text program reads it.
void BM_ReadLinesTwice(benchmark::State& state)
{
    const long n = state.range(0);
    const auto file = makeCloud(n);
    for (auto _ : state)
        for (int pass = 0; pass < 2; ++pass) {
            std::ifstream in(file, std::ios::binary);
            long lines = 0;
            for (std::string line; std::getline(in, line);)
                ++lines;
            benchmark::DoNotOptimize(lines);
        }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReadLinesTwice)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReadFileTwice)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
