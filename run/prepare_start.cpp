// The start routine: what happens when the main window is first shown, and
// again (points only) when the zero-elevation switch changes.
#include "run/program.h"

#include "base/number_forms.h"
#include "base/text_file.h"
#include "contour/constraint_lines.h"
#include "input/exchange_points.h"
#include "input/point_files.h"
#include "input/prepared_triangulation.h"
#include "run/layer_lists.h"
#include "run/readiness.h"
#include "run/settings.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace dtm {
namespace {

constexpr std::int32_t kBorderEliminationLimit = 10000; // points; above: no border elimination
constexpr double kAutoSimplifyTolerance = 0.1;          // drawing units
constexpr std::int32_t kMinPoints = 3;

// Unticks the box before hiding it, so that the option is off and not merely out of sight. The
// call to cbebClick then hides the angle edit and its label, which follow the tick.
void hideBorderElimination(FormState& form)
{
    form.cbeb.Checked = false;
    form.cbeb.Visible = false;
    cbebClick(form);
}

// Keeps the number and its label in step; both the exchange file and the prepared triangulation
// set the scale through here.
void takeDrawingScale(Program& program, long double scale)
{
    program.DrawingScale = scale;
    program.form.Label16.Caption = program.StatusText("Escala 1/%s", General(scale));
}

// Loading has no window to show progress in yet; it only looks whether the
// run was cancelled (dtm-batch's Ctrl-C), without handling input.
class LoadCheck final : public Progress {
public:
    explicit LoadCheck(const Program& program) : program_(program) {}
    void status(const std::string&) override {}
    void range(int, int) override {}
    void position(int) override {}
    bool poll() override { return program_.Cancelled(); }

private:
    const Program& program_;
};

// The point slots the constraint polylines will need, with the closing side
// of every polygon drawn open.
std::int64_t constraintSegments(const SuiteFolder& folder)
{
    const std::vector<std::filesystem::path> polygons = {folder.file(files::kLimit),
                                                         folder.file(files::kExclusionAreas)};
    // A polygon drawn open with 4 corners has 3 drawn sides and needs a fourth to close it, so one
    // is added for each polyline of the two polygon files: 3 + 1 = 4. Break lines are not closed
    // and get no such addition.
    return CountConstraintSegments({folder.file(files::kBreakLines), polygons[0], polygons[1]}) +
           CountPolylines(polygons);
}

// dtm.dat into the store, sized for the constraint segments too. What was
// read stays in the program when the load fails part-way.
void loadExchangePoints(Program& program)
{
    const SuiteFolder& folder = program.folder;
    const std::int64_t segments = constraintSegments(folder);
    ExchangePoints found;
    // Copies whatever the load has found so far. It runs on both the normal and the failing path,
    // so the optional fields are copied only when set, and an earlier version or scale is
    // otherwise kept.
    const auto take = [&] {
        if (found.CadVersion) {
            program.CadVersion = *found.CadVersion;
            program.HandleSeed = 100;
        }
        if (found.DrawingScale)
            takeDrawingScale(program, *found.DrawingScale);
        program.PointCount = found.PointCount;
        program.ZeroSkippedCount = found.ZeroSkippedCount;
        // The extremes are only ever widened here. They work because PrepareStart first sets them
        // to 1e37 and -1e37, which the first real elevation replaces on both sides.
        program.ElevationMin = std::min(program.ElevationMin, found.ElevationMin);
        program.ElevationMax = std::max(program.ElevationMax, found.ElevationMax);
    };
    try {
        LoadCheck check(program);
        LoadExchangePoints(program.store, folder.file(files::kPoints), segments,
                           program.form.cbtc0.Checked, found, check);
    } catch (...) {
        // The partial result is stored before the exception goes on to the caller, which still
        // gets the original error.
        take();
        throw;
    }
    take();
}

// Needed for a text cloud, whose load hands over its counts but no extremes to the program. Point
// slots run from 1 to NextPoint - 1, so a NextPoint of 501 means 500 points. Like the other loads
// it only widens the extremes, which must have been reset before.
void computeStoredExtremes(Program& program)
{
    const TDelaunay& store = program.store;
    for (std::int32_t p = 1; p < store.NextPoint; ++p) {
        const long double z = store.Vertex[p].Z;
        if (z >= program.ElevationMax)
            program.ElevationMax = z;
        if (z <= program.ElevationMin)
            program.ElevationMin = z;
    }
    program.PointCount = store.NextPoint - 1;
}

// Point-count limits, the selected-curves mode and the contour-count check.
void applyLoadLimits(Program& program)
{
    FormState& form = program.form;
    TDelaunay& store = program.store;

    form.Label5.Caption = std::to_string(store.NextPoint - 1);
    // Cleared on each load, so that a reload with fewer points does not keep the answer of the
    // previous one.
    program.BreakLinesLeftOut = false;
    if (program.ZeroSkippedCount > 0)
        form.cbtc0.Caption = program.StatusText("Não Triangular %s pontos com Cota = 0.00",
                                                std::to_string(program.ZeroSkippedCount));

    if (program.PointCount < kMinPoints) {
        program.CalcularBlocked = TooFewPointsReason(program);
    } else {
        // NextPoint is one past the last used slot: 9999 points give 10000 and keep border
        // elimination, 10000 points give 10001 and lose it.
        if (store.NextPoint > kBorderEliminationLimit)
            hideBorderElimination(form);
        const bool simplifiedForSize = store.NextPoint - 1 >= kLargeSurveyPoints;
        if (simplifiedForSize) {
            // The tolerance is set after this call, so that 0.1 stands whatever the call leaves in
            // the control. It is also the smallest value sePrecision accepts.
            program.Button4Click();
            form.sePrecision.Value = kAutoSimplifyTolerance;
            form.dx10.Checked = true;
        }

        // The order matters: ShowBreakLineLayers adds the exclusion count and the limit flag to
        // its own quantity. With 2 exclusion layers, a limit and 3 break-line layers, LayerCount
        // becomes 2 + 1 + 3 = 6.
        ShowExclusionLayers(program);
        ShowLimitState(program);
        ShowBreakLineLayers(program);

        // Can only be tested after ShowBreakLineLayers has filled the list. The marker is the
        // first entry after the quantity line; an absent or empty file shows kNoLayer there and
        // does not match.
        const bool selectedCurves =
            !form.ListBox1.Items.empty() && form.ListBox1.Items.front() == kSelectedCurvesMarker;
        if (selectedCurves) {
            hideBorderElimination(form);
            form.dxcbSimpCurvas.Visible = true;
            form.dxcbSimpCurvas.Checked = true;
            form.sePrecision.Visible = true;
            store.WideLineSearch = true;
        }
        // Leaving them out changes the surface, which the user must hear of;
        // in the selected-curves mode the file holds curves, not break lines.
        program.BreakLinesLeftOut =
            simplifiedForSize && !selectedCurves &&
            CountConstraintSegments({program.folder.file(files::kBreakLines)}) > 0;
        if (program.BreakLinesLeftOut)
            form.sb1.SimpleText =
                program.StatusText("Linhas obrigatórias deixadas de fora: a partir de %s pontos; "
                                   "marque LINHAS OBRIGATÓRIAS para mantê-las.",
                                   std::to_string(kLargeSurveyPoints));
    }

    ShowReadiness(program);
    program.host.processMessages();
    if (TooManyAuxIntervals(program))
        program.ShowMessage("O número máximo de curvas de nível foi excedido. Não será possível "
                            "desenhar as curvas de nível.");
}

// The text cloud's load shows its bar in a small window of its own and its
// status in the main window's status bar.
class LoadWindowProgress final : public Progress {
public:
    explicit LoadWindowProgress(Program& program) : program_(program) {}
    // Closing the small window in the destructor covers a load that throws or is cancelled as well
    // as one that ends normally.
    ~LoadWindowProgress() override { program_.host.hideLoadProgress(); }
    void status(const std::string& text) override { program_.progress.status(text); }
    void range(int min, int max) override
    {
        // The maximum has to be stored before the call to position, which passes it on to the host
        // with the first bar position.
        maximum_ = max;
        position(min);
    }
    void position(int position) override { program_.host.showLoadProgress(position, maximum_); }
    bool poll() override
    {
        // Pending input is handled first because it may set the cancellation flags; a click on the
        // cancel button is then seen by this same poll.
        program_.host.processMessages();
        return program_.Cancelled();
    }

private:
    Program& program_;
    int maximum_ = 0;
};

// Gives hours, minutes, seconds and milliseconds without padding. For 3725250 ms the parts are 1,
// 62 % 60 = 2, 3725 % 60 = 5 and 250, so the text is "1:2:5.250".
std::string elapsedText(std::chrono::steady_clock::duration elapsed)
{
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return std::to_string(ms / 3600000) + ":" + std::to_string(ms / 60000 % 60) + ":" +
           std::to_string(ms / 1000 % 60) + "." + std::to_string(ms % 1000);
}

// The chosen text point cloud straight into the store, read again whenever
// the zero-elevation switch changes, as dtm.dat is.
void readPointCloud(Program& program)
{
    const auto started = std::chrono::steady_clock::now();
    PointCloud found;
    program.host.setBusy(true);
    // Takes the hourglass away on every way out: the normal end, the early return for an empty
    // cloud and an exception from the load.
    struct NotBusy {
        RunHost& host;
        ~NotBusy() { host.setBusy(false); }
    } notBusy{program.host};
    {
        // The inner block ends the progress object, and with it the load window, before the final
        // status text is written.
        LoadWindowProgress progress(program);
        LoadPointFile(program.store, program.ImportedCloud,
                      PointFileExtension(program.ImportedCloud), program.ImportedColumns,
                      program.form.cbtc0.Checked, constraintSegments(program.folder), found,
                      progress);
    }
    program.ZeroSkippedCount = found.ZeroSkippedCount;
    // Skipped points count as imported. A cloud of 500 points that all lie at zero elevation gives
    // 0 + 500, so it is not reported as a file without points.
    program.ImportedRecords = found.PointCount + found.ZeroSkippedCount;
    if (program.ImportedRecords == 0)
        return;
    program.progress.status(
        program.StatusText("Arquivo Carregado  > %s ...",
                           std::to_string(found.PointCount) + " - " +
                               elapsedText(std::chrono::steady_clock::now() - started)));
    program.form.pb2.Position = 0;
}

// The cloud the user chose. The drawing's CAD version and scale come from
// dtm.dat when the CAD side left one, so that labels have their height.
void loadPointCloud(Program& program, const std::filesystem::path& file, ColumnOrder order)
{
    const auto exchange = program.folder.file(files::kPoints);
    if (std::filesystem::exists(exchange)) {
        const ExchangePoints header = ReadExchangeHeader(exchange);
        program.CadVersion = *header.CadVersion;
        takeDrawingScale(program, *header.DrawingScale);
    }
    // PrepareStart tests this path to tell a text cloud from dtm.dat, and a reload reads the cloud
    // again with the same column order. Both must therefore be remembered before the reading
    // starts.
    program.ImportedCloud = file;
    program.ImportedColumns = order;
    readPointCloud(program);
}

// "Arquivo": the user picks the points' files. Leaves ImportedRecords at 0
// when nothing was imported.
void ImportPointFiles(Program& program)
{
    RunHost& host = program.host;
    // Set first, so that each early return below for a cancelled dialog leaves 0, which
    // PrepareStart takes as nothing imported.
    program.ImportedRecords = 0;
    host.processMessages();
    const ImportChoice choice = host.showImportDialog();
    if (choice.TextCloud) {
        // Surveyors' exports in named column orders are often ".csv".
        const auto chosen = host.pickOpenFiles(choice.Columns == ColumnOrder::Default
                                                   ? "Arquivos TXT|*.txt"
                                                   : "Arquivos TXT e CSV|*.txt *.csv",
                                               false);
        if (chosen.empty())
            return;
        loadPointCloud(program, chosen.front(), choice.Columns);
        if (program.ImportedRecords == 0)
            program.ShowMessage(program.StatusText("Nenhum ponto foi encontrado em %s.",
                                                   displayName(chosen.front())));
        return;
    }
    const auto chosen = host.pickOpenFiles("Arquivos XYZ do Lundero|*.xyz", true);
    if (chosen.empty())
        return;
    host.processMessages();
    LoadCheck check(program);
    // Unlike the text cloud, these files do not go into the store: their records are written to
    // dtm.dat, and ImportedCloud stays as it was. PrepareStart then goes on to load dtm.dat in the
    // ordinary way.
    program.ImportedRecords =
        ImportSuitePointFiles(program.folder.file(files::kPoints), chosen, choice.Types, check);
    if (program.ImportedRecords == 0)
        program.ShowMessage("Nenhum registro dos tipos escolhidos foi encontrado nos arquivos "
                            "de pontos: dtm.dat não foi alterado.");
}

} // namespace

// Loads dtm.tri through the overload that fills the store, then copies the findings into the
// program. As with dtm.dat, a load that fails part-way still hands over what it had found before
// the error is passed on.
void LoadPreparedTriangulation(Program& program)
{
    PreparedTriangulation found;
    const auto take = [&] {
        if (found.CadVersion)
            program.CadVersion = *found.CadVersion;
        if (found.DrawingScale)
            takeDrawingScale(program, *found.DrawingScale);
        if (found.LevelsFromIntervals)
            program.LevelsFromIntervals = *found.LevelsFromIntervals;
        if (found.ContourLevels) {
            program.ContourLevels = std::move(*found.ContourLevels);
            program.ContourLevelNames = std::move(found.ContourLevelNames);
            // Slot 0 of the list holds no level, so a vector of 13 entries means 12 levels.
            program.ContourLevelCount = static_cast<std::int32_t>(program.ContourLevels.size()) - 1;
        } else if (found.LevelsFromIntervals) {
            // The file asks for levels from the intervals, so a count left by an earlier load must
            // not stay. When the file says nothing about levels, neither branch runs and the
            // program's values are kept.
            program.ContourLevelCount = 0;
        }
        program.ElevationMin = std::min(program.ElevationMin, found.ElevationMin);
        program.ElevationMax = std::max(program.ElevationMax, found.ElevationMax);
        program.form.Label5.Caption = std::to_string(program.store.NextPoint - 1);
    };
    try {
        LoadCheck check(program);
        // In the other modes the store gets 6 point slots a triangle instead of 3: for 1000
        // triangles, 6000 slots rather than 3000.
        LoadPreparedTriangulation(program.store, program.folder.file(files::kPreparedTriangulation),
                                  program.Mode != StartMode::NaoTriangular, found, check);
    } catch (...) {
        take();
        throw;
    }
    take();
}

// Runs in full when the window first opens; with `reload` it only reads the points again and
// leaves settings, import and run status alone. The extremes are reset on both paths before points
// are read, and each path that loads a survey ends in applyLoadLimits.
void PrepareStart(Program& program, bool reload)
{
    // Must stay ahead of everything else, since the steps below delete files in the folder that
    // another run may be using.
    if (program.FolderBusy())
        throw Error(FolderBusyMessage(program.folder));
    if (!reload) {
        RemoveLeftoverTemporaries(program.folder);
        std::error_code ignored; // a status file that cannot be deleted is overwritten at the end
        std::filesystem::remove(program.folder.file(files::kRunStatus), ignored);
        // The status starts at 1 and is turned to 0 below when the import fails or brings no
        // records.
        program.RunStatus = 1;
        if (std::filesystem::exists(program.folder.file(files::kSettings)))
            RestoreSettings(program);
        program.ElevationMax = -1e37L;
        program.ElevationMin = 1e37L;
        program.AutoMode = false;
        program.LevelsFromIntervals = true;
        if (program.Mode == StartMode::Arquivo) {
            FormState& form = program.form;
            form.dx10.Visible = true;
            // Comes after RestoreSettings, so that ticks restored from the settings file do not
            // survive in this mode.
            form.ccb1.Checked = form.ccb2.Checked = form.ccb3.Checked = form.ccai.Checked = false;
            try {
                ImportPointFiles(program);
            } catch (...) {
                program.RunStatus = 0;
                throw;
            }
            form.ListBox1.Items = {program.StatusText(kNoLayer)};
            form.ListBox2.Items = {program.StatusText(kNoLayer)};
            if (program.ImportedRecords == 0) {
                // Nothing to calculate: the window closes and the CAD side reads "0".
                program.RunStatus = 0;
                form.Timer2.Enabled = true;
                program.CalcularBlocked = program.StatusText("Nenhum ponto foi importado.");
                ShowReadiness(program);
                program.host.processMessages();
                return;
            }
            program.host.processMessages();
        }
        if (program.Mode == StartMode::Reinterpolar) {
            // The run reads the prepared triangulation and starts at once.
            program.AutoMode = true;
            program.HandleSeed = kAutoModeHandleSeed;
            // No triangulation is loaded on this path: the function returns with the store
            // untouched and leaves the reading to the run itself.
            program.StartRunAtOnce = true;
            return;
        }
        if (program.Mode == StartMode::NaoTriangular) {
            program.AutoMode = true;
            program.HandleSeed = kAutoModeHandleSeed;
            LoadPreparedTriangulation(program);
            program.PointCount = program.store.NextPoint - 1;
            applyLoadLimits(program);
            return;
        }
    } else {
        // Without this reset a reload could never narrow the range. If points at 0.00 had set the
        // minimum and are now skipped, a survey from 120 to 180 would still report 0 as its lowest
        // elevation.
        program.ElevationMin = 1e37L;
        program.ElevationMax = -1e37L;
        // The prepared triangulation is the survey of this mode, not dtm.dat.
        if (program.Mode == StartMode::NaoTriangular) {
            LoadPreparedTriangulation(program);
            program.PointCount = program.store.NextPoint - 1;
            applyLoadLimits(program);
            return;
        }
    }

    if (program.ImportedCloud.empty()) {
        program.ZeroSkippedCount = 0;
        loadExchangePoints(program);
    } else {
        // On the first start the import has already put the cloud into the store, so only a reload
        // has to read it. The extremes were reset on either path and are worked out afterwards in
        // both cases.
        if (reload)
            readPointCloud(program);
        computeStoredExtremes(program);
    }

    applyLoadLimits(program);
}

} // namespace dtm
