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

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace dtm {
namespace {

// One level's curves as chaining made them, with the layer they go on.
struct TracedLevel {
    std::int32_t index = 0; // into ContourLevels
    std::string layer;
    tCurveList curves; // empty when the level cuts no triangle
};

// Cuts and chains level k with `cutter`; reads the program and the store only
// through the cutter, so that it may run on a second thread.
TracedLevel cutAndChain(const Program& program, LevelCutter& cutter, std::int32_t k)
{
    const RunSettings& settings = program.Settings;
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
        ChainSegments(pieces, program.store.OriginX, program.store.OriginY, traced.curves);
    return traced;
}

// The upper levels of the table, traced on a second core while the calling
// thread traces (and writes) the lower ones. Its cutter never writes to the
// store: the triangles it drops as wholly below a level are marked Removed
// afterwards, by MarkBelow, as cutting level by level would have marked them.
class UpperLevels {
public:
    UpperLevels(const Program& program, std::int32_t first, const std::vector<std::int32_t>* same)
        : program_(program), first_(first), cutter_(LevelCutter::ReadOnly(program.store, same)),
          traced_(static_cast<std::size_t>(program.ContourLevelCount - first + 1))
    {
        worker_ = std::thread([this] { run(); });
    }
    ~UpperLevels()
    {
        stop_ = true;
        worker_.join();
    }
    UpperLevels(const UpperLevels&) = delete;
    UpperLevels& operator=(const UpperLevels&) = delete;

    std::int32_t first() const { return first_; }

    // Level k once traced, polling for "Cancelar" while it waits; nothing
    // once the run has been cancelled.
    std::optional<TracedLevel> take(Progress& progress, std::int32_t k)
    {
        std::unique_lock lock(mutex_);
        while (done_ < k && !error_) {
            if (ready_.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout) {
                lock.unlock();
                const bool cancelled = progress.poll();
                lock.lock();
                if (cancelled)
                    return std::nullopt;
            }
        }
        if (error_)
            std::rethrow_exception(error_);
        return std::move(traced_[static_cast<std::size_t>(k - first_)]);
    }

private:
    void run()
    {
        try {
            for (std::int32_t k = first_; k <= program_.ContourLevelCount && !stop_; ++k) {
                TracedLevel traced = cutAndChain(program_, cutter_, k);
                const std::lock_guard lock(mutex_);
                traced_[static_cast<std::size_t>(k - first_)] = std::move(traced);
                done_ = k;
                ready_.notify_one();
            }
        } catch (...) {
            const std::lock_guard lock(mutex_);
            error_ = std::current_exception();
            ready_.notify_one();
        }
    }

    const Program& program_;
    const std::int32_t first_;
    LevelCutter cutter_;
    std::vector<TracedLevel> traced_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::int32_t done_ = 0;
    std::exception_ptr error_;
    std::atomic<bool> stop_{false};
    std::thread worker_; // last: starts once everything it uses is there
};

// Marks the triangles that lie wholly below `level`, as the cutter does.
void markBelow(TDelaunay& store, long double level)
{
    for (std::int32_t t = 1; t <= store.TriangleCount; ++t) {
        TTriangle& tri = store.Triangle[t];
        if (tri.Removed == 0 && level > store.Vertex[tri.P3].Z)
            tri.Removed = 1;
    }
}

// Levels 1..ContourLevelCount in order, the upper ones from a second core
// where the surface is large enough to pay for it.
class LevelSource {
public:
    // `same` names the corners of a prepared triangulation (see FirstSlotsAtSamePlace).
    LevelSource(Program& program, const std::vector<std::int32_t>* same)
        : program_(program), cutter_(program.store, same)
    {
        if (program.store.TriangleCount >= program.TwoCoreTracingFrom &&
            program.ContourLevelCount >= 4 && std::thread::hardware_concurrency() >= 2) {
            try {
                upper_.emplace(program, program.ContourLevelCount / 2 + 1, same);
            } catch (const std::system_error&) {
                // No second thread to be had: all levels here.
            }
        }
    }

    // Level k (the next one); nothing once the run has been cancelled.
    std::optional<TracedLevel> next(std::int32_t k)
    {
        const StageClock clock(&program_.Times, kStageTracing);
        program_.progress.position(k);
        if (program_.progress.poll())
            return std::nullopt;
        std::optional<TracedLevel> traced;
        if (upper_ && k >= upper_->first())
            traced = upper_->take(program_.progress, k);
        else
            traced = cutAndChain(program_, cutter_, k);
        if (traced)
            last_ = k;
        return traced;
    }

    // Leaves the store as cutting every level here would have left it.
    void finish()
    {
        if (upper_ && last_ >= upper_->first() && !program_.AutoMode)
            markBelow(program_.store, program_.ContourLevels[last_]);
        upper_.reset();
    }

private:
    Program& program_;
    LevelCutter cutter_;
    std::optional<UpperLevels> upper_;
    std::int32_t last_ = 0;
};

} // namespace

void TraceContours(Program& program)
{
    const RunSettings& settings = program.Settings;
    TDelaunay& store = program.store;
    Progress& progress = program.progress;
    GroupWriter marker(program.folder.file(files::kCurveMarker));
    // A prepared triangulation repeats every triangle's corners.
    std::vector<std::int32_t> same;
    if (program.AutoMode)
        same = FirstSlotsAtSamePlace(store);

    if (program.LevelsFromIntervals) {
        // The run has checked both intervals and the size of the table.
        BuildLevelTable(program.ElevationMin, program.ElevationMax, settings.MasterInterval,
                        settings.AuxInterval, &program.ContourLevels);
        program.ContourLevelCount = static_cast<std::int32_t>(program.ContourLevels.size()) - 1;
        program.AutoMode = false;
    }

    progress.range(0, program.ContourLevelCount);
    progress.status("Classificando Modelo Digital . . .");
    std::optional<LevelSource> source;
    {
        const StageClock clock(&program.Times, kStageTracing);
        store.SortTrianglesByZ(1, store.TriangleCount);
        source.emplace(program, same.empty() ? nullptr : &same);
    }
    progress.status("Desenhando Curvas de Nível . . .");

    const ContourStyle style{settings.CurveMode, settings.SmoothingDegree,
                             settings.Curves3D,  settings.LabelMasterCurves,
                             program.TextHeight, program.TextStyleName};
    EntityOutput to{*program.drawing.Output, program.HandleSeed, program.CadVersion};
    const auto write = [&](const TracedLevel& traced,
                           const std::vector<SplineCurve>* decided = nullptr) {
        const auto high = static_cast<std::int32_t>(traced.curves.size()) - 1;
        // A level on the master layer is a master level, whatever its elevation.
        const ContourLevel level{program.ContourLevels[traced.index], traced.layer,
                                 traced.layer == settings.MasterLayer};
        if (program.CurveSink) {
            const StageClock clock(&program.Times, kStageOtherFormats);
            SendDrawnCurves(*program.CurveSink, style, level, traced.curves, high, decided);
        }
        const StageClock clock(&program.Times, kStageWriting);
        program.LevelIndex = traced.index;
        program.CurLayer = traced.layer;
        to.advance(HandledItem::ContourLevel);
        if (program.Check)
            program.Check->recordLevel(level.elevation, traced.curves, decided,
                                       style.kind == CurveKind::ControlPointSpline);
        program.CurvesWritten +=
            style.kind == CurveKind::Polyline
                ? WriteContourPolylines(to, style, level, traced.curves, high)
                : WriteContourSplines(to, style, level, traced.curves, high, decided);
    };
    const bool splines = style.kind != CurveKind::Polyline;

    if (!program.SimplifyButtonUsed && !splines) {
        // Level by level: a level's curves are written before the next is cut.
        for (std::int32_t k = 1; k <= program.ContourLevelCount; ++k) {
            std::optional<TracedLevel> traced = source->next(k);
            if (!traced)
                break;
            if (!traced->curves.empty())
                write(*traced);
        }
        source->finish();
    } else {
        // Simplified curves are thinned all together, so that no shortcut of
        // one can jump over another of any level, and splines are checked
        // against their neighbours as a CAD will draw them; the levels are
        // written after.
        std::vector<TracedLevel> levels;
        for (std::int32_t k = 1; k <= program.ContourLevelCount; ++k) {
            std::optional<TracedLevel> traced = source->next(k);
            if (!traced)
                break;
            if (!traced->curves.empty())
                levels.push_back(std::move(*traced));
        }
        source->finish();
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
