// The polyline files of the CAD side: break lines (dtm.obg, also as the
// contour curves selected in the drawing), the limit (dtm.arr) and the
// exclusion areas (dtm.exc). The input is each of them in turn, read by every
// reader that takes it, against a small triangulated grid.
#include "base/progress.h"
#include "contour/constraint_lines.h"
#include "contour/limit_areas.h"
#include "fuzz/fuzz_support.h"
#include "tin/delaunay.h"

#include <optional>

using namespace dtm;

namespace {

constexpr int kGridSide = 6;
constexpr double kGridStep = 10; // metres

// A surface of 6 x 6 points 10 m apart, 660000 / 7196000 at its corner.
TDelaunay& gridSurface()
{
    static TDelaunay* const store = [] {
        auto* s = new TDelaunay;
        s->AllocateArrays(kGridSide * kGridSide);
        s->SetOrigin(660000, 7196000);
        for (int i = 0; i < kGridSide; ++i)
            for (int j = 0; j < kGridSide; ++j)
                s->AddPoint(i * kGridStep, j * kGridStep, 800 + (i * j) % 5);
        NoProgress progress;
        s->Triangulate(progress);
        return s;
    }();
    for (std::int32_t t = 1; t <= store->TriangleCount; ++t)
        store->Triangle[t].Removed = 0;
    store->NextLine = 1;
    return *store;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::writeScratch("dtm.obg", {reinterpret_cast<const char*>(data), size});
    NoProgress progress;

    std::optional<std::int64_t> segments;
    fuzz::expectOnlyErrors("CountConstraintSegments",
                           [&] { segments = CountConstraintSegments({file}); });

    TDelaunay& grid = gridSurface();
    fuzz::expectOnlyErrors("ReadConstraintLines", [&] {
        ReadConstraintLines(grid, {file});
        fuzz::require(!segments || grid.NextLine - 1 == *segments,
                      "the segments read are not the segments counted");
    });
    fuzz::expectOnlyErrors("ApplyContourLimit", [&] { ApplyContourLimit(grid, file, progress); });
    fuzz::expectOnlyErrors("ApplyExclusionAreas",
                           [&] { ApplyExclusionAreas(grid, file, progress); });

    // The selected curves replace the points of a store sized for them, as a
    // load sizes it.
    fuzz::expectOnlyErrors("ReadConstraintCurves", [&] {
        TDelaunay curves;
        curves.AllocateArrays(5 * segments.value_or(0) + 3);
        curves.SetOrigin(660000, 7196000);
        ReadConstraintCurves(curves, file, 0.5);
    });
    return 0;
}
