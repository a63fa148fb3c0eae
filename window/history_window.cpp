/*
 * Shows the program's change history, read from an HTML resource built into the program, above a
 * single closing button. The main window makes one instance and reopens it, so text typed into it
 * remains until the program ends.
 */
#include "window/history_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace dtm {
namespace {

constexpr int kClientWidth = 822, kClientHeight = 550;
constexpr int kTopGap = 9, kBottomPanel = 41;
constexpr int kButtonWidth = 161, kButtonHeight = 25;

QString translated(const char* text)
{
    return QCoreApplication::translate("dtm", text);
}

} // namespace

TaLog::TaLog(QWidget* parent) : QDialog(parent), text_(new QTextEdit)
{
    setWindowTitle(translated("Histórico de Atualizações"));
    setFixedSize(kClientWidth, kClientHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kTopGap, 0, 0);
    layout->setSpacing(0);

    QFile history(":/ui/history.html");
    // If the resource cannot be opened the text stays empty and the window still works.
    if (history.open(QIODevice::ReadOnly))
        text_->setHtml(QString::fromUtf8(history.readAll()));
    text_->setFrameShape(QFrame::NoFrame);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font("Arial");
    font.setPointSize(11);
    text_->document()->setDefaultFont(font);
    // With no spacing and fixed heights around it, the text gets 550 - 9 - 41 = 500 pixels.
    layout->addWidget(text_);

    auto* panel = new QWidget;
    panel->setFixedHeight(kBottomPanel);
    auto* row = new QHBoxLayout(panel);
    auto* close = new QPushButton(translated("Fechar"));
    close->setFixedSize(kButtonWidth, kButtonHeight);
    close->setAutoDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addStretch();
    row->addWidget(close);
    row->addStretch();
    layout->addWidget(panel);
}

} // namespace dtm
