#include "dxf/terrain_model.h"

#include "base/error.h"
#include "base/number_forms.h"
#include "base/progress.h"
#include "base/text_file.h"
#include "dxf/group_writer.h"
#include "tin/delaunay.h"

namespace dtm {

void ExportTerrainModel(TDelaunay& store, const std::filesystem::path& file, Progress& progress)
{
    progress.status("Exportando Modelo Digital . . .");

    // Every triangle counts, the last one too: leaving it out (as the export of
    // a store whose last slot was always the break-line placeholder did) would
    // punch a hole into a model triangulated without break lines. Removed
    // triangles, the placeholder among them, are skipped below.
    const std::int32_t last = store.TriangleCount;
    store.SortAndLinkTriangles(1, last);

    // Every stored point gets a record, duplicates included, because the
    // triangles name points by their store position: the count must say so,
    // or a reader would look for the triangles in the wrong place.
    const std::int32_t points = store.NextPoint - 1;
    std::int32_t triangles = 0;
    for (std::int32_t t = 1; t <= last; ++t)
        triangles += store.Triangle[t].Removed != 1 ? 1 : 0;

    std::filesystem::path temp = file;
    temp += ".tmp";
    try {
        GroupWriter out(temp, displayName(file));
        out.line("Modelo Digital V-2");
        out.line(Integer(points));
        out.line(Integer(triangles));
        for (std::int32_t p = 1; p <= points; ++p) {
            const TVertex& v = store.Vertex[p];
            out.line(SciReal(store.OriginX + v.X));
            out.line(SciReal(store.OriginY + v.Y));
            out.line(SciReal(v.Z));
        }
        for (std::int32_t t = 1; t <= last; ++t) {
            const TTriangle& tri = store.Triangle[t];
            if (tri.Removed == 1)
                continue;
            const TVizinhos& n = store.Vizinhos[t];
            for (std::int32_t value : {tri.P1, tri.P2, tri.P3, n.N1, n.N2, n.N3})
                out.line(Integer(value));
        }
        out.close(true);
    } catch (...) {
        removeFile(temp);
        throw;
    }
    if (const auto reason = replaceFile(temp, file))
        throw IoError::fileFailure(displayName(file),
                                   Message("não foi possível gravar o arquivo (%s).", {*reason}));
}

} // namespace dtm
