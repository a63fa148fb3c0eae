#include "run/run_settings.h"

#include "base/number_reader.h"
#include "run/form_state.h"

#include <algorithm>
#include <cmath>

namespace dtm {
namespace {

enum class Rule { Any, Positive };

// A text read from a file names its place there, as every message about a file
// does, and is quoted the same way.
Message refusal(const TEdit& edit, const Message& what, Message fault)
{
    const Message text = Message::data(QuotedText(edit.Text));
    if (edit.Origin.empty())
        return Message("%s = \"%s\" %s", {what, text, std::move(fault)});
    return Message("%s, linha %s: %s = \"%s\" %s",
                   {Message::data(edit.Origin), Message::data(std::to_string(edit.OriginLine)),
                    what, text, std::move(fault)});
}

// A caption of the window, quoted as the user sees it.
Message caption(const char* text)
{
    return Message("\"%s\"", {Message(text)});
}

long double numberOf(const TEdit& edit, const Message& what, Rule rule)
{
    const auto v = parseNumber(trimBlanks(edit.Text));
    if (!v)
        throw SettingRefused(refusal(edit, what, NotANumberFault(edit.Text)));
    if (rule == Rule::Positive && !(*v > 0))
        throw SettingRefused(refusal(edit, what, "precisa ser maior que zero."));
    return *v;
}

// A layer name as drawings may hold it: DXF readers take these characters
// (and control characters, and an empty name) as a broken table entry and
// every entity on the layer with it.
std::string layerName(const TEdit& edit, const char* group)
{
    static constexpr std::string_view kRefused = "<>/\\\":;?*|=`";
    const bool control = std::any_of(edit.Text.begin(), edit.Text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    const Message what("\"%s\" (%s)", {Message("Layer"), Message(group)});
    if (trimBlanks(edit.Text).empty())
        throw SettingRefused(refusal(edit, what, "não pode ser vazio: é o nome de um layer."));
    if (control || edit.Text.find_first_of(kRefused) != std::string::npos)
        throw SettingRefused(
            refusal(edit, what,
                    "não pode ser nome de um layer: os caracteres < > / \\ \" : ; ? * | = ` e "
                    "os de controle não são aceitos."));
    return edit.Text;
}

CurveKind curveKindOf(int segmentKind)
{
    switch (segmentKind) {
    case 1:
        return CurveKind::ControlPointSpline;
    case 2:
        return CurveKind::FitPointSpline;
    default:
        return CurveKind::Polyline;
    }
}

} // namespace

RunSettings ReadRunSettings(const FormState& form)
{
    RunSettings s;
    s.MaxDistance = static_cast<double>(numberOf(form.Edit7, caption("Dist. Máxima:"), Rule::Any));
    s.MinAngle = static_cast<double>(numberOf(form.Edit10, caption("Âng. Mínimo"), Rule::Any));
    s.MasterInterval =
        numberOf(form.Edit1, Message("O intervalo das curvas mestras"), Rule::Positive);
    s.AuxInterval =
        numberOf(form.Edit2, Message("O intervalo das curvas auxiliares"), Rule::Positive);

    s.TriangulationLayer = layerName(form.Edit8, Sentence("Modelo Digital"));
    s.TriangulationColor = form.Edit9.Text;
    s.EliminateBorders = form.cbeb.Checked;
    s.SimplifyCurves = form.dxcbSimpCurvas.Checked;
    s.SimplifyTolerance = form.sePrecision.Value;

    s.MasterLayer = layerName(form.Edit3, Sentence("Curvas Mestras"));
    s.MasterColor = form.Edit5.Text;
    s.AuxLayer = layerName(form.Edit4, Sentence("Curvas Auxiliares"));
    s.AuxColor = form.Edit6.Text;

    s.TextSize = form.cbb.Text();
    s.LabelMasterCurves = form.cb1.Checked;
    s.Curves3D = form.cb3d.Checked;
    s.CurveMode = curveKindOf(form.rg1.ItemIndex);
    // The spin edit keeps its value within 1 to 6; a value from elsewhere is
    // held there too rather than turned into an integer it cannot hold.
    s.SmoothingDegree = static_cast<int>(std::clamp(std::trunc(form.s1.Value),
                                                    static_cast<double>(kFinestSmoothing),
                                                    static_cast<double>(kSmoothestSmoothing)));

    s.UseBreakLines = form.ccb1.Checked;
    s.UseExclusionAreas = form.ccb2.Checked;
    s.UseLimit = form.ccai.Checked;
    s.UseLinhasQuebra = form.ccb3.Checked;
    s.DrawToCad = form.dx1.Checked;
    s.ExportModel = form.dx2.Checked;
    s.SkipModelDrawing = form.dx10.Checked;
    s.DrawFaces = form.cb3.Checked;
    s.DrawTriangleNumbers = form.cbdesnuntri.Checked;
    return s;
}

} // namespace dtm
