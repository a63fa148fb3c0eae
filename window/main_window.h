// TForm1: the main window. It shows the program's form state and writes the
// user's edits back into it at once; every calculation step is the engine's.
#pragma once

#include <QMainWindow>
#include <QSize>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace dtm {

class Program;
class QtHost;
class RunHost;
class TaLog;
class TdmHTMLHelp;
struct TButton;
struct TCheckBox;
struct TEdit;
struct TGroupBox;
struct TLabel;
struct TListBox;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    TForm1(Program& program, QWidget* parent = nullptr);
    ~TForm1() override;

    // Shows the form state: texts, checks, visibility, lists, progress, status.
    void refreshFromForm();

    // The start routine has run (it runs right after the first show).
    bool prepared() const { return prepared_; }

    // The run status was written when the window closed (false: it could not be).
    bool runStatusWritten() const { return runStatusWritten_; }

    // For the tests that drive the window as a user would.
    QPushButton* calcular() const { return button2_; }
    QPushButton* cancelar() const { return button1_; }
    QPushButton* historico() const { return dxButton2_; }
    TaLog* historyWindow() const { return history_; }
    TdmHTMLHelp* help() const { return help_; }

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* staticLabel(const char* text);
    // Each control is bound to its field of the form state and named after it.
    // `edited` runs after each edit the user makes, before the window is refreshed.
    QLineEdit* bindEdit(TEdit& edit, const char* name, std::function<void()> edited = {});
    QLabel* bindLabel(TLabel& label, const char* name);
    QCheckBox* bindCheck(TCheckBox& box, const char* name, std::function<void()> clicked = {});
    QPushButton* bindButton(TButton& button, const char* name, std::function<void()> clicked);
    QListWidget* bindList(TListBox& list, const char* name);
    QGroupBox* bindGroup(TGroupBox& caption, const char* name);
    QWidget* buildModelGroup();
    QWidget* buildContourGroups();
    QWidget* buildLabelGroup();
    QWidget* buildLayerGroups();
    QWidget* buildProcessGroup();

    // The intended size, or the least that shows every caption whole,
    // centred on the window's screen; again whenever the texts need other room.
    void fitToScreen();
    void prepareStart();
    void calcularClicked();
    void cancelarClicked();

    Program& program_;
    RunHost& host_;
    std::vector<std::function<void()>> refreshers_;
    QPushButton* button2_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* dxButton2_ = nullptr;
    QProgressBar* pb2_ = nullptr;
    TaLog* history_ = nullptr;
    TdmHTMLHelp* help_ = nullptr;
    QSize fitted_;
    QSize fittedFrame_;
    bool started_ = false;
    bool prepared_ = false;
    bool runStatusWritten_ = false;
    bool closed_ = false; // the closing has been handled: dtm.esp written or the failure shown
    bool refreshing_ = false;
};

// The window on `program` until it closes, with `host` attached to it (the
// window's host, or a test's). Returns the exit status: that of the event
// loop, or 1 when the run status could not be written.
int RunMainWindow(Program& program, QtHost& host);

} // namespace dtm
