#include "app/run.h"

#include "app/program.h"
#include "app/settings.h"
#include "contour/trace.h"
#include "dxf/number_forms.h"
#include "dxf/drawing.h"
#include "dxf/faces.h"
#include "dxf/terrain_model.h"
#include "input/io_error.h"
#include "input/number_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <optional>

namespace dtm {
namespace {

bool cancelled(const Program& program) { return program.store.Cancelled || program.CalcTerminated; }

std::optional<double> numberOf(const TEdit& edit)
{
    if (const auto v = parseNumber(trimBlanks(edit.Text)))
        return static_cast<double>(*v);
    return std::nullopt;
}

// The settings the run converts, checked before anything is written, so a
// typing error costs neither the previous drawing nor a half-finished one.
bool settingsAreValid(Program& program)
{
    const FormState& form = program.form;
    struct Check {
        const TEdit& edit;
        const char* what;
        bool positive;
    };
    const Check checks[] = {
        {form.Edit7, "\"Dist. Máxima:\"", false},
        {form.Edit10, "\"Âng. Mínimo\"", false},
        {form.Edit1, "O intervalo das curvas mestras", true},
        {form.Edit2, "O intervalo das curvas auxiliares", true},
    };
    std::optional<double> values[std::size(checks)];
    std::size_t k = 0;
    for (const Check& c : checks) {
        const auto v = numberOf(c.edit);
        if (!v) {
            program.ShowMessage(std::string(c.what) + " = \"" + c.edit.Text +
                                "\" não é um número válido.");
            return false;
        }
        if (c.positive && !(*v > 0)) {
            program.ShowMessage(std::string(c.what) + " = \"" + c.edit.Text +
                                "\" precisa ser maior que zero.");
            return false;
        }
        values[k++] = v;
    }
    // The level table has a fixed room; say how far the settings overshoot it.
    if (program.LevelsFromIntervals && program.PointCount > 0) {
        const long double master = *values[2], aux = *values[3];
        if (BuildLevelTable(program.ElevationMin, program.ElevationMax, master, aux, nullptr) >
            kMaxContourLevels) {
            const long double start = LevelTableStart(program.ElevationMin, master);
            const long double levels = std::floor((program.ElevationMax + 1 - start) / aux + 1e-9L) + 1;
            program.ShowMessage("Com os intervalos " + form.Edit1.Text + " e " + form.Edit2.Text +
                                " seriam " + General(levels) +
                                " níveis de curvas; o máximo é " +
                                std::to_string(kMaxContourLevels) + ".");
            return false;
        }
    }
    return true;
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
    const FormState& form = program.form;
    if (form.dx10.Checked)
        return false;
    return (form.cb3.Checked && !program.AutoMode) || startedAsNaoTriangular(program);
}

RunOutcome drawingPath(Program& program)
{
    OpenDrawing(program);
    program.CurveMode = program.form.rg1.ItemIndex > 0 ? "SPLINE" : "PLINE";
    // In the automatic modes the prepared triangulation is the surface.
    if (!program.AutoMode)
        PrepareSurface(program);
    SetTextMetrics(program);
    if (facesWanted(program) && !cancelled(program))
        WriteTriangulationFaces(program);
    if (!cancelled(program))
        TraceContours(program);
    if (cancelled(program)) {
        program.drawing.Abandon();
        return RunOutcome::Cancelled;
    }
    CloseDrawing(program);
    SaveSettings(program);
    return RunOutcome::Finished;
}

RunOutcome exportPath(Program& program)
{
    const auto file = program.host.pickSaveFile(program.form.sd1.Filter, program.form.sd1.DefaultExt);
    if (!file)
        return RunOutcome::Finished; // nothing asked, nothing computed
    PrepareSurface(program);
    if (cancelled(program))
        return RunOutcome::Cancelled;
    ExportTerrainModel(program, *file);
    return RunOutcome::Finished;
}

} // namespace

void PrepareSurface(Program& program)
{
    FormState& form = program.form;
    TDelaunay& store = program.store;
    form.Button2.Visible = false;
    form.pb2.Visible = true;
    program.host.repaint();

    store.MinAngle = numberOf(form.Edit10).value_or(0);
    store.MaxDistance = numberOf(form.Edit7).value_or(0);
    store.EliminateBorders = form.cbeb.Checked;
    store.EnforceLines = form.ccb1.Checked;
    // The constraint polylines are read here.
    store.SortPointsByX(1, store.NextPoint - 1);
    // The duplicate-point report asks here whether to go on.
    store.Triangulate();
    // The limit and the exclusion areas trim the surface here.
    program.SurfaceTriangles = SurfaceTriangleCount(store);
}

RunOutcome RunCalculation(Program& program)
{
    if (!settingsAreValid(program))
        return RunOutcome::Refused;
    // In the automatic modes the prepared triangulation is read again here.
    try {
        const RunOutcome outcome =
            program.form.dx1.Checked ? drawingPath(program) : exportPath(program);
        if (outcome == RunOutcome::Cancelled)
            program.RunStatus = 0;
        return outcome;
    } catch (const Error& e) {
        // The output is incomplete: never report it to the CAD side as done.
        program.drawing.Abandon();
        program.RunStatus = 0;
        program.ShowMessage(e.what());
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
    if (!program.RunStarted) {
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
