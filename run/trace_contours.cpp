// The tracing step of a run: levels, classification, then level by level
// cut, chain, simplify and write.
#include "run/run.h"

#include "base/number_reader.h"
#include "base/text_file.h"
#include "contour/simplify.h"
#include "contour/trace.h"
#include "dxf/contour_writers.h"
#include "dxf/group_writer.h"
#include "run/program.h"

namespace dtm {

void TraceContours(Program& program)
{
    const RunSettings& settings = program.Settings;
    TDelaunay& store = program.store;
    Progress& progress = program.progress;
    GroupWriter marker(program.folder.file(files::kCurveMarker));

    if (program.LevelsFromIntervals) {
        // The run has checked both intervals and the size of the table.
        BuildLevelTable(program.ElevationMin, program.ElevationMax, settings.MasterInterval,
                        settings.AuxInterval, &program.ContourLevels);
        program.ContourLevelCount = static_cast<std::int32_t>(program.ContourLevels.size()) - 1;
        program.AutoMode = false;
    }

    progress.range(0, program.ContourLevelCount);
    progress.status("Classificando Modelo Digital . . .");
    store.SortTrianglesByZ(1, store.TriangleCount);
    progress.status("Desenhando Curvas de Nível . . .");

    const ContourStyle style{settings.CurveMode, settings.SmoothingDegree,
                             settings.Curves3D,  settings.LabelMasterCurves,
                             program.TextHeight, program.TextStyleName};
    EntityOutput to{*program.drawing.Output, program.HandleSeed, program.CadVersion};
    tSegmentos pieces;
    tCurveList curves;
    for (std::int32_t k = 1; k <= program.ContourLevelCount; ++k) {
        program.LevelIndex = k;
        const long double level = program.ContourLevels[k];
        pieces.clear();
        progress.position(k);
        if (progress.poll())
            break;

        if (!program.AutoMode) {
            program.CurLayer = IsMasterLevel(level, settings.MasterInterval) ? settings.MasterLayer
                                                                             : settings.AuxLayer;
        } else {
            const std::string& name = program.ContourLevelNames[k];
            program.CurLayer = trimBlanks(name).empty() ? settings.AuxLayer : name;
        }

        CutTrianglesAtLevel(store, level, level == program.ContourLevels[program.ContourLevelCount],
                            !program.AutoMode, pieces);
        if (pieces.empty())
            continue;
        ChainSegments(pieces, store.OriginX, store.OriginY, curves);
        to.advance(HandledItem::ContourLevel);
        const auto high = static_cast<std::int32_t>(curves.size()) - 1;
        if (program.SimplifyButtonUsed)
            SimplifyLevelCurves(curves, high, settings.SimplifyTolerance);
        // A level on the master layer is a master level, whatever its elevation.
        const ContourLevel written{level, program.CurLayer,
                                   program.CurLayer == settings.MasterLayer};
        program.CurvesWritten += style.kind == CurveKind::Polyline
                                     ? WriteContourPolylines(to, style, written, curves, high)
                                     : WriteContourSplines(to, style, written, curves, high);
    }
    marker.line("eof");
    marker.close();
    program.CurveMarkerWritten = true;
}

} // namespace dtm
