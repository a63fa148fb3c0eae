// TaLog: "Histórico de Atualizações", the versions of this program and what
// changed in each. The text can be edited while the window is open, as a
// notepad, but is never saved.
#pragma once

#include <QDialog>

class QTextEdit;

namespace dtm {

class TaLog : public QDialog {
    Q_OBJECT

public:
    explicit TaLog(QWidget* parent = nullptr);
    QTextEdit* document() const { return text_; }

private:
    QTextEdit* text_;
};

} // namespace dtm
