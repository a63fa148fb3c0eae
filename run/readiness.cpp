#include "run/readiness.h"

#include "base/number_forms.h"
#include "base/number_reader.h"
#include "base/text_file.h"
#include "contour/trace.h"
#include "run/program.h"

#include <initializer_list>

namespace dtm {
namespace {

// The translated format with its "%s" replaced in order.
std::string filled(const Program& program, const char* format,
                   std::initializer_list<std::string> values)
{
    std::string text = program.StatusText(format);
    std::size_t from = 0;
    for (const std::string& value : values) {
        const std::size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

} // namespace

bool TooManyAuxIntervals(const Program& program)
{
    const auto aux = parseNumber(trimBlanks(program.form.Edit2.Text));
    return aux && *aux > 0 &&
           (program.ElevationMax - program.ElevationMin) / *aux > kMaxAuxIntervals;
}

std::string TooFewPointsReason(const Program& program)
{
    const auto triangulation = displayName(program.folder.file(files::kPreparedTriangulation));
    if (program.AutoMode && program.PointCount == 0)
        return program.StatusText("%s não tem nenhum triângulo.", triangulation);
    const std::string source = program.AutoMode ? triangulation
                               : !program.ImportedFileName.empty()
                                   ? program.ImportedFileName
                                   : displayName(program.folder.file(files::kPoints));
    return filled(
        program, "São necessários pelo menos 3 pontos para calcular as curvas de nível; %s tem %s.",
        {source, std::to_string(program.PointCount)});
}

void ShowReadiness(Program& program)
{
    if (program.RunStarted)
        return;
    FormState& form = program.form;
    if (!program.CalcularBlocked.empty()) {
        form.Button2.Enabled = false;
        form.sb1.Notice = program.CalcularBlocked;
        return;
    }
    if (TooManyAuxIntervals(program)) {
        form.Button2.Enabled = false;
        form.sb1.Notice =
            filled(program,
                   "Com o intervalo das curvas auxiliares %s, as cotas de %s a %s dariam mais de "
                   "%s curvas: aumente o intervalo.",
                   {std::string(trimBlanks(form.Edit2.Text)), General(program.ElevationMin),
                    General(program.ElevationMax), General(kMaxAuxIntervals)});
        return;
    }
    form.Button2.Enabled = true;
    form.sb1.Notice.clear();
}

} // namespace dtm
