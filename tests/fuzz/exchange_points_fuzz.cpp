// dtm.dat, the points the CAD side leaves. The whole load, with and without
// the points of elevation 0, and the header read alone must agree.
#include "base/progress.h"
#include "fuzz/fuzz_support.h"
#include "input/exchange_points.h"
#include "tin/delaunay.h"

#include <optional>

using namespace dtm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::writeScratch("dtm.dat", {reinterpret_cast<const char*>(data), size});
    NoProgress progress;

    std::optional<ExchangePoints> loaded[2];
    for (const bool skipZero : {false, true}) {
        TDelaunay store;
        ExchangePoints found;
        fuzz::expectOnlyErrors("LoadExchangePoints", [&] {
            LoadExchangePoints(store, file, 0, skipZero, found, progress);
            fuzz::require(store.NextPoint == found.PointCount + 1 &&
                              store.NextPoint <= store.PointCapacity,
                          "the points stored are not the points counted");
            loaded[skipZero] = found;
        });
    }
    if (loaded[0]) {
        fuzz::require(loaded[1].has_value(), "leaving out elevation 0 refused the file");
        fuzz::require(loaded[1]->PointCount + loaded[1]->ZeroSkippedCount == loaded[0]->PointCount,
                      "points left out and points kept do not add up");
        // The header is read from the start of the file only.
        if (size < 65536) {
            const ExchangePoints header = ReadExchangeHeader(file);
            fuzz::require(header.CadVersion == loaded[0]->CadVersion &&
                              header.DrawingScale == loaded[0]->DrawingScale,
                          "the header alone reads otherwise than the whole load");
        }
    }
    fuzz::expectOnlyErrors("ReadExchangeHeader", [&] { ReadExchangeHeader(file); });
    return 0;
}
