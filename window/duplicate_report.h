// TfrmDetDupl: the report of points at one plan position with different
// elevations, shown before the triangulation; "SIM" goes on with one point
// of each position, "NÃO" stops the run.
#pragma once

#include "run/host.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace dtm {

class TfrmDetDupl : public QDialog {
    Q_OBJECT

public:
    TfrmDetDupl(QWidget* parent, const DuplicateReport& report);

    QLabel* Label1;
    QPlainTextEdit* Memo1;
    QLabel* Label2;
    QPushButton* dxButton3; // "Copiar Tudo"
    QPushButton* dxButton1; // "SIM"
    QPushButton* dxButton2; // "NÃO"

    // "Copiar Tudo": the whole list to the clipboard; the window stays.
    void dxButton3Click();
};

} // namespace dtm
