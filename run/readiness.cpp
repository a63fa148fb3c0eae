/*
 * Decides from the loaded elevations and the intervals as typed whether a run may start, and words
 * the notice for the status bar. ShowReadiness takes the first case that applies: a failed load,
 * then too many curves, and both disable the button; otherwise the button is enabled and
 * MasterLevelsNotice may add a remark that blocks nothing. TooFewPointsReason stands apart and
 * only words a refusal, so its caller must have checked the point count.
 */
#include "run/readiness.h"

#include "base/number_forms.h"
#include "base/number_reader.h"
#include "base/text_file.h"
#include "contour/trace.h"
#include "run/program.h"

#include <cmath>
#include <initializer_list>
#include <optional>

namespace dtm {
namespace {

// The masters named before the "...".
constexpr std::size_t kMastersNamed = 3;

// Gives nothing for text that does not parse and for zero, negative or infinite values, so callers
// can divide by the result.
std::optional<long double> positiveInterval(const TEdit& edit)
{
    const auto value = parseNumber(trimBlanks(edit.Text));
    if (value && *value > 0 && std::isfinite(*value))
        return value;
    return std::nullopt;
}

// As the levels are rounded to the millimetre, a ratio that far from a whole
// number still puts a master every master interval.
bool divides(long double masterInterval, long double auxInterval)
{
    // 5 over 1 gives 5 and divides; 5 over 2 gives 2.5 and does not. Without the test for at least
    // 1, a tiny ratio such as 1e-7 would round to 0 and pass as whole.
    const long double ratio = masterInterval / auxInterval;
    return ratio >= 1 && std::fabs(ratio - std::nearbyint(ratio)) < 1e-6L;
}

} // namespace

bool TooManyAuxIntervals(const Program& program)
{
    // With no points loaded the elevation range is still negative (-1e37 less 1e37), so the answer
    // is false. A range of 100 at an interval of 0.5 counts as 200, and a count equal to the
    // maximum is still allowed.
    const auto aux = parseNumber(trimBlanks(program.form.Edit2.Text));
    return aux && *aux > 0 &&
           (program.ElevationMax - program.ElevationMin) / *aux > kMaxAuxIntervals;
}

std::string MasterLevelsNotice(const Program& program, long double masterInterval,
                               long double auxInterval)
{
    // The negated comparisons also turn away NaN, and they come before divides so that it never
    // gets a zero interval.
    if (!program.LevelsFromIntervals || program.PointCount <= 0 || !(masterInterval > 0) ||
        !(auxInterval > 0) || divides(masterInterval, auxInterval))
        return {};
    // Where adding the interval no longer changes an elevation the run refuses
    // the intervals and says why.
    const long double start = LevelTableStart(program.ElevationMin, masterInterval);
    if (!(start + auxInterval > start))
        return {};
    const MasterLevels found = FindMasterLevels(program.ElevationMin, program.ElevationMax,
                                                masterInterval, auxInterval, kMastersNamed);
    const std::string master = General(masterInterval), aux = General(auxInterval);
    if (found.inRange.empty())
        return program.StatusText(
            "O intervalo das curvas mestras (%s) não é múltiplo do das auxiliares (%s): "
            "nenhuma curva entre as cotas %s e %s será mestra",
            {master, aux, General(program.ElevationMin), General(program.ElevationMax)});
    // With 10, 20 and 30 in range and more to come, this builds "10, 20, 30 ...".
    std::string levels;
    for (const long double level : found.inRange)
        levels += (levels.empty() ? "" : ", ") + General(level);
    if (found.more)
        levels += " ...";
    // Without a positive step there is no regular spacing to state, so the last sentence lists the
    // levels alone.
    if (found.step > 0)
        return program.StatusText(
            "O intervalo das curvas mestras (%s) não é múltiplo do das auxiliares (%s): "
            "só serão mestras as curvas a cada %s (%s)",
            {master, aux, General(found.step), levels});
    return program.StatusText(
        "O intervalo das curvas mestras (%s) não é múltiplo do das auxiliares (%s): "
        "só serão mestras as curvas %s",
        {master, aux, levels});
}

std::string TooFewPointsReason(const Program& program)
{
    const auto triangulation = displayName(program.folder.file(files::kPreparedTriangulation));
    if (program.AutoMode && program.PointCount == 0)
        return program.StatusText("%s não tem nenhum triângulo.", triangulation);
    // Names the file the points came from: the prepared triangulation in the automatic modes, else
    // the imported cloud if there is one, else the points file.
    const std::string source = program.AutoMode ? triangulation
                               : !program.ImportedCloud.empty()
                                   ? displayName(program.ImportedCloud)
                                   : displayName(program.folder.file(files::kPoints));
    return program.StatusText(
        "São necessários pelo menos 3 pontos para calcular as curvas de nível; %s tem %s.",
        {source, std::to_string(program.PointCount)});
}

void ShowReadiness(Program& program)
{
    if (program.RunStarted)
        return;
    FormState& form = program.form;
    // Comes before the interval checks because a failed load may leave the elevations incomplete.
    if (!program.CalcularBlocked.empty()) {
        form.Button2.Enabled = false;
        form.sb1.Notice = program.CalcularBlocked;
        return;
    }
    if (TooManyAuxIntervals(program)) {
        form.Button2.Enabled = false;
        form.sb1.Notice = program.StatusText(
            "Com o intervalo das curvas auxiliares %s, as cotas de %s a %s dariam mais de "
            "%s curvas: aumente o intervalo.",
            {std::string(trimBlanks(form.Edit2.Text)), General(program.ElevationMin),
             General(program.ElevationMax), General(kMaxAuxIntervals)});
        return;
    }
    // Undoes an earlier disabling once the interval is corrected. The notice is assigned even when
    // empty, which clears the old reason.
    form.Button2.Enabled = true;
    const auto master = positiveInterval(form.Edit1), aux = positiveInterval(form.Edit2);
    form.sb1.Notice = master && aux ? MasterLevelsNotice(program, *master, *aux) : std::string();
}

} // namespace dtm
