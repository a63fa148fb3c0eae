/*
 * Builds the main window's controls with their design-time values and answers the few clicks that
 * only tie one control to another. Small factory helpers turn a caption or text into a control, so
 * that the constructor can set most controls in its initializer list, and its body sets the
 * controls with several fields. The click functions work on a form passed in. Assigning a
 * control's Checked field runs none of them, so code that changes a tick itself must also call the
 * matching function.
 */
#include "run/form_state.h"

#include "dxf/text_sizes.h"

namespace dtm {
namespace {

TLabel label(std::string caption)
{
    TLabel l;
    l.Caption = std::move(caption);
    return l;
}

TEdit edit(std::string text)
{
    TEdit e;
    e.Text = std::move(text);
    return e;
}

TCheckBox checkBox(std::string caption, bool checked, bool visible = true)
{
    TCheckBox c;
    c.Caption = std::move(caption);
    c.Checked = checked;
    c.Visible = visible;
    return c;
}

TButton button(std::string caption, bool visible = true)
{
    TButton b;
    b.Caption = std::move(caption);
    b.Visible = visible;
    return b;
}

TGroupBox groupBox(std::string caption)
{
    TGroupBox g;
    g.Caption = std::move(caption);
    return g;
}

} // namespace

// Filled once during static initialization, in the order of kTextSizes, because ItemIndex counts
// along this order. The constructor copies it into cbb, so a FormState must not be built before
// this list is.
const std::vector<std::string> kTextSizeItems = [] {
    std::vector<std::string> names;
    for (const TextSize& size : kTextSizes)
        names.emplace_back(size.name);
    return names;
}();

// Returns an empty string when nothing is selected (-1) or the index lies past the list. The size
// is cast to int so that both sides of the comparison are signed.
std::string TComboBox::Text() const
{
    return ItemIndex >= 0 && ItemIndex < static_cast<int>(Items.size()) ? Items[ItemIndex] : "";
}

// The initializers follow the declaration order of the class, which is the order C++ runs them in.
// Controls not named here keep the defaults of their types. The starting ticks already agree with
// the click functions: cbeb is ticked with Edit10 visible, and dx1 is the opposite of dx2.
FormState::FormState()
    : Label3(label("CÁLCULO DE CURVAS DE NÍVEL")), GroupBox3(groupBox("Modelo Digital")),
      Label5(label("0")), Edit8(edit("Triangulacao")), Edit9(edit("252")), Edit7(edit("500000")),
      Label15(label("Âng. Mínimo")), Edit10(edit("5")),
      cbeb(checkBox("Eliminar Triangulação nas Bordas", true)),
      cbtc0(checkBox("Não Triangular  Cota = 0.00", true)), Button4(button("Simplificar Curvas")),
      dxcbSimpCurvas(checkBox("Simplificar Curvas Grau de Simplificação", false, false)),
      GroupBox1(groupBox("Curvas Mestras")), Edit1(edit("5")), Edit3(edit("Curvas_Mestras")),
      Edit5(edit("32")), GroupBox2(groupBox("Curvas Auxiliares")), Edit2(edit("1")),
      Edit4(edit("Curvas_Auxiliares")), Edit6(edit("42")), Label16(label("Escala= 1/")),
      cb1(checkBox("Cotar Curvas Mestras", true)), cb3d(checkBox("Curvas 3D", false)),
      GroupBox5(groupBox("Layers de Linha Obrigatória")),
      GroupBox8(groupBox("Layers de Áreas de Exclusão")), GroupBox7(groupBox("PROCESSAR")),
      Label17(label("Qtde:")), Label18(label("Qtde:")), Label19(label("Sem Limite")),
      ccb1(checkBox("LINHAS OBRIGATÓRIAS", true)), ccb2(checkBox("ÁREAS DE EXCLUSAO", true)),
      ccai(checkBox("LIMITE DAS CURVAS", true)), ccb3(checkBox("LINHAS DE QUEBRA", true, false)),
      dx1(checkBox("Desenhar Modelo Digital e Curvas no CAD", true)),
      dx2(checkBox("Exportar Modelo Digital para Arquivo", false)),
      dx10(checkBox("Não desenhar Modelo Digital", false, false)),
      cb3(checkBox("Desenhar Triangulação", true, false)),
      cbdesnuntri(checkBox("Desenhar Numero dos Triangulos", false, false)),
      Button2(button("Calcular")), Button1(button("Cancelar")), dxButton2(button("Histórico")),
      dxButton1(button("Visualizar", false)), Button3(button("Button3", false))
{
    sePrecision.Visible = false;
    sePrecision.Value = 1.0;
    sePrecision.MinValue = 0.1;
    sePrecision.MaxValue = 500;
    sePrecision.Increment = 0.1;
    sePrecision.Decimals = 1;

    cbb.Items = kTextSizeItems;
    cbb.ItemIndex = 2; // "2mm"

    rg1.Caption = "Segmentos das Curvas";
    rg1.Items = {"Polilinha", "Spline com Pontos de Controle", "Spline com Pontos de Passagem"};
    rg1.ItemIndex = 1;

    s1.Value = 4;
    s1.MinValue = 1;
    s1.MaxValue = 6;

    pb2.Visible = false;

    od1.Filter = "Arquivos XYZ do Lundero|*.xyz";
    sd1.Filter = "Arquivo de Modelo Digital do Terreno (*.mdt)|*.mdt";
    sd1.DefaultExt = "mdt";

    // The interval alone starts nothing: Enabled stays false until PrepareStart sets it after an
    // import without records.
    Timer2.Interval = 500;
}

void cbebClick(FormState& form)
{
    form.Label15.Visible = form.cbeb.Checked;
    form.Edit10.Visible = form.cbeb.Checked;
}

// Writes the opposite tick directly and does not call dx2Click, so the two functions cannot call
// each other endlessly. Unticking dx1 ticks dx2, which leaves one of the two outputs chosen.
void dx1Click(FormState& form)
{
    form.dx2.Checked = !form.dx1.Checked;
}

void dx2Click(FormState& form)
{
    form.dx1.Checked = !form.dx2.Checked;
}

} // namespace dtm
