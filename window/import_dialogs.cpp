/*
 * Builds the import choice dialog and the small progress window for reading a text cloud. In the
 * first, signal connections keep the boxes and the column list consistent, and choice() reads the
 * widgets directly instead of a stored copy. The dialog must therefore still exist when choice()
 * is called, but it may already be closed.
 */
#include "window/import_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace dtm {
namespace {

constexpr QSize kImportSize(256, 185);
constexpr QSize kLoadClientSize(293, 34);

QString translated(const char* text)
{
    return QCoreApplication::translate("dtm", text);
}

// A parent's dialogs open over its middle.
void centreOn(QWidget* dialog, const QWidget* parent)
{
    // Needs the dialog's final size, so call it after setFixedSize. A 256 by 185 dialog has its
    // middle at (127, 92); a parent centred on (500, 400) puts its corner at (373, 308).
    if (parent)
        dialog->move(parent->geometry().center() - dialog->rect().center());
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : QDialog(parent), cbp(new QCheckBox(translated("Poligonal"))),
      cbi(new QCheckBox(translated("Irradiações"))),
      cbc(new QCheckBox(translated("Coordenadas Cadastradas"))),
      cbt(new QCheckBox(translated("Nuvem de pontos TXT (e n z)"))), cbColunas(new QComboBox),
      Button1(new QPushButton(translated("OK")))
{
    setWindowTitle(translated("Dados a Importar"));
    setFixedSize(kImportSize);
    cbp->setObjectName("cbp");
    cbi->setObjectName("cbi");
    cbc->setObjectName("cbc");
    cbt->setObjectName("cbt");
    cbColunas->setObjectName("cbColunas");
    Button1->setObjectName("Button1");
    cbp->setChecked(true);
    cbi->setChecked(true);

    // Each entry carries its enum value as data, so choice() depends neither on the row nor on the
    // translated text.
    cbColunas->addItem(translated("Padrão"), int(ColumnOrder::Default));
    for (const ColumnOrder order :
         {ColumnOrder::PENZD, ColumnOrder::PNEZD, ColumnOrder::ENZ, ColumnOrder::NEZ})
        cbColunas->addItem(QString::fromLatin1(ColumnOrderName(order)), int(order));
    cbColunas->setToolTip(translated(
        "P número do ponto, E leste, N norte, Z cota, D descrição; uma primeira linha de "
        "títulos é pulada. Padrão: e n z nos três primeiros campos."));
    // The cloud box starts unticked and no toggle has been signalled yet, so the list has to be
    // disabled by hand.
    cbColunas->setEnabled(false);
    auto* columnsLabel = new QLabel(translated("Colunas:"));
    columnsLabel->setBuddy(cbColunas);

    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* box : {cbp, cbi, cbc, cbt})
        layout->addWidget(box);
    // Under the cloud's caption, as a part of it.
    auto* columns = new QHBoxLayout;
    // Indents the row by the width of a tick box and its gap, taken from the style, to line up
    // with the caption above.
    columns->addSpacing(style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                        style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing));
    columns->addWidget(columnsLabel);
    columns->addWidget(cbColunas);
    columns->addStretch();
    layout->addLayout(columns);
    layout->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Button1);
    row->addStretch();
    layout->addLayout(row);

    // `clicked` comes from the user only, so unchecking the others here does
    // not set off their own handlers.
    connect(cbt, &QCheckBox::clicked, this, [this] {
        // Runs on unticking too, so a second click on the cloud box leaves all four boxes clear.
        for (QCheckBox* box : {cbp, cbi, cbc})
            box->setChecked(false);
    });
    // These three may be ticked together; a click on one clears just the cloud.
    for (QCheckBox* box : {cbp, cbi, cbc})
        connect(box, &QCheckBox::clicked, this, [this] { cbt->setChecked(false); });
    // Unlike clicked, toggled also fires when code changes the box, so the list is disabled when
    // another box clears the cloud.
    connect(cbt, &QCheckBox::toggled, cbColunas, &QWidget::setEnabled);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    centreOn(this, parent);
}

ImportChoice TForm2::choice() const
{
    ImportChoice c;
    // The values go in by position: cbp, cbi, cbc.
    c.Types = RecordTypes{cbp->isChecked(), cbi->isChecked(), cbc->isChecked()};
    c.TextCloud = cbt->isChecked();
    // Without the cloud, Columns keeps the value ImportChoice starts with, whatever the disabled
    // list shows.
    if (c.TextCloud)
        c.Columns = static_cast<ColumnOrder>(cbColunas->currentData().toInt());
    return c;
}

// No close box here either. The bar's range and value are not set here; they come from outside
// through the public pb2.
TForm5::TForm5(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      pb2(new QProgressBar)
{
    setWindowTitle(translated("Abrindo arquivo de pontos ..."));
    setFixedSize(kLoadClientSize);
    pb2->setObjectName("pb2");
    pb2->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(pb2);
    centreOn(this, parent);
}

} // namespace dtm
