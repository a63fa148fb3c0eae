// The program: its program-wide values, the main window as data and the one
// TIN store. The calculation's steps are free functions that take it
// (PrepareStart, PrepareSurface, TraceContours, ...) and hand each stage the
// plain values it uses; the front ends hold exactly one.
#pragma once

#include "base/file_lock.h"
#include "base/message.h"
#include "base/progress.h"
#include "base/stage_times.h"
#include "contour/constraint_lines.h"
#include "contour/spline_crossings.h"
#include "dxf/drawing.h"
#include "dxf/drawn_curves.h"
#include "run/form_state.h"
#include "run/host.h"
#include "run/result_check.h"
#include "run/run_settings.h"
#include "run/start_mode.h"
#include "run/suite_folder.h"
#include "tin/delaunay.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dtm {

// From this many points the load simplifies the curves and leaves the break
// lines out, for the run's time and memory.
inline constexpr std::int32_t kLargeSurveyPoints = 50000;

// The first entity handle of the automatic start modes (100 after a load of dtm.dat).
inline constexpr std::int32_t kAutoModeHandleSeed = 500000;

class Program;

// The long stages' progress as the window shows it: the status line (sb1,
// translated), the progress bar (pb2), and at each check point the host's
// pending input, after which either cancellation signal stops the stage.
class ProgramProgress final : public Progress {
public:
    explicit ProgramProgress(Program& program) : program_(program) {}
    void status(const std::string& text) override;
    void range(int min, int max) override;
    void position(int position) override;
    bool poll() override;

private:
    Program& program_;
};

// Stages timed in several places.
inline constexpr const char* kStageTracing = "Traçado das curvas";
inline constexpr const char* kStageWriting = "Gravação do desenho";
// The curves handed to the writers of other formats (dtm-batch --gis).
inline constexpr const char* kStageOtherFormats = "Curvas para SIG";

// Said whenever dtm.esp could not be written: the CAD side may find an
// earlier run's "1" there.
inline constexpr const char* kRunStatusNotWritten =
    Sentence("A situação deste cálculo não pôde ser gravada em dtm.esp, que pode guardar a de um "
             "cálculo anterior: não importe o desenho no CAD.");

class Program {
public:
    Program(RunHost& host, SuiteFolder folder, std::optional<std::string> firstArgument = {});
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    RunHost& host;
    const SuiteFolder folder;
    // Taken as the program starts and held until it ends: one run per suite
    // folder at a time.
    const FileLock FolderLock;
    const std::optional<std::string> FirstArgument;
    const StartMode Mode;

    FormState form;
    StageTimes Times; // where the run's time went, stage by stage
    // Surfaces of this many triangles or more are traced on two cores; tests
    // lower it to take that path on small surveys.
    std::int32_t TwoCoreTracingFrom = 20000;
    TDelaunay store;
    DrawingFrame drawing; // the templates and the open dtm.dxf
    ProgramProgress progress{*this};
    // The form as the run read it when "Calcular" started it.
    RunSettings Settings;

    // Program-wide values.
    std::int32_t CadVersion = 0;       // CAD version from dtm.dat; above 14: full DXF header
    long double DrawingScale = 0;      // scale denominator
    std::int32_t PointCount = 0;       // points loaded
    std::int32_t ZeroSkippedCount = 0; // points left out for their elevation of 0
    long double ElevationMin = 1e37L;
    long double ElevationMax = -1e37L;
    bool AutoMode = false; // started with REINTERPOLAR or NAOTRIANGULAR
    bool LevelsFromIntervals = true;
    std::int32_t HandleSeed = 100; // next DXF entity handle (dxf/handles.h)
    long double TextHeight = 0;    // drawing units; 0 until a text size matched
    std::string TextStyleName;     // group 7 of every TEXT: the cbb text
    bool SimplifyButtonUsed = false;
    // The run's cancelled mark ("Cancelar" answered Yes); the store's
    // Cancelled is the other cancellation signal.
    std::atomic<bool> CalcTerminated{false};
    bool Cancelled() const { return store.Cancelled || CalcTerminated; }
    std::int32_t RunStatus = 1;          // written to dtm.esp: 1 done, 0 cancelled or failed
    std::filesystem::path ImportedCloud; // the text point cloud loaded directly, if one was
    ColumnOrder ImportedColumns = ColumnOrder::Default; // how its lines are read
    std::int32_t ImportedRecords = 0;     // records or points the "Arquivo" import took
    std::int32_t ExclusionLayerCount = 0; // from line 1 of dtm.axc
    std::int32_t LimitPresent = 0;        // 1 when dtm.arr holds a limit
    std::int32_t LayerCount = 0;          // shown in Label17

    // Contour levels, 1-based (slot 0 holds no level), ascending when built
    // from the intervals; names only with AutoMode.
    std::vector<long double> ContourLevels;
    std::vector<std::string> ContourLevelNames;
    std::int32_t ContourLevelCount = 0;
    std::int32_t LevelIndex = 0;            // the level being traced and written
    std::string CurLayer;                   // its layer; a master level when it is MasterLayer
    std::int32_t CurvesWritten = 0;         // contour entities written by this run
    CrossingFreeSplinesReport SplineReport; // what keeping the splines apart took
    // Set before a run (dtm-batch --check): the run checks its own surface and curves.
    std::unique_ptr<ResultCheck> Check;
    // Set before a run (dtm-batch --gis): gets every curve as it is drawn.
    DrawnCurveSink* CurveSink = nullptr;
    bool CurveMarkerWritten = false;   // dtm.cur holds "eof" for this run
    std::int32_t SurfaceTriangles = 0; // of the prepared surface (tracing marks more Removed)
    ConstraintPreparation Constraints; // what preparing the break lines and polygons did
    bool BreakLinesLeftOut = false;    // the load unchecked ccb1 for the survey's size
    bool RunStarted = false;           // "Calcular" was pressed (there is a Tcalc)
    bool RunInProgress = false;

    // False after a start or reload whose loading failed: the survey in the
    // store is incomplete and must not be calculated.
    bool LoadSucceeded = false;
    // Why the survey of the last start or reload cannot be calculated
    // (translated); empty when it can.
    std::string CalcularBlocked;
    // "REINTERPOLAR": the front end starts the run as soon as the start
    // routine is over, with the window minimised.
    bool StartRunAtOnce = false;

    // Every text the program shows passes through here.
    std::string StatusText(const std::string& text) const { return host.translate(text); }
    // A translated format with its "%s" replaced by the values, in order.
    std::string StatusText(const std::string& format, const std::string& value) const;
    std::string StatusText(const std::string& format,
                           std::initializer_list<std::string> values) const;
    void ShowMessage(const std::string& text) { host.showMessage(StatusText(text)); }
    // A composed message, its sentences translated and its data as they are.
    std::string Text(const Message& message) const;
    // What went wrong, in the chosen language: an Error's own message, or the
    // text of any other exception (a fault of the program) as it is.
    std::string ErrorText(const std::exception& e) const;
    void ShowError(const std::exception& e) { host.showMessage(ErrorText(e)); }

    // Another run holds the suite folder: this one reads and writes nothing there.
    bool FolderBusy() const { return FolderLock.state() == FileLock::State::HeldElsewhere; }

    // The start routine as the window calls it: errors (any exception) are
    // shown, and a failed load leaves "Calcular" disabled, with the error in the
    // status bar. Returns LoadSucceeded.
    bool Start(bool reload);

    // "Simplificar Curvas".
    void Button4Click();
    // The zero-elevation switch changed: reload the points with the new rule.
    void cbtc0Click();

    // dtm.esp := RunStatus, with no line end; nothing while the folder is
    // busy, where dtm.esp is the other run's. Throws IoError when it cannot be written.
    void WriteRunStatus() const;
};

// dtm.tri into the store for the automatic start modes, with the scale, the
// listed levels and their layers. Throws IoError, StoreError, CancelledError.
void LoadPreparedTriangulation(Program& program);

// The start routine: loads the survey and applies the limits that guard a run.
// reload = false at the first show, true when only the points are read again.
// Throws on a failed load; Program::Start is the caller that shows the error.
void PrepareStart(Program& program, bool reload);

} // namespace dtm
