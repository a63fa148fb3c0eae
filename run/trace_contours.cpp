// The tracing step of a run: levels, classification, then level by level
// cut, chain, simplify and write.
#include "run/run.h"

#include "base/number_reader.h"
#include "base/stage_times.h"
#include "base/text_file.h"
#include "contour/simplify_crossings.h"
#include "contour/spline_crossings.h"
#include "contour/trace.h"
#include "dxf/contour_writers.h"
#include "dxf/group_writer.h"
#include "run/program.h"

#include <optional>
#include <string>
#include <vector>

namespace dtm {
namespace {

// One level's curves as chaining made them, with the layer they go on.
struct TracedLevel {
    std::int32_t index = 0; // into ContourLevels
    std::string layer;
    tCurveList curves; // empty when the level cuts no triangle
};

// Cuts and chains level k; nothing once the run has been cancelled.
std::optional<TracedLevel> traceLevel(Program& program, LevelCutter& cutter, std::int32_t k)
{
    const RunSettings& settings = program.Settings;
    TDelaunay& store = program.store;
    program.progress.position(k);
    if (program.progress.poll())
        return std::nullopt;
    const long double level = program.ContourLevels[k];
    TracedLevel traced;
    traced.index = k;
    if (!program.AutoMode) {
        traced.layer = IsMasterLevel(level, settings.MasterInterval) ? settings.MasterLayer
                                                                     : settings.AuxLayer;
    } else {
        const std::string& name = program.ContourLevelNames[k];
        traced.layer = trimBlanks(name).empty() ? settings.AuxLayer : name;
    }
    tSegmentos pieces;
    cutter.cut(level, level == program.ContourLevels[program.ContourLevelCount], !program.AutoMode,
               pieces);
    if (!pieces.empty())
        ChainSegments(pieces, store.OriginX, store.OriginY, traced.curves);
    return traced;
}

std::optional<TracedLevel> timedTraceLevel(Program& program, LevelCutter& cutter, std::int32_t k)
{
    const StageClock clock(&program.Times, kStageTracing);
    return traceLevel(program, cutter, k);
}

} // namespace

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
    std::optional<LevelCutter> cutter;
    {
        const StageClock clock(&program.Times, kStageTracing);
        store.SortTrianglesByZ(1, store.TriangleCount);
        cutter.emplace(store);
    }
    progress.status("Desenhando Curvas de Nível . . .");

    const ContourStyle style{settings.CurveMode, settings.SmoothingDegree,
                             settings.Curves3D,  settings.LabelMasterCurves,
                             program.TextHeight, program.TextStyleName};
    EntityOutput to{*program.drawing.Output, program.HandleSeed, program.CadVersion};
    const auto write = [&](const TracedLevel& traced,
                           const std::vector<SplineCurve>* decided = nullptr) {
        const StageClock clock(&program.Times, kStageWriting);
        program.LevelIndex = traced.index;
        program.CurLayer = traced.layer;
        to.advance(HandledItem::ContourLevel);
        const auto high = static_cast<std::int32_t>(traced.curves.size()) - 1;
        // A level on the master layer is a master level, whatever its elevation.
        const ContourLevel level{program.ContourLevels[traced.index], traced.layer,
                                 traced.layer == settings.MasterLayer};
        program.CurvesWritten +=
            style.kind == CurveKind::Polyline
                ? WriteContourPolylines(to, style, level, traced.curves, high)
                : WriteContourSplines(to, style, level, traced.curves, high, decided);
    };
    const bool splines = style.kind != CurveKind::Polyline;

    if (!program.SimplifyButtonUsed && !splines) {
        // Level by level: a level's curves are written before the next is cut.
        for (std::int32_t k = 1; k <= program.ContourLevelCount; ++k) {
            std::optional<TracedLevel> traced = timedTraceLevel(program, *cutter, k);
            if (!traced)
                break;
            if (!traced->curves.empty())
                write(*traced);
        }
    } else {
        // Simplified curves are thinned all together, so that no shortcut of
        // one can jump over another of any level, and splines are checked
        // against their neighbours as a CAD will draw them; the levels are
        // written after.
        std::vector<TracedLevel> levels;
        for (std::int32_t k = 1; k <= program.ContourLevelCount; ++k) {
            std::optional<TracedLevel> traced = timedTraceLevel(program, *cutter, k);
            if (!traced)
                break;
            if (!traced->curves.empty())
                levels.push_back(std::move(*traced));
        }
        if (!program.Cancelled() && program.SimplifyButtonUsed) {
            std::vector<tCurveList> curves;
            for (TracedLevel& level : levels)
                curves.push_back(std::move(level.curves));
            const StageClock clock(&program.Times, "Simplificação");
            SimplifyWithoutCrossings(curves, settings.SimplifyTolerance);
            for (std::size_t k = 0; k < levels.size(); ++k)
                levels[k].curves = std::move(curves[k]);
        }
        std::vector<std::vector<SplineCurve>> decided;
        if (!program.Cancelled() && splines) {
            std::vector<const tCurveList*> curves;
            std::vector<std::vector<bool>> drawn;
            for (const TracedLevel& level : levels) {
                curves.push_back(&level.curves);
                drawn.emplace_back();
                for (const tPontos& c : level.curves)
                    drawn.back().push_back(IsDrawableCurve(c.Pontos));
            }
            const StageClock clock(&program.Times, "Splines sem cruzamentos");
            program.SplineReport = MakeCrossingFreeSplines(
                curves, drawn,
                SplineFormFor(style.kind == CurveKind::ControlPointSpline, style.smoothingDegree),
                decided, false, &progress);
        }
        if (!program.Cancelled())
            for (std::size_t k = 0; k < levels.size() && !progress.poll(); ++k)
                write(levels[k], splines ? &decided[k] : nullptr);
    }
    marker.line("eof");
    marker.close();
    program.CurveMarkerWritten = true;
}

} // namespace dtm
