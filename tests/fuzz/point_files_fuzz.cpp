// Points imported from files the user picks: the input as a suite point file
// (".xyz"), whose records become a new dtm.dat that the exchange loader must
// then take, and as a text point cloud of either kind in every column order.
#include "base/progress.h"
#include "fuzz/fuzz_support.h"
#include "input/exchange_points.h"
#include "input/point_files.h"
#include "tin/delaunay.h"

using namespace dtm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    NoProgress progress;

    const auto exchange = fuzz::writeScratch("dtm.dat", "15\r\n1000\r\n1 2 3\r\n");
    const auto suiteFile = fuzz::writeScratch("pontos.xyz", bytes);
    std::int32_t taken = 0;
    fuzz::expectOnlyErrors("ImportSuitePointFiles", [&] {
        taken =
            ImportSuitePointFiles(exchange, {suiteFile}, RecordTypes{true, true, true}, progress);
    });
    if (taken > 0) {
        // What the import wrote, the loader reads without a complaint.
        TDelaunay store;
        ExchangePoints found;
        try {
            LoadExchangePoints(store, exchange, 0, false, found, progress);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "dtm.dat written by the import: %s\n", e.what());
            fuzz::require(false, "the import wrote a dtm.dat its loader refuses");
        }
        fuzz::require(found.PointCount <= taken, "more points loaded than records imported");
    }

    for (const char* name : {"nuvem.txt", "nuvem.xyz"}) {
        const auto cloud = fuzz::writeScratch(name, bytes);
        for (const ColumnOrder order : {ColumnOrder::Default, ColumnOrder::PENZD,
                                        ColumnOrder::PNEZD, ColumnOrder::ENZ, ColumnOrder::NEZ})
            fuzz::expectOnlyErrors("LoadPointFile", [&] {
                TDelaunay store;
                PointCloud found;
                LoadPointFile(store, cloud, PointFileExtension(cloud), order,
                              order == ColumnOrder::PNEZD, 0, found, progress);
                fuzz::require(store.NextPoint == found.PointCount + 1,
                              "the points stored are not the points counted");
            });
    }
    return 0;
}
