#include "window/main_window.h"

#include "run/program.h"
#include "run/readiness.h"
#include "run/run.h"
#include "window/help_commands.h"
#include "window/history_window.h"
#include "window/html_help.h"
#include "window/qt_host.h"
#include "window/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMoveEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace dtm {
namespace {

// The window's intended outer size. Where the toolkit's fonts need more room
// the window takes the least that shows every caption whole.
constexpr QSize kIntendedSize(562, 518);
// Margins and spacing inside the window, tighter than the style's, so that
// the controls fit in about the intended size.
constexpr int kMargin = 6, kSpacing = 4, kRowSpacing = 2;

template <class W> void showState(W* widget, const TControl& control)
{
    widget->setVisible(control.Visible);
    widget->setEnabled(control.Enabled);
}

QGridLayout* compact(QGridLayout* layout)
{
    layout->setContentsMargins(kMargin, kRowSpacing, kMargin, kSpacing);
    layout->setHorizontalSpacing(kSpacing);
    layout->setVerticalSpacing(kRowSpacing);
    return layout;
}

QVBoxLayout* compact(QVBoxLayout* layout)
{
    layout->setContentsMargins(kMargin, kRowSpacing, kMargin, kSpacing);
    layout->setSpacing(kRowSpacing);
    return layout;
}

} // namespace

TForm1::TForm1(Program& program, QWidget* parent)
    : QMainWindow(parent), program_(program), host_(program.host)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    FormState& form = program_.form;

    auto* central = new QWidget(this);
    auto* outer = compact(new QVBoxLayout(central));
    QLabel* title = bindLabel(form.Label3, "Label3");
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(19);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    outer->addWidget(title);

    // Two columns of about equal height: the model, the labels and the
    // buttons on the left; the contour layers, the layer lists and the run
    // switches on the right.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(kMargin);
    auto* left = new QVBoxLayout;
    left->setSpacing(kSpacing);
    left->addWidget(buildModelGroup());
    left->addWidget(buildLabelGroup());
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->setSpacing(kSpacing);
    right->addWidget(buildContourGroups());
    right->addWidget(buildLayerGroups(), 1); // the lists take the spare height
    right->addWidget(buildProcessGroup());
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    outer->addLayout(columns, 1);

    // The progress bar takes the place that "Calcular" leaves during a run.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kMargin);
    button2_ = bindButton(form.Button2, "Button2", [this] { calcularClicked(); });
    button1_ = bindButton(form.Button1, "Button1", [this] { cancelarClicked(); });
    dxButton2_ = bindButton(form.dxButton2, "dxButton2", [this] { history_->exec(); });
    QPushButton* button3 = bindButton(form.Button3, "Button3", [] {});
    QPushButton* visualizar = bindButton(form.dxButton1, "dxButton1", [] {});
    pb2_ = new QProgressBar;
    pb2_->setObjectName("pb2");
    refreshers_.push_back([this, &form] {
        showState(pb2_, form.pb2);
        pb2_->setRange(form.pb2.Min, std::max(form.pb2.Min, form.pb2.Max));
        pb2_->setValue(std::clamp(form.pb2.Position, pb2_->minimum(), pb2_->maximum()));
    });
    buttons->addWidget(dxButton2_);
    buttons->addWidget(visualizar);
    buttons->addWidget(button3);
    buttons->addWidget(pb2_, 1);
    buttons->addStretch();
    buttons->addWidget(button2_);
    buttons->addWidget(button1_);
    left->addLayout(buttons);
    setCentralWidget(central);

    statusBar()->setSizeGripEnabled(false);
    // The notice first: it lasts the run, where the stage texts pass and the bar shows progress.
    refreshers_.push_back([this, &form] {
        const std::string& notice = form.sb1.Notice;
        const std::string& stage = form.sb1.SimpleText;
        statusBar()->showMessage(toQ(notice.empty()  ? stage
                                     : stage.empty() ? notice
                                                     : notice + "  |  " + stage));
        statusBar()->setToolTip(toQ(notice));
    });

    history_ = new TaLog(this);
    help_ = new TdmHTMLHelp(program_, this);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this,
            [this] { help_->handle(kHelpContext, kMainWindowHelpContext); });

    // Timer2: closes the window half a second after it is started.
    auto* timer2 = new QTimer(this);
    timer2->setSingleShot(true);
    connect(timer2, &QTimer::timeout, this, &QWidget::close);
    refreshers_.push_back([timer2, &form] {
        if (form.Timer2.Enabled && !timer2->isActive())
            timer2->start(form.Timer2.Interval);
    });

    refreshFromForm();
}

TForm1::~TForm1() = default;

QLabel* TForm1::staticLabel(const char* text)
{
    return new QLabel(toQ(program_.StatusText(text)));
}

QLineEdit* TForm1::bindEdit(TEdit& edit, const char* name, std::function<void()> edited)
{
    auto* w = new QLineEdit;
    w->setObjectName(name);
    connect(w, &QLineEdit::textEdited, this, [this, &edit, edited](const QString& text) {
        edit.Text = fromQ(text);
        edit.Origin.clear();
        if (edited) {
            edited();
            refreshFromForm();
        }
    });
    refreshers_.push_back([w, &edit] {
        if (fromQ(w->text()) != edit.Text)
            w->setText(toQ(edit.Text));
        showState(w, edit);
    });
    return w;
}

QLabel* TForm1::bindLabel(TLabel& label, const char* name)
{
    auto* w = new QLabel;
    w->setObjectName(name);
    refreshers_.push_back([this, w, &label] {
        w->setText(toQ(program_.StatusText(label.Caption)));
        showState(w, label);
    });
    return w;
}

QCheckBox* TForm1::bindCheck(TCheckBox& box, const char* name, std::function<void()> clicked)
{
    auto* w = new QCheckBox;
    w->setObjectName(name);
    connect(w, &QCheckBox::clicked, this, [this, &box, clicked](bool checked) {
        box.Checked = checked; // a user click toggles, then runs the handler
        if (clicked)
            clicked();
        refreshFromForm();
    });
    refreshers_.push_back([this, w, &box] {
        w->setText(toQ(program_.StatusText(box.Caption)));
        w->setChecked(box.Checked);
        showState(w, box);
    });
    return w;
}

QPushButton* TForm1::bindButton(TButton& button, const char* name, std::function<void()> clicked)
{
    auto* w = new QPushButton;
    w->setObjectName(name);
    w->setAutoDefault(true); // Enter presses the focused button
    connect(w, &QPushButton::clicked, this, [clicked] { clicked(); });
    refreshers_.push_back([this, w, &button] {
        w->setText(toQ(program_.StatusText(button.Caption)));
        showState(w, button);
    });
    return w;
}

QListWidget* TForm1::bindList(TListBox& list, const char* name)
{
    auto* w = new QListWidget;
    w->setObjectName(name);
    refreshers_.push_back([w, &list] {
        QStringList items;
        for (const std::string& item : list.Items)
            items << toQ(item);
        QStringList shown;
        for (int i = 0; i < w->count(); ++i)
            shown << w->item(i)->text();
        if (shown != items) {
            w->clear();
            w->addItems(items);
        }
        showState(w, list);
    });
    return w;
}

QGroupBox* TForm1::bindGroup(TGroupBox& caption, const char* name)
{
    auto* w = new QGroupBox;
    w->setObjectName(name);
    refreshers_.push_back(
        [this, w, &caption] { w->setTitle(toQ(program_.StatusText(caption.Caption))); });
    return w;
}

QWidget* TForm1::buildModelGroup()
{
    FormState& form = program_.form;
    auto* group = bindGroup(form.GroupBox3, "GroupBox3");
    auto* grid = compact(new QGridLayout(group));
    grid->addWidget(staticLabel("Num. Pontos:"), 0, 0);
    QLabel* points = bindLabel(form.Label5, "Label5");
    QFont bold = points->font();
    bold.setBold(true);
    points->setFont(bold);
    grid->addWidget(points, 0, 1, 1, 3);
    // The layer name gets the whole width; the angle shares the distance's row.
    grid->addWidget(staticLabel("Layer"), 1, 0);
    grid->addWidget(bindEdit(form.Edit8, "Edit8"), 1, 1, 1, 3);
    grid->addWidget(staticLabel("Cor"), 2, 0);
    grid->addWidget(bindEdit(form.Edit9, "Edit9"), 2, 1);
    // The units in tooltips: the captions keep their room.
    const QString metres = toQ(program_.StatusText("Em metros: os triângulos com um lado mais "
                                                   "longo são eliminados."));
    const QString degrees = toQ(program_.StatusText("Em graus: os triângulos da borda com um "
                                                    "ângulo menor são eliminados."));
    const auto withTip = [](QWidget* w, const QString& tip) {
        w->setToolTip(tip);
        return w;
    };
    grid->addWidget(withTip(staticLabel("Dist. Máxima:"), metres), 3, 0);
    grid->addWidget(withTip(bindEdit(form.Edit7, "Edit7"), metres), 3, 1);
    grid->addWidget(withTip(bindLabel(form.Label15, "Label15"), degrees), 3, 2);
    grid->addWidget(withTip(bindEdit(form.Edit10, "Edit10"), degrees), 3, 3);
    grid->addWidget(bindCheck(form.cbeb, "cbeb", [&form] { cbebClick(form); }), 4, 0, 1, 4);
    QCheckBox* zero = bindCheck(form.cbtc0, "cbtc0", [this] { program_.cbtc0Click(); });
    zero->setStyleSheet("QCheckBox { border: 1px solid palette(mid); padding: 2px; }");
    grid->addWidget(zero, 5, 0, 1, 4);
    grid->addWidget(bindButton(form.Button4, "Button4",
                               [this] {
                                   program_.Button4Click();
                                   refreshFromForm();
                               }),
                    6, 0, 1, 4);
    grid->addWidget(bindCheck(form.dxcbSimpCurvas, "dxcbSimpCurvas", [&form] { cbebClick(form); }),
                    7, 0, 1, 4);
    auto* tolerance = new QDoubleSpinBox;
    tolerance->setObjectName("sePrecision");
    tolerance->setDecimals(form.sePrecision.Decimals);
    tolerance->setSingleStep(form.sePrecision.Increment);
    tolerance->setRange(form.sePrecision.MinValue, form.sePrecision.MaxValue);
    connect(tolerance, &QDoubleSpinBox::valueChanged, this, [this, &form](double v) {
        if (!refreshing_)
            form.sePrecision.Value = v;
    });
    refreshers_.push_back([tolerance, &form] {
        tolerance->setValue(form.sePrecision.Value);
        showState(tolerance, form.sePrecision);
    });
    grid->addWidget(tolerance, 8, 2, 1, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
    return group;
}

QWidget* TForm1::buildContourGroups()
{
    FormState& form = program_.form;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    // Interval and colour share a row; the layer name gets the whole width.
    // The status line follows the intervals as they are typed.
    const auto intervalEdited = [this] { ShowReadiness(program_); };
    const auto contourGroup = [&](TGroupBox& caption, const char* groupName, TEdit& interval,
                                  const char* intervalName, TEdit& layer, const char* layerName,
                                  TEdit& colour, const char* colourName) {
        auto* group = bindGroup(caption, groupName);
        auto* grid = compact(new QGridLayout(group));
        grid->addWidget(staticLabel("Intervalo"), 0, 0);
        grid->addWidget(bindEdit(interval, intervalName, intervalEdited), 0, 1);
        grid->addWidget(staticLabel("Cor"), 0, 2);
        grid->addWidget(bindEdit(colour, colourName), 0, 3);
        grid->addWidget(staticLabel("Layer"), 1, 0);
        grid->addWidget(bindEdit(layer, layerName), 1, 1, 1, 3);
        column->addWidget(group);
    };
    contourGroup(form.GroupBox1, "GroupBox1", form.Edit1, "Edit1", form.Edit3, "Edit3", form.Edit5,
                 "Edit5");
    contourGroup(form.GroupBox2, "GroupBox2", form.Edit2, "Edit2", form.Edit4, "Edit4", form.Edit6,
                 "Edit6");
    return box;
}

QWidget* TForm1::buildLabelGroup()
{
    FormState& form = program_.form;
    auto* group = new QGroupBox;
    group->setObjectName("GroupBox4");
    auto* grid = compact(new QGridLayout(group));
    // "Tamanho:" over "do Texto", read as one caption beside the box.
    grid->addWidget(staticLabel("Tamanho:"), 0, 0);
    grid->addWidget(staticLabel("do Texto"), 1, 0);
    auto* size = new QComboBox;
    size->setObjectName("cbb");
    for (const std::string& item : form.cbb.Items)
        size->addItem(toQ(item));
    connect(size, &QComboBox::activated, this, [&form](int index) { form.cbb.ItemIndex = index; });
    refreshers_.push_back([size, &form] { size->setCurrentIndex(form.cbb.ItemIndex); });
    grid->addWidget(size, 0, 1, 2, 1, Qt::AlignVCenter);
    grid->addWidget(bindLabel(form.Label16, "Label16"), 0, 2, 2, 1, Qt::AlignVCenter);
    grid->addWidget(bindCheck(form.cb1, "cb1"), 2, 0, 1, 2);
    grid->addWidget(bindCheck(form.cb3d, "cb3d"), 2, 2);

    auto* kinds = new QGroupBox;
    kinds->setObjectName("rg1");
    auto* kindsLayout = compact(new QVBoxLayout(kinds));
    std::vector<QRadioButton*> radios;
    for (std::size_t i = 0; i < form.rg1.Items.size(); ++i) {
        auto* radio = new QRadioButton;
        connect(radio, &QRadioButton::clicked, this,
                [&form, i] { form.rg1.ItemIndex = static_cast<int>(i); });
        kindsLayout->addWidget(radio);
        radios.push_back(radio);
    }
    refreshers_.push_back([this, kinds, radios, &form] {
        kinds->setTitle(toQ(program_.StatusText(form.rg1.Caption)));
        for (std::size_t i = 0; i < radios.size(); ++i) {
            radios[i]->setText(toQ(program_.StatusText(form.rg1.Items[i])));
            radios[i]->setChecked(static_cast<int>(i) == form.rg1.ItemIndex);
        }
    });
    grid->addWidget(kinds, 3, 0, 1, 3);
    grid->addWidget(staticLabel("Grau de Suavização (1 a 6):"), 4, 0, 1, 2);
    auto* degree = new QSpinBox;
    degree->setObjectName("s1");
    degree->setRange(static_cast<int>(form.s1.MinValue), static_cast<int>(form.s1.MaxValue));
    connect(degree, &QSpinBox::valueChanged, this, [this, &form](int v) {
        if (!refreshing_)
            form.s1.Value = v;
    });
    refreshers_.push_back([degree, &form] { degree->setValue(static_cast<int>(form.s1.Value)); });
    grid->addWidget(degree, 4, 2);
    return group;
}

QWidget* TForm1::buildLayerGroups()
{
    FormState& form = program_.form;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    for (auto [caption, groupName, list, name] :
         {std::tuple{&form.GroupBox5, "GroupBox5", &form.ListBox1, "ListBox1"},
          std::tuple{&form.GroupBox8, "GroupBox8", &form.ListBox2, "ListBox2"}}) {
        auto* group = bindGroup(*caption, groupName);
        auto* layout = compact(new QVBoxLayout(group));
        QListWidget* w = bindList(*list, name);
        constexpr int kLinesShown = 2; // however many names the list holds
        w->setMinimumHeight(kLinesShown * w->fontMetrics().lineSpacing() + 2 * w->frameWidth() +
                            2 * kSpacing);
        layout->addWidget(w);
        column->addWidget(group, 1);
    }
    return box;
}

QWidget* TForm1::buildProcessGroup()
{
    FormState& form = program_.form;
    auto* group = bindGroup(form.GroupBox7, "GroupBox7");
    auto* grid = compact(new QGridLayout(group));
    grid->addWidget(bindCheck(form.ccb1, "ccb1"), 0, 0);
    grid->addWidget(bindLabel(form.Label17, "Label17"), 0, 1);
    grid->addWidget(bindCheck(form.ccb2, "ccb2"), 1, 0);
    grid->addWidget(bindLabel(form.Label18, "Label18"), 1, 1);
    grid->addWidget(bindCheck(form.ccai, "ccai"), 2, 0);
    grid->addWidget(bindLabel(form.Label19, "Label19"), 2, 1);
    grid->addWidget(bindCheck(form.ccb3, "ccb3"), 3, 0, 1, 2);
    grid->addWidget(bindCheck(form.dx1, "dx1", [&form] { dx1Click(form); }), 4, 0, 1, 2);
    grid->addWidget(bindCheck(form.dx2, "dx2", [&form] { dx2Click(form); }), 5, 0, 1, 2);
    grid->addWidget(bindCheck(form.dx10, "dx10", [&form] { dx1Click(form); }), 6, 0, 1, 2);
    grid->addWidget(bindCheck(form.cb3, "cb3"), 7, 0, 1, 2);
    grid->addWidget(bindCheck(form.cbdesnuntri, "cbdesnuntri"), 8, 0, 1, 2);
    return group;
}

void TForm1::refreshFromForm()
{
    refreshing_ = true;
    for (auto& refresh : refreshers_)
        refresh();
    refreshing_ = false;
    // New texts (the count of points left out, the layer counts) may need room.
    if (started_)
        fitToScreen();
}

void TForm1::fitToScreen()
{
    // The user's choice of a whole screen or an icon stands.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    centralWidget()->layout()->activate();
    layout()->activate();
    // Before the window manager has framed the window, the frame is 0.
    const QSize frame = frameGeometry().size() - size();
    const QSize wanted = minimumSizeHint().expandedTo(kIntendedSize - frame);
    if (wanted == fitted_ && frame == fittedFrame_)
        return;
    fitted_ = wanted;
    fittedFrame_ = frame;
    resize(wanted);
    const QRect area = screen()->availableGeometry();
    QRect outer(QPoint(), wanted + frame);
    outer.moveCenter(area.center());
    // A screen too small for the window shows its top left corner, where the title is.
    move(std::max(outer.left(), area.left()), std::max(outer.top(), area.top()));
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (started_)
        return;
    started_ = true;
    // The first show: the window is not on the screen yet, so it appears
    // there at its final size and centred.
    fitToScreen();
    // The start routine runs once the window is on the screen, as at its first show.
    QTimer::singleShot(0, this, [this] { prepareStart(); });
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The window manager frames the window after it is shown; the frame
    // counts in the outer size and in the centring.
    if (started_)
        fitToScreen();
}

void TForm1::prepareStart()
{
    setWindowTitle(toQ(program_.StatusText("Cálculo de Curvas de Nível V.%1- Sistema Lundero"))
                       .arg(QStringLiteral(DTM_VERSION_TEXT)));
    program_.Start(false);
    refreshFromForm();
    if (program_.FolderBusy()) {
        // The start said so; the other run's window is the one to use.
        prepared_ = true;
        close();
        return;
    }
    if (program_.StartRunAtOnce) {
        // "REINTERPOLAR": the run starts by itself, the window out of the way.
        showMinimized();
        prepared_ = true;
        QTimer::singleShot(0, this, [this] { calcularClicked(); });
        return;
    }
    raise();
    activateWindow();
    if (button2_->isEnabled() && button2_->isVisible())
        button2_->setFocus();
    prepared_ = true;
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Esc is "Cancelar", wherever the focus is.
    if (event->key() == Qt::Key_Escape) {
        cancelarClicked();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::calcularClicked()
{
    Button2Click(program_);
    refreshFromForm();
}

void TForm1::cancelarClicked()
{
    Button1Click(program_);
    refreshFromForm();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (program_.RunInProgress) {
        // The window's close box during a run asks as "Cancelar" does; the run
        // closes the window at its end.
        event->ignore();
        Button1Click(program_);
        return;
    }
    event->accept();
    if (closed_)
        return;
    closed_ = true;
    // Closed before any run (or after a failed load): nothing was drawn, so
    // the CAD side must not import whatever dtm.dxf an earlier run left.
    if (!program_.RunStarted)
        program_.RunStatus = 0;
    try {
        program_.WriteRunStatus();
        runStatusWritten_ = true;
    } catch (const std::exception& e) {
        // Staying open cannot mend the folder: the user hears it once, and
        // the exit status tells whoever started the program.
        host_.showMessage(program_.ErrorText(e) + "\n\n" +
                          program_.StatusText(kRunStatusNotWritten));
    }
}

int RunMainWindow(Program& program, QtHost& host)
{
    TForm1 window(program);
    host.attach(&window);
    window.show();
    const int status = QApplication::exec();
    host.attach(nullptr);
    return window.runStatusWritten() ? status : 1;
}

} // namespace dtm
