// dtm.tri, the triangulation the CAD side prepares for the automatic start
// modes, read with room for its corners alone and with room for more.
#include "base/progress.h"
#include "fuzz/fuzz_support.h"
#include "input/prepared_triangulation.h"
#include "tin/delaunay.h"

using namespace dtm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::writeScratch("dtm.tri", {reinterpret_cast<const char*>(data), size});
    NoProgress progress;
    for (const bool roomForMore : {false, true}) {
        TDelaunay store;
        PreparedTriangulation found;
        fuzz::expectOnlyErrors("LoadPreparedTriangulation", [&] {
            LoadPreparedTriangulation(store, file, roomForMore, found, progress);
            fuzz::require(store.TriangleCount == found.TrianglesRead &&
                              store.NextPoint == 3 * found.TrianglesRead + 1 &&
                              store.NextPoint <= store.PointCapacity,
                          "the triangles stored are not the triangles read");
            fuzz::require(!found.ContourLevels ||
                              found.ContourLevels->size() == found.ContourLevelNames.size(),
                          "a listed level without its layer name");
        });
    }
    return 0;
}
