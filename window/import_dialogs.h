// The "Arquivo" start mode's dialogs: TForm2, the choice of what to import,
// and TForm5, the small window that shows a text point cloud being read.
#pragma once

#include "run/host.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;

namespace dtm {

// "Dados a Importar". The three record types and the text cloud exclude each
// other; the cloud comes with the order of its columns. Closing the dialog in
// any way keeps the choice shown.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent);

    QCheckBox* cbp; // "Poligonal"
    QCheckBox* cbi; // "Irradiações"
    QCheckBox* cbc; // "Coordenadas Cadastradas"
    QCheckBox* cbt; // "Nuvem de pontos TXT (e n z)"
    // The cloud's column order, the default reading first; only with cbt.
    QComboBox* cbColunas;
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
