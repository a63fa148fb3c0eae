/*
 * Turns a DuplicateReport into a fixed-size question dialog: heading on top, the lines in a
 * read-only list, the closing question and the buttons below. The report is read only while the
 * dialog is built, so later changes to it do not reach the window. SIM and NÃO end the dialog
 * through accept and reject, which makes the answer its dialog result; copying leaves it open.
 */
#include "window/duplicate_report.h"

#include "window/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dtm {
namespace {

constexpr int kClientWidth = 513, kClientHeight = 472;
constexpr int kTopPanel = 73, kBottomPanel = 79;
constexpr int kLabelPixels = 13;

QString translated(const char* text)
{
    return QCoreApplication::translate("dtm", text);
}

// The report's texts break their lines with a carriage return.
QLabel* label(const std::string& text)
{
    // Made without a parent: the layout it is added to hands it to the dialog, which then deletes
    // it.
    auto* l = new QLabel(toQ(text).replace(QChar('\r'), QChar('\n')));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont font = l->font();
    font.setPixelSize(kLabelPixels);
    l->setFont(font);
    return l;
}

} // namespace

// The window flags leave out the close box, so the user answers with a button; Esc still rejects,
// the same as NÃO.
TfrmDetDupl::TfrmDetDupl(QWidget* parent, const DuplicateReport& report)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1(label(report.Heading)), Memo1(new QPlainTextEdit), Label2(label(report.Question)),
      dxButton3(new QPushButton(translated("Copiar Tudo"))),
      dxButton1(new QPushButton(translated("SIM"))), dxButton2(new QPushButton(translated("NÃO")))
{
    setWindowTitle(translated("Detalhes de Pontos Duplicados"));
    setFixedSize(kClientWidth, kClientHeight);
    auto* layout = new QVBoxLayout(this);

    Label1->setFixedHeight(kTopPanel);
    layout->addWidget(Label1);

    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList lines;
    for (const std::string& line : report.Lines)
        lines << toQ(line);
    Memo1->setPlainText(lines.join('\n'));
    // The only stretching part: it gets 472 - 73 - 79 = 320 pixels, less the layout's margins and
    // spacing.
    layout->addWidget(Memo1, 1);

    auto* bottom = new QWidget;
    bottom->setFixedHeight(kBottomPanel);
    auto* column = new QVBoxLayout(bottom);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Label2);
    auto* row = new QHBoxLayout;
    row->addWidget(dxButton3);
    row->addStretch();
    row->addWidget(dxButton1);
    row->addWidget(dxButton2);
    column->addLayout(row);
    layout->addWidget(bottom);

    connect(dxButton3, &QPushButton::clicked, this, &TfrmDetDupl::dxButton3Click);
    connect(dxButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(dxButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDetDupl::dxButton3Click()
{
    Memo1->selectAll();
    QApplication::clipboard()->setText(Memo1->toPlainText());
    // textCursor() returns a copy, so the cleared selection shows only once the cursor is set
    // back.
    QTextCursor cursor = Memo1->textCursor();
    cursor.clearSelection();
    Memo1->setTextCursor(cursor);
}

} // namespace dtm
