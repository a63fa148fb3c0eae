#include "window/import_dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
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
    if (parent)
        dialog->move(parent->geometry().center() - dialog->rect().center());
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : QDialog(parent), cbp(new QCheckBox(translated("Poligonal"))),
      cbi(new QCheckBox(translated("Irradiações"))),
      cbc(new QCheckBox(translated("Coordenadas Cadastradas"))),
      cbt(new QCheckBox(translated("Nuvem de pontos TXT (e n z)"))),
      Button1(new QPushButton(translated("OK")))
{
    setWindowTitle(translated("Dados a Importar"));
    setFixedSize(kImportSize);
    cbp->setObjectName("cbp");
    cbi->setObjectName("cbi");
    cbc->setObjectName("cbc");
    cbt->setObjectName("cbt");
    Button1->setObjectName("Button1");
    cbp->setChecked(true);
    cbi->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* box : {cbp, cbi, cbc, cbt})
        layout->addWidget(box);
    layout->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Button1);
    row->addStretch();
    layout->addLayout(row);

    // `clicked` comes from the user only, so unchecking the others here does
    // not set off their own handlers.
    connect(cbt, &QCheckBox::clicked, this, [this] {
        for (QCheckBox* box : {cbp, cbi, cbc})
            box->setChecked(false);
    });
    for (QCheckBox* box : {cbp, cbi, cbc})
        connect(box, &QCheckBox::clicked, this, [this] { cbt->setChecked(false); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    centreOn(this, parent);
}

ImportChoice TForm2::choice() const
{
    ImportChoice c;
    c.Types = RecordTypes{cbp->isChecked(), cbi->isChecked(), cbc->isChecked()};
    c.TextCloud = cbt->isChecked();
    return c;
}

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
