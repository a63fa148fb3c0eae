#include "run/run.h"

#include "base/error.h"
#include "base/number_forms.h"
#include "base/text_file.h"
#include "contour/constraint_lines.h"
#include "contour/limit_areas.h"
#include "contour/trace.h"
#include "dxf/drawing.h"
#include "dxf/faces.h"
#include "dxf/terrain_model.h"
#include "dxf/text_sizes.h"
#include "input/exchange_points.h"
#include "run/program.h"
#include "run/readiness.h"
#include "run/settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace dtm {
namespace {

constexpr const char* kStageReadingLines = "Leitura das linhas";

// The level table has a fixed room; say how far the settings overshoot it.
void checkLevelTable(const Program& program, const RunSettings& settings)
{
    if (!program.LevelsFromIntervals || program.PointCount <= 0)
        return;
    // Beyond some magnitude adding the interval no longer changes an
    // elevation: there are no levels to count, however many one might say.
    const long double start = LevelTableStart(program.ElevationMin, settings.MasterInterval);
    if (!(start + settings.AuxInterval > start) ||
        !(program.ElevationMax + 1 > program.ElevationMax))
        throw SettingRefused(
            Message("As cotas vão de %s a %s: grandes demais para curvas de nível com "
                    "intervalo de %s.",
                    {Message::data(General(program.ElevationMin)),
                     Message::data(General(program.ElevationMax)),
                     Message::data(QuotedText(program.form.Edit2.Text))}));
    const long double levels = LevelCount(program.ElevationMin, program.ElevationMax,
                                          settings.MasterInterval, settings.AuxInterval);
    if (levels > kMaxContourLevels)
        throw SettingRefused(Message(
            "Com os intervalos %s e %s seriam %s níveis de curvas; o máximo é %s.",
            {Message::data(QuotedText(program.form.Edit1.Text)),
             Message::data(QuotedText(program.form.Edit2.Text)), Message::data(General(levels)),
             Message::data(std::to_string(kMaxContourLevels))}));
}

bool startedAsNaoTriangular(const Program& program)
{
    if (!program.FirstArgument)
        return false;
    std::string upper = *program.FirstArgument;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper == "NAOTRIANGULAR";
}

bool facesWanted(const Program& program)
{
    const RunSettings& settings = program.Settings;
    if (settings.SkipModelDrawing)
        return false;
    return (settings.DrawFaces && !program.AutoMode) || startedAsNaoTriangular(program);
}

constexpr const char* kStageCheck = "Verificação";

// The surface as the curves will be traced on it, when the run checks itself.
void checkSurface(Program& program)
{
    if (!program.Check || program.Cancelled())
        return;
    const StageClock clock(&program.Times, kStageCheck);
    program.Check->checkSurface(program);
}

RunOutcome drawingPath(Program& program)
{
    OpenDrawing(program);
    // In the automatic modes the prepared triangulation is the surface.
    if (!program.AutoMode)
        PrepareSurface(program);
    SetTextMetrics(program);
    checkSurface(program);
    if (facesWanted(program) && !program.Cancelled())
        WriteTriangulationFaces(program);
    if (!program.Cancelled())
        TraceContours(program);
    if (program.Cancelled()) {
        program.drawing.Abandon();
        return RunOutcome::Cancelled;
    }
    {
        const StageClock clock(&program.Times, kStageWriting);
        CloseDrawing(program.drawing, program.HandleSeed);
    }
    if (program.Check) {
        const StageClock clock(&program.Times, kStageCheck);
        program.Check->checkCurves(program);
    }
    // The drawing is in place and is what was asked for: settings that could
    // not be kept are worth a warning, not the run.
    try {
        SaveSettings(program);
    } catch (const Error& e) {
        program.host.showMessage(
            program.ErrorText(e) + "\n\n" +
            program.StatusText("O desenho foi gravado, mas as configurações não puderam ser "
                               "guardadas para o próximo cálculo."));
    }
    return RunOutcome::Finished;
}

RunOutcome exportPath(Program& program)
{
    const auto file =
        program.host.pickSaveFile(program.form.sd1.Filter, program.form.sd1.DefaultExt);
    // Nothing asked, nothing computed, nothing written: the CAD side must not
    // take that for a model written.
    if (!file)
        return RunOutcome::Cancelled;
    // In the automatic modes the prepared triangulation is the surface.
    if (!program.AutoMode)
        PrepareSurface(program);
    if (program.Cancelled())
        return RunOutcome::Cancelled;
    checkSurface(program);
    const StageClock clock(&program.Times, "Modelo .mdt");
    ExportTerrainModel(program.store, *file, program.progress);
    return RunOutcome::Finished;
}

// dtm.cur holds "eof" after every run, whether tracing came to its end or not.
// Tracing writes it; a run that never got there, or failed, writes it here,
// as well as it can: the run's own outcome is what the user must hear of.
void finishCurveMarker(Program& program) noexcept
{
    if (program.CurveMarkerWritten)
        return;
    try {
        writeFileAtomically(program.folder.file(files::kCurveMarker), "eof\r\n");
        program.CurveMarkerWritten = true;
    } catch (const std::exception&) {
    }
}

} // namespace

void OpenDrawing(Program& program)
{
    if (program.CadVersion == 0) {
        const auto points = program.folder.file(files::kPoints);
        // A point cloud read without the CAD side leaves nothing to say which
        // header its drawing needs.
        if (!std::filesystem::exists(points))
            throw IoError::fileFailure(
                displayName(points),
                "não existe: o desenho toma dele a versão do CAD (linha 1), e nenhum desenho "
                "foi gravado. O modelo digital pode ser exportado sem ele (.mdt).");
        program.CadVersion = CadVersionFromFirstLine(readFirstLine(points), displayName(points));
    }
    const RunSettings& settings = program.Settings;
    OpenDrawing(program.drawing, program.folder.file(files::kDrawing),
                program.folder.file(files::kDrawingCopy), program.CadVersion,
                DrawingNames{settings.TriangulationLayer, settings.AuxLayer, settings.MasterLayer,
                             settings.TextSize});
}

void SetTextMetrics(Program& program)
{
    const std::string& size = program.Settings.TextSize;
    if (const auto height = TextHeightFor(size, program.DrawingScale))
        program.TextHeight = *height;
    program.TextStyleName = size;
}

void WriteTriangulationFaces(Program& program)
{
    const StageClock clock(&program.Times, "Faces");
    const RunSettings& settings = program.Settings;
    EntityOutput to{*program.drawing.Output, program.HandleSeed, program.CadVersion};
    WriteTriangulationFaces(to, program.store,
                            FaceStyle{settings.TriangulationLayer, settings.DrawTriangleNumbers,
                                      program.TextHeight, program.TextStyleName},
                            program.progress);
}

namespace {

// Points at one plan position with different elevations are reported, and the
// user says whether the run goes on with one of each.
bool duplicatesAccepted(Program& program)
{
    const TDelaunay& store = program.store;
    tDuplicados pairs;
    if (store.ListDuplicatePoints(1, store.NextPoint - 1, pairs) == 0)
        return true;
    DuplicateReport report;
    report.Heading =
        program.StatusText("Existem %s pontos de coordenadas X e Y iguais e com cotas diferentes.",
                           std::to_string(pairs.size())) +
        "\r" +
        program.StatusText("Verifique se existem linhas obrigatórias 3D sobre os pontos lundero "
                           "com cotas diferentes do ponto, ou pontos duplicados com cotas "
                           "diferentes, ou ainda pontos 3D com cota diferente do ponto Lundero.");
    report.Question = program.StatusText("Deseja continuar o cálculo das curvas?") + "\r" +
                      program.StatusText("O programa usará somente um ponto em cada coordenada "
                                         "de maneira aleatória.");
    for (const auto& [first, second] : pairs) {
        const TVertex &a = store.Vertex[first], &b = store.Vertex[second];
        report.Lines.push_back("  Coord E=" + Fixed3(store.OriginX + a.X) + " - Coord N=" +
                               Fixed3(store.OriginY + a.Y) + " - Cota 1º Ponto=" + Fixed3(a.Z) +
                               " - Cota 2º Ponto=" + Fixed3(b.Z));
    }
    return program.host.showDuplicateReport(report);
}

// A surface without a triangle can give no contour: the run stops with the
// reason rather than hand the CAD side an empty drawing.
// `reason()` gives the message, only when it is needed.
template <class Reason> void refuseAnEmptySurface(Program& program, const Reason& reason)
{
    program.SurfaceTriangles = SurfaceTriangleCount(program.store);
    if (program.SurfaceTriangles == 0 && !program.Cancelled())
        throw SurfaceError(reason());
}

} // namespace

void PrepareSurface(Program& program)
{
    const RunSettings& settings = program.Settings;
    FormState& form = program.form;
    TDelaunay& store = program.store;
    form.Button2.Visible = false;
    form.pb2.Visible = true;
    program.host.repaint();

    store.MinAngle = settings.MinAngle;
    store.MaxDistance = settings.MaxDistance;
    store.EliminateBorders = settings.EliminateBorders;
    store.EnforceLines = settings.UseBreakLines;
    const SuiteFolder& folder = program.folder;
    // Curves selected in the drawing replace the points, to be re-interpolated.
    const bool selectedCurves = settings.SimplifyCurves && !program.SimplifyButtonUsed;
    if (selectedCurves) {
        const StageClock clock(&program.Times, kStageReadingLines);
        ReadConstraintCurves(store, folder.file(files::kBreakLines), settings.SimplifyTolerance);
        form.Label5.Caption = std::to_string(store.NextPoint - 1);
        program.host.repaint();
    } else if (store.EnforceLines) {
        const StageClock clock(&program.Times, kStageReadingLines);
        ReadConstraintLines(store, {folder.file(files::kBreakLines)});
        // The polygons as the trimming reads them, so that the sides made
        // edges are the sides trimmed along.
        AddConstraintPolygon(store, ReadLimitVertices(store, folder.file(files::kLimit)),
                             kLimitOwner);
        std::int32_t area = 0;
        for (const std::vector<PolylinePoint>& polygon :
             ReadExclusionVertices(store, folder.file(files::kExclusionAreas)))
            AddConstraintPolygon(store, polygon, ExclusionOwner(++area));
    }
    program.Constraints = {};
    if (store.EnforceLines)
        program.Constraints = PrepareConstraintLines(store, program.progress);
    {
        const StageClock clock(&program.Times, "Triangulação");
        store.SortPointsByX(1, store.NextPoint - 1);
    }
    if (!duplicatesAccepted(program)) {
        // "NÃO": no surface, so nothing is handed to the CAD side as done.
        program.CalcTerminated = true;
        return;
    }
    store.Triangulate(program.progress);
    refuseAnEmptySurface(program, [&] {
        return PointsSpanAnArea(store)
                   ? program.StatusText("Nenhum triângulo restou na superfície depois de "
                                        "eliminados os de lado maior que \"Dist. Máxima:\" "
                                        "(%s) e os das bordas.",
                                        General(settings.MaxDistance))
                   : std::string("Os pontos estão todos alinhados ou coincidem: não formam "
                                 "nenhum triângulo, e não há superfície para as curvas de "
                                 "nível.");
    });
    // With break lines the polygons' sides are edges, and the regions they
    // enclose decide both steps.
    ConstraintRegions regions(store.EnforceLines);
    if (settings.UseLimit && !program.Cancelled()) {
        {
            const StageClock clock(&program.Times, "Limite");
            ApplyContourLimit(store, folder.file(files::kLimit), program.progress, regions);
        }
        refuseAnEmptySurface(program, [&] {
            return program.StatusText(
                "Nenhum triângulo da superfície fica dentro do limite das curvas (%s).",
                displayName(folder.file(files::kLimit)));
        });
    }
    if (settings.UseExclusionAreas && !program.Cancelled()) {
        {
            const StageClock clock(&program.Times, "Áreas de exclusão");
            ApplyExclusionAreas(store, folder.file(files::kExclusionAreas), program.progress,
                                regions);
        }
        refuseAnEmptySurface(program, [&] {
            return program.StatusText("As áreas de exclusão (%s) cobrem toda a superfície.",
                                      displayName(folder.file(files::kExclusionAreas)));
        });
    }
    if (settings.UseLinhasQuebra)
        ApplyBreakLineOption();
    std::string notice;
    for (const std::string& line : SurfaceNotices(program))
        notice += (notice.empty() ? "" : "; ") + line;
    form.sb1.Notice = notice;
}

std::vector<std::string> SurfaceNotices(const Program& program)
{
    std::vector<std::string> notices;
    // A terrain model has no curves to be masters.
    if (const RunSettings& settings = program.Settings; settings.DrawToCad) {
        std::string masters =
            MasterLevelsNotice(program, settings.MasterInterval, settings.AuxInterval);
        if (!masters.empty())
            notices.push_back(std::move(masters));
    }
    const ConstraintPreparation& moved = program.Constraints;
    if (moved.MovedVertices > 0) {
        // To the millimetre: the drawn and the surveyed coordinates are given so.
        const std::string size = General(std::round(moved.LargestMove * 1000) / 1000);
        const std::string east = General(moved.LargestMoveX), north = General(moved.LargestMoveY);
        notices.push_back(
            moved.MovedVertices == 1
                ? program.StatusText(
                      "1 vértice de linha movido até o ponto mais próximo (%s m, em E %s, N %s)",
                      {size, east, north})
                : program.StatusText(
                      "%s vértices de linhas movidos até o ponto mais próximo (o maior "
                      "deslocamento, %s m, em E %s, N %s)",
                      {std::to_string(moved.MovedVertices), size, east, north}));
    }
    const std::size_t unenforced = program.store.LineOutcome.Unenforced.size();
    if (unenforced == 1)
        notices.push_back(program.StatusText(
            "1 segmento de linha obrigatória não pôde ser forçado na superfície"));
    else if (unenforced > 1)
        notices.push_back(program.StatusText(
            "%s segmentos de linhas obrigatórias não puderam ser forçados na superfície",
            std::to_string(unenforced)));
    return notices;
}

RunOutcome RunCalculation(Program& program)
{
    try {
        program.Settings = ReadRunSettings(program.form);
        checkLevelTable(program, program.Settings);
    } catch (const SettingRefused& e) {
        program.ShowError(e);
        return RunOutcome::Refused;
    }
    try {
        if (program.AutoMode) {
            // The run works on a fresh reading of dtm.tri.
            LoadPreparedTriangulation(program);
            refuseAnEmptySurface(program, [&] {
                return program.StatusText(
                    "%s não tem nenhum triângulo.",
                    displayName(program.folder.file(files::kPreparedTriangulation)));
            });
        }
        const RunOutcome outcome =
            program.Settings.DrawToCad ? drawingPath(program) : exportPath(program);
        if (outcome == RunOutcome::Cancelled)
            program.RunStatus = 0;
        finishCurveMarker(program);
        return outcome;
    } catch (const std::exception& e) {
        finishCurveMarker(program);
        // The output is incomplete: never report it to the CAD side as done.
        // Anything but an Error is a fault of the program, reported the same way
        // so that the run still ends with its status for the CAD side.
        program.drawing.Abandon();
        program.RunStatus = 0;
        program.ShowError(e);
        return RunOutcome::Failed;
    }
}

RunOutcome Button2Click(Program& program)
{
    if (program.RunStarted || program.RunInProgress)
        return RunOutcome::NotStarted;
    program.RunStatus = 1;
    program.RunStarted = true;
    program.RunInProgress = true;
    program.form.Button2.Enabled = false; // also in the automatic modes, where it stays visible
    program.host.setBusy(true);

    const RunOutcome outcome = RunCalculation(program);

    program.RunInProgress = false;
    if (outcome == RunOutcome::Refused) {
        // Nothing happened: the user corrects the value and starts again.
        program.RunStarted = false;
        program.form.Button2.Enabled = true;
        program.form.Button2.Visible = true;
        program.host.setBusy(false);
        return outcome;
    }
    program.host.closeWindow();
    return outcome;
}

void Button1Click(Program& program)
{
    // Once a run is over only the closing is left to do, and the run has
    // already set its status.
    if (!program.RunInProgress) {
        if (!program.RunStarted)
            program.RunStatus = 0;
        program.host.closeWindow();
        return;
    }
    if (program.CalcTerminated)
        return;
    if (program.host.askYesNo(program.StatusText("Cancelar o Processo"),
                              program.StatusText("Deseja cancelar o cálculo das curvas ?"))) {
        program.store.Cancelled = true;
        program.CalcTerminated = true;
        program.RunStatus = 0;
        // The run notices at its next check and closes the window at its end.
    }
}

} // namespace dtm
