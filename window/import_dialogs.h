// The "Arquivo" start mode's dialogs: TForm2, the choice of what to import,
// and TForm5, the small window that shows a text point cloud being read.
#pragma once

#include "run/host.h"

#include <QDialog>

class QCheckBox;
class QProgressBar;
class QPushButton;

namespace dtm {

// "Dados a Importar". The three record types and the text cloud exclude each
// other; closing the dialog in any way keeps the choice shown.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent);

    QCheckBox* cbp; // "Poligonal"
    QCheckBox* cbi; // "Irradiações"
    QCheckBox* cbc; // "Coordenadas Cadastradas"
    QCheckBox* cbt; // "Nuvem de pontos TXT (e n z)"
    QPushButton* Button1;

    ImportChoice choice() const;
};

// "Abrindo arquivo de pontos ...".
class TForm5 : public QDialog {
    Q_OBJECT

public:
    explicit TForm5(QWidget* parent);

    QProgressBar* pb2;
};

} // namespace dtm
