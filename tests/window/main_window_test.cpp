// The window driven as a user would, on the offscreen platform.
#include "base/file_lock.h"
#include "run/program.h"
#include "support/suite.h"
#include "window/duplicate_report.h"
#include "window/history_window.h"
#include "window/html_help.h"
#include "window/import_dialogs.h"
#include "window/interface_language.h"
#include "window/main_window.h"
#include "window/qt_host.h"
#include "window/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

// Lets Language travel in a QVariant, which addColumn and QFETCH need for the language columns
// below. The macro specialises a Qt template, so it has to stand at global scope, outside
// namespace dtm.
Q_DECLARE_METATYPE(dtm::Language)

namespace dtm {
namespace {

// The window's host with the dialogs answered by the test.
class TestHost : public QtHost {
public:
    // Texts in the order they were shown. Tests check the count as well as the wording, so a
    // message that comes twice is noticed too.
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    // Replies for the coming questions, taken from the front. When none is left the reply is yes,
    // so a test that expects a No has to queue it before the question comes up.
    std::deque<bool> answers;
    // Recording instead of opening a box keeps the run going: a real modal box would wait for a
    // click that no one makes.
    void showMessage(const std::string& text) override { messages.push_back(text); }
    bool askYesNo(const std::string& caption, const std::string& text) override
    {
        // Caption and text are joined by a colon and a space, and the tests compare the joined
        // form, as in "Cancelar o Processo: Deseja cancelar o cálculo das curvas ?".
        questions.push_back(caption + ": " + text);
        // Read before the pop below; the emptiness test comes first because front() on an empty
        // deque is undefined.
        const bool yes = answers.empty() || answers.front();
        if (!answers.empty())
            answers.pop_front();
        return yes;
    }
};

using Files = std::map<std::string, std::string>; // name -> bytes

// One program with its window on a temporary folder. The order of the members is their lifetime:
// the window is destroyed first, then the program it refers to, then the host, and the folder
// last, so nothing outlives what it uses.
struct Session {
    test::TempSuite suite;
    TestHost host;
    std::unique_ptr<Program> program;
    std::unique_ptr<TForm1> window;

    // The small survey and `files` beside it; the window opens on `screen`
    // (the primary one when none is given).
    explicit Session(const Files& files = {}, QScreen* screen = nullptr,
                     std::optional<std::string> firstArgument = {})
    {
        // The survey goes in first, so an entry named "dtm.dat" in `files` takes its place.
        // Everything is on disk before Program and the window exist, because the start routine
        // reads the folder.
        suite.write("dtm.dat", test::smallSurvey());
        for (const auto& [name, bytes] : files)
            suite.write(name, bytes);
        program =
            std::make_unique<Program>(host, SuiteFolder(suite.dir()), std::move(firstArgument));
        window = std::make_unique<TForm1>(*program);
        // The host can get its window only now: the window needs the program, and the program was
        // built with the host.
        host.attach(window.get());
        if (screen) // a window opens on the screen where it stands
            window->move(screen->geometry().topLeft());
        // Dialogs of the start routine come up while the wait below runs the event loop, so still
        // inside this constructor. A driver that answers them must therefore exist before the
        // Session does.
        window->show();
        // The start routine runs right after the first show.
        QTRY_VERIFY(window->prepared());
    }
    // Looks a control up by object name and type. The result is null when either does not match,
    // and the tests use it without asking, so renaming a control in the window means renaming it
    // here.
    template <class W> W* find(const char* name) const { return window->findChild<W*>(name); }
};

// Every caption a widget of `root` shows: labels, buttons, group titles.
QStringList captionsOf(const QWidget* root)
{
    // findChildren searches the whole tree, hidden widgets included, so a caption counts here
    // whether or not it is on the screen. The root's own window title is not among them.
    QStringList captions;
    for (const QLabel* w : root->findChildren<QLabel*>())
        captions << w->text();
    for (const QAbstractButton* w : root->findChildren<QAbstractButton*>())
        captions << w->text();
    for (const QGroupBox* w : root->findChildren<QGroupBox*>())
        captions << w->title();
    return captions;
}

// The toolkit's texts carry their keyboard mnemonic ("&Sim").
QString shown(QString text)
{
    // `text` is a copy, so the widget keeps its mnemonic; "&Sim" comes back as "Sim".
    return text.remove('&');
}

// The screen of the tests' platform set-up with that width, if it is there.
QScreen* screenOfWidth(int width)
{
    // The width is compared exactly, so two screens of the same width would give the first. The
    // null result lets the caller skip its test on a machine with other screens.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().width() == width)
            return screen;
    return nullptr;
}

// Compared with the outer frame of the window, title bar and borders included, not with its client
// area.
constexpr QSize kIntendedSize(562, 518);
// Expected for Portuguese and for Spanish alike: the title is translated in the English window but
// not in the Spanish one.
const QString kTitle = "Cálculo de Curvas de Nível V." DTM_VERSION_TEXT "- Sistema Lundero";
const QString kEnglishTitle = "Contour Line Calculation V." DTM_VERSION_TEXT "- Lundero System";

// A limit polygon around the small survey, so that "Com Limite" is shown.
const std::string kLimit = "5\r\n659990\r\n7195990\r\n660200\r\n7195990\r\n660200\r\n"
                           "7196150\r\n659990\r\n7196150\r\n659990\r\n7195990\r\n";

// Answers the "Arquivo" dialogs as they come up: the import dialog with
// `textCloud` in the column order `columns` (the combo box's text; left as
// it is when empty), the open dialog with `file` (cancelled when empty). It
// also notes whether the load window was seen on the screen.
class ImportDriver : public QObject {
public:
    ImportDriver(bool textCloud, QString file, QString columns = {})
        : textCloud_(textCloud), file_(std::move(file)), columns_(std::move(columns))
    {
        // An interval of 0 fires whenever the event loop has nothing else to do. That includes the
        // nested loop of a modal dialog, which is how the driver acts while the code that opened
        // the dialog is still waiting for it.
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this] { act(); });
        timer_.start();
    }
    // Collected from the open dialogs in the order they come up. Tests compare the whole list, so
    // a second open dialog would show as an extra entry.
    QStringList filters;
    bool sawLoadWindow = false;
    bool columnsEnabled = false; // the order could be chosen once the cloud was

private:
    void act()
    {
        // Looked for on each tick, before the dialogs are handled, because the load window may be
        // up for a short time only. The flag is never reset, so one sighting is enough.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TForm5*>(w) && w->isVisible())
                sawLoadWindow = true;
        QWidget* modal = QApplication::activeModalWidget();
        // One dialog is handled per tick, chosen by its type. With no modal widget the pointer is
        // null, both casts give null and the tick does nothing.
        if (auto* choice = qobject_cast<TForm2*>(modal)) {
            if (textCloud_)
                QTest::mouseClick(choice->cbt, Qt::LeftButton, {}, QPoint(5, 5));
            // Read after the click on the text cloud and before any order is chosen, so it shows
            // what that click alone did to the combo box.
            columnsEnabled = choice->cbColunas->isEnabled();
            // findText gives -1 for a text that is not in the list, which would leave the combo
            // box with no selection; `columns` must be spelled as the list shows it.
            if (!columns_.isEmpty())
                choice->cbColunas->setCurrentIndex(choice->cbColunas->findText(columns_));
            QTest::mouseClick(choice->Button1, Qt::LeftButton);
        } else if (auto* open = qobject_cast<QFileDialog*>(modal)) {
            filters << open->nameFilters();
            // An empty name plays the user who backs out of the open dialog.
            if (file_.isEmpty()) {
                open->reject();
            } else {
                open->selectFile(file_);
                static_cast<QDialog*>(open)
                    ->accept(); // QFileDialog::accept, which is protected there
            }
        }
    }
    bool textCloud_;
    QString file_;
    QString columns_;
    QTimer timer_;
};

// A text point cloud of 40 x 40 points, 5 m apart, on a gentle slope.
std::string pointCloud()
{
    // The first row reads 660000.5 7196000.25 800.5. The heights repeat in steps of 7 and 5, so
    // they run from 800.5 to 810.5, and the header line must not be counted among the 1600 points.
    std::string text = "$Tipo E N Z\r\n";
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j)
            text += std::to_string(660000 + 5 * i) + ".5 " + std::to_string(7196000 + 5 * j) +
                    ".25 " + std::to_string(800 + i % 7 + j % 5) + ".5\r\n";
    return text;
}

} // namespace

// QtTest runs each private slot without parameters as a test. A slot named like another with _data
// added runs before it and fills a table; the test then runs once for each row, and QFETCH reads
// the columns by name and exact type.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The duplicate-point report: its texts, "Copiar Tudo", and "SIM" / "NÃO".
    void duplicateReport_data()
    {
        // The button is given by its object name and the result as the int that exec() returns, so
        // one test body serves both ways of closing the dialog.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("SIM") << "dxButton1" << int(QDialog::Accepted);
        QTest::newRow("NÃO") << "dxButton2" << int(QDialog::Rejected);
    }
    void duplicateReport()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        // The texts break their lines with a carriage return, while the labels are expected to
        // show a line feed: "Existem 2 pontos.\rVerifique." becomes two lines.
        const DuplicateReport report{
            "Existem 2 pontos.\rVerifique.",
            {"  Coord E=660000.000 - Coord N=7196000.000 - Cota 1º Ponto=800.000 - Cota 2º "
             "Ponto=801.000",
             "  Coord E=660010.000 - Coord N=7196000.000 - Cota 1º Ponto=800.500 - Cota 2º "
             "Ponto=802.000"},
            "Deseja continuar?\rUm ponto."};
        TfrmDetDupl dialog(nullptr, report);
        QCOMPARE(dialog.windowTitle(), QString("Detalhes de Pontos Duplicados"));
        QCOMPARE(dialog.Label1->text(), QString("Existem 2 pontos.\nVerifique."));
        QCOMPARE(dialog.Label2->text(), QString("Deseja continuar?\nUm ponto."));
        // Two entries in the report must make exactly two lines, so an added trailing newline
        // would fail here.
        QCOMPARE(dialog.Memo1->toPlainText().split('\n').size(), 2);
        QCOMPARE(dialog.Memo1->toPlainText().split('\n')[1], toQ(report.Lines[1]));
        QCOMPARE(dialog.dxButton3->text(), QString("Copiar Tudo"));
        QCOMPARE(dialog.dxButton1->text(), QString("SIM"));
        QCOMPARE(dialog.dxButton2->text(), QString("NÃO"));

        // Queued before exec(), which blocks until the dialog closes: the clicks are made from
        // inside its event loop. Copying comes first because the second click ends the dialog.
        QTimer::singleShot(0, &dialog, [&] {
            QTest::mouseClick(dialog.dxButton3, Qt::LeftButton);
            QCOMPARE(QApplication::clipboard()->text(), dialog.Memo1->toPlainText());
            QVERIFY(dialog.isVisible()); // "Copiar Tudo" leaves it open
            QTest::mouseClick(button == "dxButton1" ? dialog.dxButton1 : dialog.dxButton2,
                              Qt::LeftButton);
        });
        // Returns once the queued click has closed the dialog, and the code tells which button did
        // it.
        QCOMPARE(dialog.exec(), result);
    }

    void defaultsAreShown()
    {
        Session s;
        // The folder holds just the survey and no dtm.cfg, so these are the built-in values and
        // not settings read from a file.
        QCOMPARE(s.find<QLineEdit>("Edit7")->text(), QString("500000"));
        QCOMPARE(s.find<QLineEdit>("Edit3")->text(), QString("Curvas_Mestras"));
        QVERIFY(s.find<QCheckBox>("cbeb")->isChecked());
        QVERIFY(s.find<QCheckBox>("dx1")->isChecked());
        QVERIFY(!s.find<QCheckBox>("dx2")->isChecked());
        QVERIFY(s.find<QCheckBox>("dx10")->isHidden());
        // Label5 shows how many points were loaded; the tests that load clouds read it in the same
        // way.
        QCOMPARE(s.find<QLabel>("Label5")->text(), QString("300"));
        QCOMPARE(s.find<QLabel>("Label16")->text(), QString("Escala 1/1000"));
        QVERIFY(s.window->calcular()->isEnabled());
        QVERIFY(s.window->calcular()->hasFocus());
        QVERIFY(s.window->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(s.window->windowTitle(),
                 QString("Cálculo de Curvas de Nível V." DTM_VERSION_TEXT "- Sistema Lundero"));
    }

    void coupledCheckBoxes()
    {
        Session s;
        QCheckBox* dx1 = s.find<QCheckBox>("dx1");
        // The two boxes act as a pair. dx1 starts checked, so the first click clears it and checks
        // dx2, and the second click turns both back.
        QTest::mouseClick(dx1, Qt::LeftButton);
        QVERIFY(s.find<QCheckBox>("dx2")->isChecked());
        QTest::mouseClick(dx1, Qt::LeftButton);
        QVERIFY(dx1->isChecked());
        QVERIFY(!s.find<QCheckBox>("dx2")->isChecked());
        // Unchecking cbeb hides its threshold field and must reach program->form too, because the
        // run takes its settings from the form state and not from the widgets.
        QTest::mouseClick(s.find<QCheckBox>("cbeb"), Qt::LeftButton);
        QVERIFY(s.find<QLineEdit>("Edit10")->isHidden());
        QVERIFY(!s.program->form.cbeb.Checked);
        // Typing goes into the form state at once.
        QLineEdit* layer = s.find<QLineEdit>("Edit8");
        // Emptied first, since typed characters are added to what the field holds. No focus change
        // or Enter follows the typing, so the form has to be updated with the keystrokes
        // themselves.
        layer->clear();
        QTest::keyClicks(layer, "MDT");
        QCOMPARE(s.program->form.Edit8.Text, std::string("MDT"));
    }

    void aWholeRunByClickingCalcular()
    {
        Session s;
        QTest::mouseClick(s.window->calcular(), Qt::LeftButton);
        // A finished run closes the window by itself. The wait keeps the event loop turning until
        // then, so the files are read after the run is over.
        QTRY_VERIFY(!s.window->isVisible());
        QCOMPARE(s.suite.read("dtm.esp"), std::string("1"));
        const std::string drawing = s.suite.read("dtm.dxf");
        // The ending is 3 + 2 + 3 + 2 = 10 characters long. The size test comes first because
        // size() - 10 is unsigned and would wrap for a shorter file.
        QVERIFY(drawing.size() > 10 && drawing.substr(drawing.size() - 10) == "  0\r\nEOF\r\n");
        QVERIFY(s.suite.exists("dtm.cfg"));
    }

    void cancelDuringARun_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("answered No") << false;
        QTest::newRow("answered Yes") << true;
    }

    void cancelDuringARun()
    {
        QFETCH(bool, yes);
        Session s;
        // A marker for the old drawing: still there after Yes, replaced after No. That shows a
        // cancelled run leaves the earlier file in place.
        s.suite.write("dtm.dxf", "the previous drawing");
        // A single reply is queued. The count checked below makes sure that the run asks once and
        // goes on after a No without asking again.
        s.host.answers = {yes};
        // The click on "Cancelar" arrives while the run lets the window process events.
        QTimer::singleShot(0, s.window.get(),
                           [&] { QTest::mouseClick(s.window->cancelar(), Qt::LeftButton); });
        QTest::mouseClick(s.window->calcular(), Qt::LeftButton);
        QTRY_VERIFY(!s.window->isVisible());
        QCOMPARE(s.host.questions.size(), std::size_t{1});
        QCOMPARE(s.host.questions[0],
                 std::string("Cancelar o Processo: Deseja cancelar o cálculo das curvas ?"));
        // dtm.esp tells the CAD side how it ended: "0" for the cancelled run, "1" for the one that
        // carried on and finished.
        QCOMPARE(s.suite.read("dtm.esp"), std::string(yes ? "0" : "1"));
        if (yes)
            QCOMPARE(s.suite.read("dtm.dxf"), std::string("the previous drawing"));
        else
            QVERIFY(s.suite.read("dtm.dxf").find("EOF") != std::string::npos);
    }

    void closingWithoutARun()
    {
        {
            // Nothing was drawn: no success for the CAD side, whatever closes the window.
            Session s;
            // The status is checked right after close(), with no wait, so it has to be written
            // while the close is being handled.
            s.window->close();
            QCOMPARE(s.suite.read("dtm.esp"), std::string("0"));
        }
        {
            Session s;
            QTest::keyClick(s.window.get(), Qt::Key_Escape); // Esc is "Cancelar"
            QTRY_VERIFY(!s.window->isVisible());
            QCOMPARE(s.suite.read("dtm.esp"), std::string("0"));
        }
    }

    // Another run holds the folder: the window says so and closes, and
    // dtm.esp stays the other run's.
    void aFolderAnotherRunHoldsIsLeftAlone()
    {
        // Built by hand instead of with Session: the lock must be taken in the folder before the
        // program and window open it, and Session would already have them running.
        test::TempSuite suite;
        suite.write("dtm.dat", test::smallSurvey());
        suite.write("dtm.esp", "1");
        // Held to the end of the test. It is declared before the program and the window, so it is
        // released after both of them are gone.
        const FileLock otherRun(suite.path("dtm.lock"));
        TestHost host;
        Program program(host, SuiteFolder(suite.dir()));
        TForm1 window(program);
        host.attach(&window);
        window.show();
        QTRY_VERIFY(window.prepared());
        // Nobody clicks here: the window has to close on its own after the message.
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(host.messages.size(), std::size_t{1});
        // rfind with position 0 looks at the start only, so this is a prefix test; what follows in
        // the message is left open.
        QVERIFY2(host.messages[0].rfind("Já há um cálculo de curvas de nível em andamento", 0) == 0,
                 host.messages[0].c_str());
        // A window closed without a run normally leaves "0". The "1" written above shows that this
        // one did not touch the status.
        QCOMPARE(suite.read("dtm.esp"), std::string("1"));
        // No dtm.cur may appear either: the refused window leaves no working file behind in a
        // folder that is in use.
        QVERIFY(!suite.exists("dtm.cur"));
    }

    void translatedCaptions_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("question");
        QTest::newRow("Spanish") << Language::Spanish << "Terminar"
                                 << "LÍNEAS OBLIGATORIAS"
                                 << "Desea terminar el cálculo de las curvas?";
        QTest::newRow("English") << Language::English << "Cancel"
                                 << "MANDATORY LINES"
                                 << "Do you want to cancel the contour calculation?";
    }

    void translatedCaptions()
    {
        QFETCH(Language, language);
        QFETCH(QString, cancel);
        QFETCH(QString, process);
        QFETCH(QString, question);
        // Declared before the Session so that the language is set when the window builds its
        // captions, and so that it outlives the window.
        const InterfaceLanguage chosen(language);
        Session s;
        QCOMPARE(s.window->cancelar()->text(), cancel);
        QCOMPARE(s.find<QCheckBox>("ccb1")->text(), process);
        // The program's own texts follow too.
        QCOMPARE(
            QString::fromStdString(s.program->StatusText("Deseja cancelar o cálculo das curvas ?")),
            question);
        s.window->close();
    }

    // A survey large enough to leave its break lines out says so, in the
    // window's language; the box unchecked is the user's to check again.
    void largeSurveySaysBreakLinesAreLeftOut_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("status");
        QTest::newRow("Portuguese") << Language::Portuguese
                                    << "Linhas obrigatórias deixadas de fora: a partir de 50000 "
                                       "pontos; marque LINHAS OBRIGATÓRIAS para mantê-las.";
        QTest::newRow("English") << Language::English
                                 << "Mandatory lines left out: 50000 points or more; check "
                                    "MANDATORY LINES to keep them.";
    }

    void largeSurveySaysBreakLinesAreLeftOut()
    {
        QFETCH(Language, language);
        QFETCH(QString, status);
        const InterfaceLanguage chosen(language);
        // Exactly 50000 points, the number the message names, so this also checks that the limit
        // itself counts as large. dtm.obg supplies a break line, so there is something to leave
        // out.
        Session s({{"dtm.dat", test::gridPoints(50000)},
                   {"dtm.obg", "2\r\n660000\r\n7196000\r\n660100\r\n7196100\r\n"}});
        // The program unchecks the box itself, and the status line below tells the user why.
        QVERIFY(!s.find<QCheckBox>("ccb1")->isChecked());
        QCOMPARE(s.window->statusBar()->currentMessage(), status);
        s.window->close();
    }

    // The status line says why "Calcular" is disabled, and what intervals
    // that do not divide make of the masters, as the intervals are typed.
    void statusLineExplains_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("tooFew");
        QTest::addColumn<QString>("tooMany");
        QTest::addColumn<QString>("masters");
        // The %1 is filled in later with the path of dtm.dat. The other numbers follow from the
        // survey: 6 m of height at 0.0005 is 12000 steps, over the 10000 allowed, and 5 and 2 meet
        // every 10, which between 800 and 806 leaves 800 alone.
        QTest::newRow("Portuguese")
            << Language::Portuguese
            << "São necessários pelo menos 3 pontos para calcular as curvas de nível; %1 tem 2."
            << "Com o intervalo das curvas auxiliares 0.0005, as cotas de 800 a 806 dariam mais "
               "de 10000 curvas: aumente o intervalo."
            << "O intervalo das curvas mestras (5) não é múltiplo do das auxiliares (2): só "
               "serão mestras as curvas a cada 10 (800)";
        QTest::newRow("Spanish")
            << Language::Spanish
            << "Se necesitan al menos 3 puntos para calcular las curvas de nivel; %1 tiene 2."
            << "Con el intervalo de las curvas intermedias 0.0005, las cotas de 800 a 806 "
               "darían más de 10000 curvas: aumente el intervalo."
            << "El intervalo de las curvas directoras (5) no es múltiplo del de las intermedias "
               "(2): solo serán directoras las curvas cada 10 (800)";
        QTest::newRow("English")
            << Language::English
            << "At least 3 points are needed to calculate the contour lines; %1 has 2."
            << "With the intermediate contour interval 0.0005, elevations 800 to 806 would give "
               "more than 10000 contours: enlarge the interval."
            << "The index contour interval (5) is not a multiple of the intermediate one (2): "
               "only the contours every 10 will be index contours (800)";
    }

    void statusLineExplains()
    {
        QFETCH(Language, language);
        QFETCH(QString, tooFew);
        QFETCH(QString, tooMany);
        QFETCH(QString, masters);
        const InterfaceLanguage chosen(language);
        {
            // Two points, one short of the three a triangle needs. The window stays open with
            // "Calcular" disabled instead of closing with a message.
            Session s(Files{{"dtm.dat", "15\r\n1000\r\n660000 7196000 800\r\n"
                                        "660010 7196000 801\r\n"}});
            QVERIFY(!s.window->calcular()->isEnabled());
            QCOMPARE(s.window->statusBar()->currentMessage(),
                     tooFew.arg(QString::fromStdString(s.suite.path("dtm.dat").string())));
            s.window->close();
        }
        Session s; // elevations 800 to 806, intervals 5 and 1
        // The starting intervals 5 and 1 divide, so nothing needs explaining. This baseline makes
        // the messages below the work of the typing.
        QCOMPARE(s.window->statusBar()->currentMessage(), QString());
        QLineEdit* aux = s.find<QLineEdit>("Edit2");
        // The order matters: a refused interval, then one that is accepted with a warning, then a
        // plain one. The last step shows that the message goes away and the button stays enabled
        // once the cause is gone.
        const struct {
            const char* typed;
            QString status;
            bool enabled;
        } steps[] = {{"0.0005", tooMany, false}, {"2", masters, true}, {"1", {}, true}};
        for (const auto& step : steps) {
            // With the old text selected, the first key replaces it; without this, "2" would be
            // added to "0.0005".
            aux->selectAll();
            QTest::keyClicks(aux, step.typed);
            QCOMPARE(s.window->statusBar()->currentMessage(), step.status);
            QCOMPARE(s.window->calcular()->isEnabled(), step.enabled);
        }
        s.window->close();
    }

    // The units of the border thresholds, on their captions and edits alike.
    void unitsInTooltips_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("metres");
        QTest::addColumn<QString>("degrees");
        QTest::newRow("Portuguese")
            << Language::Portuguese << "Dist. Máxima:"
            << "Em metros: os triângulos com um lado mais longo são eliminados."
            << "Em graus: os triângulos da borda com um ângulo menor são eliminados.";
        QTest::newRow("Spanish") << Language::Spanish << "Dist. Máxima:"
                                 << "En metros: se eliminan los triángulos con un lado más largo."
                                 << "En grados: se eliminan los triángulos del borde con un "
                                    "ángulo menor.";
        QTest::newRow("English")
            << Language::English << "Max. Distance:"
            << "In metres: triangles with a longer side are removed."
            << "In degrees: border triangles with a smaller angle are removed.";
    }

    void unitsInTooltips()
    {
        QFETCH(Language, language);
        QFETCH(QString, distance);
        QFETCH(QString, metres);
        QFETCH(QString, degrees);
        const InterfaceLanguage chosen(language);
        Session s;
        // The label is found by its caption because it is the text the user sees. Comparing the
        // whole list with one tip asserts two things: there is exactly one such label, and it has
        // the tip.
        QStringList distanceTips;
        for (const QLabel* w : s.window->findChildren<QLabel*>())
            if (w->text() == distance)
                distanceTips << w->toolTip();
        QCOMPARE(distanceTips, QStringList{metres});
        QCOMPARE(s.find<QLineEdit>("Edit7")->toolTip(), metres);
        QCOMPARE(s.find<QLabel>("Label15")->toolTip(), degrees);
        QCOMPARE(s.find<QLineEdit>("Edit10")->toolTip(), degrees);
        s.window->close();
    }

    // dtm.esp that cannot be written: whatever closes the window, it says so
    // once and closes, and the program ends with a non-zero status.
    void anUnwritableStatusClosesOnce_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("advice");
        const QString portuguese = "A situação deste cálculo não pôde ser gravada em dtm.esp, "
                                   "que pode guardar a de um cálculo anterior: não importe o "
                                   "desenho no CAD.";
        QTest::newRow("close box") << Language::Portuguese << "close" << false << portuguese;
        QTest::newRow("Esc") << Language::Spanish << "Esc" << false
                             << "El estado de este cálculo no se pudo grabar en dtm.esp, que "
                                "puede guardar el de un cálculo anterior: no importe el dibujo "
                                "en el CAD.";
        QTest::newRow("a failed run") << Language::English << "Calcular" << false
                                      << "This run's status could not be written to dtm.esp, "
                                         "which may hold an earlier run's: do not import the "
                                         "drawing into the CAD.";
        // The advice is given here as well, though nothing should show it: the test counts the
        // messages that contain it and expects 0 for this row.
        QTest::newRow("writable") << Language::Portuguese << "close" << true << portuguese;
    }

    void anUnwritableStatusClosesOnce()
    {
        QFETCH(Language, language);
        QFETCH(QString, how);
        QFETCH(bool, writable);
        QFETCH(QString, advice);
        const InterfaceLanguage chosen(language);
        // Session is not used because RunMainWindow makes, shows and destroys the window itself,
        // and its return value is what the test is after.
        test::TempSuite suite;
        suite.write("dtm.dat", test::smallSurvey());
        if (!writable) // a folder in the way, which no one can replace by a file
            std::filesystem::create_directories(suite.path("dtm.esp") / "in-the-way");
        if (how == "Calcular") // and the drawing cannot be written either
            std::filesystem::create_directory(suite.path("dtm.dxf.tmp"));
        TestHost host;
        Program program(host, SuiteFolder(suite.dir()));

        // The user closes the window once it is ready; a guard ends a test that hangs.
        QPointer<TForm1> shown;
        // The window does not exist yet and the call below blocks, so a repeating timer looks for
        // it from inside the event loop.
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            // A window that is up but not yet prepared is passed over; acting on it would close it
            // before the start routine had run.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<TForm1*>(w); window && window->prepared())
                    shown = window;
            if (!shown)
                return;
            // Stopped before acting, because closing or running may turn the event loop again, and
            // another tick would then close or click a second time.
            user.stop();
            if (how == "close")
                shown->close();
            else if (how == "Esc")
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                QTest::mouseClick(shown->calcular(), Qt::LeftButton);
        });
        user.start(10);
        QTimer guard;
        guard.setSingleShot(true);
        // Ends the event loop if the window never closes. A single-shot timer is inactive once it
        // has fired, which is what the check after the run relies on.
        connect(&guard, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
        guard.start(30000);

        // Blocks until the window has closed. Both timers were started before it, as nothing after
        // this line runs in the meantime.
        const int status = RunMainWindow(program, host);
        QVERIFY(guard.isActive());
        QVERIFY(shown.isNull()); // the window is gone with the function
        // The process status follows the writing of dtm.esp and not the run: closing without a run
        // gives 0 when the "0" could be saved and 1 when it could not.
        QCOMPARE(status, writable ? 0 : 1);
        QVERIFY(host.questions.empty());
        const auto advised =
            std::count_if(host.messages.begin(), host.messages.end(),
                          [&](const std::string& m) { return toQ(m).contains(advice); });
        // Counted instead of searched for, so that a closing path that tried to save twice and
        // complained twice would fail.
        QCOMPARE(advised, writable ? 0 : 1);
        if (writable) {
            QCOMPARE(suite.read("dtm.esp"), std::string("0"));
        } else {
            // The complaint about dtm.esp has to be the last message: after a failed run, the
            // reason for the failure comes before it.
            QVERIFY(toQ(host.messages.back()).contains("dtm.esp"));
            QVERIFY(toQ(host.messages.back()).endsWith(advice));
        }
        // A failed run says why first, and the window does not wait for a second close.
        QCOMPARE(host.messages.size(), std::size_t(how == "Calcular" ? 2 : advised));
    }

    // Controls whose caption the Spanish dictionary translates show its text;
    // every other caption keeps its Portuguese text.
    void spanishCaptionsFollowTheDictionary_data()
    {
        QTest::addColumn<QString>("portuguese");
        QTest::addColumn<QString>("spanish");
        // The Portuguese text also serves as the row's name, so a failure says at once which
        // caption it was.
        const auto row = [](const char* portuguese, const char* spanish) {
            QTest::newRow(portuguese) << QString(portuguese) << QString(spanish);
        };
        row("Âng. Mínimo", "Áng. Mínimo");
        row("ÁREAS DE EXCLUSAO", "ÁREAS DE EXCLUCIÓN");
        row("Cancelar", "Terminar");
        row("Cor", "Color");
        row("Cotar Curvas Mestras", "Cotar Curvas Directoras");
        row("Curvas Auxiliares", "Curvas Intermedias");
        row("Curvas Mestras", "Curvas Directoras");
        row("Desenhar Triangulação", "Diseñar triangulación");
        row("do Texto", "del Texto");
        row("Eliminar Triangulação nas Bordas", "Eliminar triangulación en los bordes");
        row("Grau de Suavização (1 a 6):", "Grado de Suavización");
        row("Layer", "Nivel");
        row("Layers de Áreas de Exclusão", "Niveles de Áreas de Exclusión");
        row("Layers de Linha Obrigatória", "Niveles de Línea Obligatoria");
        row("LIMITE DAS CURVAS", "LIMITE DE LAS CURVAS");
        row("LINHAS DE QUEBRA", "LÍNEA DE QUIEBRA");
        row("LINHAS OBRIGATÓRIAS", "LÍNEAS OBLIGATORIAS");
        row("Não Triangular  Cota = 0.00", "No Triangular Cota = 0.00");
        row("Num. Pontos:", "Núm. Puntos:");
        row("Polilinha", "Polilínea");
        row("PROCESSAR", "PROCESAR");
        row("Segmentos das Curvas", "segmentos de las Curvas");
        row("Spline com Pontos de Controle", "Spline con Puntos de Control");
        row("Spline com Pontos de Passagem", "Spline con Puntos de Pasaje");
        row("Tamanho:", "Tamaño");
        // Not in the dictionary: Portuguese.
        for (const char* same :
             {"CÁLCULO DE CURVAS DE NÍVEL", "Modelo Digital", "Dist. Máxima:", "Simplificar Curvas",
              "Simplificar Curvas Grau de Simplificação", "Intervalo", "Curvas 3D", "Com Limite",
              "Qtde: 0", "Desenhar Modelo Digital e Curvas no CAD",
              "Exportar Modelo Digital para Arquivo", "Não desenhar Modelo Digital",
              "Desenhar Numero dos Triangulos", "Calcular", "Histórico", "Visualizar",
              "Histórico de Atualizações", "Fechar"})
            row(same, same);
    }

    void spanishCaptionsFollowTheDictionary()
    {
        QFETCH(QString, portuguese);
        QFETCH(QString, spanish);
        const InterfaceLanguage chosen(Language::Spanish);
        Session s(Files{{"dtm.arr", kLimit}});
        // The history window is searched apart from the main one, since some of the captions
        // listed, such as the one of its closing button, are its own.
        QStringList captions = captionsOf(s.window.get()) + captionsOf(s.window->historyWindow());
        // A window title is not a child widget's text, so captionsOf does not return it and it has
        // to be added.
        captions << s.window->historyWindow()->windowTitle();
        QVERIFY2(captions.contains(spanish), qPrintable(captions.join(" | ")));
        // For a translated caption the old text must be gone as well; otherwise one control left
        // in Portuguese would hide behind another that was translated. Rows with the same text
        // twice have nothing more to check.
        if (spanish != portuguese)
            QVERIFY2(!captions.contains(portuguese), qPrintable(captions.join(" | ")));
        QCOMPARE(s.window->windowTitle(), kTitle);
        s.window->close();
    }

    // The lists show the drawing's layer names as read, whatever their
    // meaning as texts; only the program's own line is translated.
    void layerNamesAreShownAsRead_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("noLayer");
        QTest::newRow("Portuguese") << Language::Portuguese << "Nenhum layer a processar.";
        QTest::newRow("Spanish") << Language::Spanish << "Ningún nivel a procesar.";
        QTest::newRow("English") << Language::English << "No layer to process.";
    }

    void layerNamesAreShownAsRead()
    {
        QFETCH(Language, language);
        QFETCH(QString, noLayer);
        const InterfaceLanguage chosen(language);
        // The first line gives the number of names. "Layer" and "Cor" are also captions that the
        // Spanish dictionary turns into "Nivel" and "Color", so a list that translated its items
        // would be caught.
        Session s(Files{{"dtm.lob", "3\r\nCurvas_Mestras\r\nLayer\r\nCor\r\n"}});
        QListWidget* breakLines = s.find<QListWidget>("ListBox1");
        QStringList items;
        for (int i = 0; i < breakLines->count(); ++i)
            items << breakLines->item(i)->text();
        QCOMPARE(items, QStringList({"Curvas_Mestras", "Layer", "Cor"}));
        QListWidget* exclusions = s.find<QListWidget>("ListBox2");
        // No file of exclusion layers was written, so the list holds one line, the program's own,
        // and that one is translated.
        QCOMPARE(exclusions->count(), 1);
        QCOMPARE(exclusions->item(0)->text(), noLayer);
        s.window->close();
    }

    // Messages the program composes come in the window's language; what they
    // quote from a file (its name, the offending text) stays as read.
    void composedMessagesInTheChosenLanguage_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("badSetting");
        QTest::addColumn<QString>("badPoints");
        QTest::newRow("Portuguese")
            << Language::Portuguese
            << "dtm.cfg, linha 9: \"Dist. Máxima:\" = \"100,5\" não é um número válido: o "
               "separador decimal é o ponto."
            << "dtm.dat, linha 2: \"0\" não é uma escala de desenho válida: o denominador da "
               "escala precisa ser maior que 0 e no máximo 10000000.";
        QTest::newRow("Spanish")
            << Language::Spanish
            << "dtm.cfg, línea 9: \"Dist. Máxima:\" = \"100,5\" no es un número válido: el "
               "separador decimal es el punto."
            << "dtm.dat, línea 2: \"0\" no es una escala de dibujo válida: el denominador de la "
               "escala debe ser mayor que 0 y como máximo 10000000.";
        QTest::newRow("English")
            << Language::English
            << "dtm.cfg, line 9: \"Max. Distance:\" = \"100,5\" is not a valid number: the "
               "decimal separator is the point."
            << "dtm.dat, line 2: \"0\" is not a valid drawing scale: the scale denominator must "
               "be greater than 0 and at most 10000000.";
    }

    // A message names the file by its whole path.
    static QString inSuite(const Session& s, const QString& message)
    {
        // Joining with an empty name adds the trailing separator, so the expected text can start
        // at the file name. QtTest does not run this as a test, because it takes parameters and
        // returns a value.
        return QString::fromStdString((s.suite.dir() / "").string()) + message;
    }

    void composedMessagesInTheChosenLanguage()
    {
        QFETCH(Language, language);
        QFETCH(QString, badSetting);
        QFETCH(QString, badPoints);
        const InterfaceLanguage chosen(language);
        {
            // "100,5" is the ninth line of the file, the number the message must give; its comma
            // is what makes the value invalid.
            Session s(Files{{"dtm.cfg", "TRIANGULACAO\r\n7\r\n5\r\nCURVAS_MESTRAS\r\n1\r\n1\r\n"
                                        "CURVAS_AUXILIARES\r\n2\r\n100,5\r\n20\r\n"}});
            // A bad setting is reported when the run is started, so the click is needed to get the
            // message.
            QTest::mouseClick(s.window->calcular(), Qt::LeftButton);
            QCOMPARE(s.host.messages.size(), std::size_t{1});
            QCOMPARE(QString::fromStdString(s.host.messages[0]), inSuite(s, badSetting));
            // Refused, not run: the user corrects the value and starts again.
            QVERIFY(s.window->isVisible());
            s.window->close();
        }
        {
            // The bad scale on the second line is found while the window loads the points, so here
            // the message is already there without a click.
            Session s(Files{{"dtm.dat", "15\r\n0\r\n"}});
            QCOMPARE(s.host.messages.size(), std::size_t{1});
            QCOMPARE(QString::fromStdString(s.host.messages[0]), inSuite(s, badPoints));
            s.window->close();
        }
    }

    // On a 1024 x 768 and a 1600 x 1200 screen, in every language: the
    // window has its intended size, or the least that shows its captions
    // whole, and stands whole and centred on the screen it opens on.
    void fitsAndIsCentred_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QString>("title");
        // Two widths and three languages make six rows. The width goes into the row's name, so the
        // size printed at the end can be matched to its screen.
        for (const int width : {1024, 1600}) {
            const QByteArray screen = " on " + QByteArray::number(width);
            QTest::newRow("Portuguese" + screen) << Language::Portuguese << width << kTitle;
            QTest::newRow("Spanish" + screen) << Language::Spanish << width << kTitle;
            QTest::newRow("English" + screen) << Language::English << width << kEnglishTitle;
        }
    }

    void fitsAndIsCentred()
    {
        QFETCH(Language, language);
        QFETCH(int, screenWidth);
        QFETCH(QString, title);
        // Looked up again for each row; the width picks the screen, since the order in which the
        // platform lists them is not relied on.
        QScreen* screen = screenOfWidth(screenWidth);
        if (!screen)
            QSKIP("the test's screens come with tests/window/screens.json");
        const InterfaceLanguage chosen(language);
        // Zero-elevation points make the longest caption ("Não Triangular 4
        // pontos com Cota = 0.00") appear after the window is shown.
        std::string dat = test::smallSurvey();
        // Adds 660050.5 to 660053.5 at height 0, four points in a row inside the survey's area.
        for (int i = 0; i < 4; ++i)
            dat += "6600" + std::to_string(50 + i) + ".5 7196055.5 0\r\n";
        Session s(Files{{"dtm.dat", dat}, {"dtm.lob", "1\r\nLayer\r\n"}, {"dtm.arr", kLimit}},
                  screen);
        // Makes sure the long caption is really there before anything is measured, or the size
        // checks would pass on a window with less to show.
        QVERIFY(s.find<QCheckBox>("cbtc0")->text().contains('4'));
        QCOMPARE(s.window->screen(), screen);
        QCOMPARE(s.window->windowTitle(), title);

        const QRect frame = s.window->frameGeometry();
        // The available area leaves out panels and task bars, so the whole frame has to be clear
        // of them, and centred in what remains.
        const QRect area = screen->availableGeometry();
        QVERIFY2(area.contains(frame), qPrintable(QString("%1,%2 %3x%4")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())));
        // One pixel of slack: QRect centres are whole numbers, so an odd difference between the
        // two sizes cannot be split evenly.
        QVERIFY(std::abs(frame.center().x() - area.center().x()) <= 1);
        QVERIFY(std::abs(frame.center().y() - area.center().y()) <= 1);

        // The intended size where the captions fit in it, and no larger than they need.
        QVERIFY(frame.width() >= kIntendedSize.width() && frame.height() >= kIntendedSize.height());
        // The hint is for the client area; adding the frame's size less the window's gives the
        // outer size. expandedTo then takes the larger value in each direction: 600 x 500 would
        // become 600 x 518.
        const QSize least = s.window->minimumSizeHint() + (frame.size() - s.window->size());
        QCOMPARE(frame.size(), least.expandedTo(kIntendedSize));
        // Hidden controls are left out, as they may be narrower than their text without harm. The
        // rest must have at least their minimum hint, below which a caption would be cut off.
        for (const QWidget* w : s.window->findChildren<QWidget*>()) {
            if (!w->isVisible() ||
                !(qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
                  qobject_cast<const QGroupBox*>(w)))
                continue;
            QVERIFY2(w->width() >= w->minimumSizeHint().width(),
                     qPrintable(captionsOf(w->parentWidget()).join(" | ")));
        }
        qInfo("%s: %d x %d", QTest::currentDataTag(), frame.width(), frame.height());
        s.window->close();
    }

    // The cancel question and the save dialog: titles exactly the program's,
    // and the toolkit's own texts in the chosen language.
    void dialogsSpeakTheChosenLanguage_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QStringList>("saveDialog");
        // The lists are in the order in which the test collects the texts: the button for Yes
        // before the one for No; for the save dialog the title, three labels, the buttons and the
        // file filter.
        QTest::newRow("Portuguese") << Language::Portuguese << "Cancelar o Processo"
                                    << QStringList{"Sim", "Não"} << "Histórico de Atualizações"
                                    << QStringList{"Salvar como",
                                                   "Procurar em:",
                                                   "Nome do arquivo:",
                                                   "Arquivos do tipo:",
                                                   "Salvar",
                                                   "Cancelar",
                                                   "Arquivo de Modelo Digital do Terreno (*.mdt)"};
        // Only the toolkit's texts and the question change here; the history title and the file
        // filter are expected in Portuguese.
        QTest::newRow("Spanish") << Language::Spanish << "Terminar el Proceso"
                                 << QStringList{"Sí", "No"} << "Histórico de Atualizações"
                                 << QStringList{"Guardar como",
                                                "Ver en:",
                                                "Nombre de fichero:",
                                                "Ficheros de tipo:",
                                                "Guardar",
                                                "Cancelar",
                                                "Arquivo de Modelo Digital do Terreno (*.mdt)"};
        QTest::newRow("English") << Language::English << "Cancel the Process"
                                 << QStringList{"Yes", "No"} << "Update History"
                                 << QStringList{"Save As",
                                                "Look in:",
                                                "File name:",
                                                "Files of type:",
                                                "Save",
                                                "Cancel",
                                                "Digital Terrain Model File (*.mdt)"};
    }

    void dialogsSpeakTheChosenLanguage()
    {
        QFETCH(Language, language);
        QFETCH(QString, question);
        QFETCH(QStringList, answers);
        QFETCH(QString, history);
        QFETCH(QStringList, saveDialog);
        const InterfaceLanguage chosen(language);
        Session s;
        QCOMPARE(s.window->historyWindow()->windowTitle(), history);

        QString title;
        QStringList buttons;
        // Queued before the question is asked, because askYesNo does not return until the box is
        // answered. The texts are copied out here, while the box still exists.
        QTimer::singleShot(0, s.window.get(), [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            buttons = QStringList{shown(box->button(QMessageBox::Yes)->text()),
                                  shown(box->button(QMessageBox::No)->text())};
            box->button(QMessageBox::No)->click();
        });
        // The qualified name calls the base class directly. TestHost's own askYesNo would record
        // the question and no box would appear.
        const bool yes = s.host.QtHost::askYesNo(
            s.program->StatusText("Cancelar o Processo"),
            s.program->StatusText("Deseja cancelar o cálculo das curvas ?"));
        QVERIFY(!yes);
        QCOMPARE(title, question);
        QCOMPARE(buttons, answers);

        QStringList texts;
        QTimer::singleShot(0, s.window.get(), [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            texts << dialog->windowTitle();
            // These are the object names inside Qt's own file dialog. A native dialog of the
            // platform has no such children, so the test depends on the Qt one being shown.
            for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                texts << shown(dialog->findChild<QLabel*>(label)->text());
            for (const QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
                texts << shown(b->text());
            texts << dialog->nameFilters();
            dialog->reject();
        });
        // The dialog is rejected, so no file comes back. The filter is taken from the form, where
        // it is kept in the window's language.
        QVERIFY(!s.host.pickSaveFile(s.program->form.sd1.Filter, "mdt"));
        QCOMPARE(texts, saveDialog);
        s.window->close();
    }

    // "Dados a Importar": the record types and the text cloud exclude each other.
    void importDialogChoices()
    {
        const InterfaceLanguage chosen(Language::Portuguese);
        TForm2 dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Dados a Importar"));
        QCOMPARE(dialog.size(), QSize(256, 185));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Before any click the traverse and side-shot records are chosen, and the column order is
        // disabled because it goes with a text cloud.
        ImportChoice c = dialog.choice();
        QVERIFY(c.Types.Traverse && c.Types.SideShots && !c.Types.Registered && !c.TextCloud);
        QVERIFY(!dialog.cbColunas->isEnabled());

        const QPoint box(5, 5); // on the box itself, whatever the caption's width
        QTest::mouseClick(dialog.cbt, Qt::LeftButton, {}, box);
        c = dialog.choice();
        QVERIFY(c.TextCloud && !c.Types.Traverse && !c.Types.SideShots && !c.Types.Registered);
        QVERIFY(c.Columns == ColumnOrder::Default);
        QVERIFY(dialog.cbColunas->isEnabled());
        QStringList orders;
        for (int i = 0; i < dialog.cbColunas->count(); ++i)
            orders << dialog.cbColunas->itemText(i);
        QCOMPARE(orders, QStringList({"Padrão", "PENZD", "PNEZD", "ENZ", "NEZ"}));
        // Index 2 is "PNEZD" in the list just compared, so this also ties the position in the
        // combo box to the value that choice() gives.
        dialog.cbColunas->setCurrentIndex(2);
        QVERIFY(dialog.choice().Columns == ColumnOrder::PNEZD);

        // A record type instead: no order goes with it.
        QTest::mouseClick(dialog.cbc, Qt::LeftButton, {}, box);
        // The combo box was left on PNEZD, yet the order must read Default again: it is passed on
        // only together with a text cloud.
        c = dialog.choice();
        QVERIFY(!c.TextCloud && c.Types.Registered && !c.Types.Traverse);
        QVERIFY(c.Columns == ColumnOrder::Default);
        QVERIFY(!dialog.cbColunas->isEnabled());

        // Three clicks in a row: cbp checks itself, cbt then checks itself and clears cbp, and the
        // second click on cbt clears that as well, which leaves nothing chosen.
        QTest::mouseClick(dialog.cbp, Qt::LeftButton, {}, box);
        QTest::mouseClick(dialog.cbt, Qt::LeftButton, {}, box);
        QTest::mouseClick(dialog.cbt, Qt::LeftButton, {}, box); // any click unchecks the others
        c = dialog.choice();
        QVERIFY(!c.TextCloud && !c.Types.Traverse && !c.Types.SideShots && !c.Types.Registered);

        TForm5 load(nullptr);
        QCOMPARE(load.windowTitle(), QString("Abrindo arquivo de pontos ..."));
        QCOMPARE(load.size(), QSize(293, 34));
    }

    void arquivoLoadsAChosenCloud()
    {
        test::TempSuite files;
        files.write("nuvem.txt", pointCloud());
        // Made before the Session, whose constructor does not return until the dialogs have been
        // answered. The cloud is in a folder of its own, apart from the suite.
        ImportDriver driver(true, QString::fromStdString(files.path("nuvem.txt").string()));
        Session s({}, nullptr, "Arquivo");
        QCOMPARE(driver.filters, QStringList{"Arquivos TXT (*.txt)"});
        QVERIFY(driver.sawLoadWindow);
        // The driver saw the load window at some point; this asks whether it is still up, and the
        // wait below gives it time to go.
        const auto loadWindowShown = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<TForm5*>(w) && w->isVisible())
                    return true;
            return false;
        };
        QTRY_VERIFY(!loadWindowShown());
        // 40 x 40 rows, so the header line was not taken for a point and none was lost.
        QCOMPARE(s.program->form.Label5.Caption, std::string("1600"));
        QVERIFY(s.window->statusBar()->currentMessage().startsWith("Arquivo Carregado  > 1600 - "));
        QVERIFY(s.window->calcular()->isEnabled());
        QTest::mouseClick(s.window->calcular(), Qt::LeftButton);
        QTRY_VERIFY(!s.window->isVisible());
        QCOMPARE(s.suite.read("dtm.esp"), std::string("1"));
        QCOMPARE(s.suite.read("dtm.dat"), test::smallSurvey()); // the CAD side's points stay
        QVERIFY(s.suite.read("dtm.dxf").find("EOF") != std::string::npos);
    }

    // "Dados a Importar" shows every caption whole in every language, in
    // its fixed size.
    void importDialogFitsEveryLanguage_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("columns");
        QTest::newRow("Portuguese") << Language::Portuguese << "Colunas:";
        QTest::newRow("Spanish") << Language::Spanish << "Columnas:";
        QTest::newRow("English") << Language::English << "Columns:";
    }

    void importDialogFitsEveryLanguage()
    {
        QFETCH(Language, language);
        QFETCH(QString, columns);
        const InterfaceLanguage chosen(language);
        TForm2 dialog(nullptr);
        dialog.show();
        // Until the dialog is exposed its layout and the visibility of its children may not be
        // settled, and the measurements below would mean little.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(captionsOf(&dialog).contains(columns));
        QVERIFY2(dialog.minimumSizeHint().width() <= dialog.width() &&
                     dialog.minimumSizeHint().height() <= dialog.height(),
                 qPrintable(QString("%1 x %2")
                                .arg(dialog.minimumSizeHint().width())
                                .arg(dialog.minimumSizeHint().height())));
        for (const QWidget* w : dialog.findChildren<QWidget*>()) {
            // The list that a combo box pops up is a window of its own; its geometry is in screen
            // coordinates and says nothing about fitting in the dialog.
            if (!w->isVisible() || w->isWindow())
                continue;
            const QString what = w->objectName() + " " + captionsOf(w->parentWidget()).join("|");
            QVERIFY2(dialog.rect().contains(w->geometry()), qPrintable(what));
            QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(what));
        }
    }

    // The column order chosen beside the cloud reaches its reading: a
    // "P,N,E,Z,D" export with its header. The zero-elevation switch, clicked
    // afterwards, reads the cloud again, in that order, with or without its
    // shot at 0.
    void arquivoReadsTheChosenColumnsAndTheZeroSwitch()
    {
        std::string csv = "P,N,E,Z,D\r\n";
        // One hundred shots, numbered from 1. The one with i = 4 and j = 5, number 46, has height
        // 0; the others start at 800.5. North comes before east, so reading them in the wrong
        // order would swap the coordinates.
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                csv += std::to_string(i * 10 + j + 1) + "," + std::to_string(7196000 + 5 * j) +
                       ".5," + std::to_string(660000 + 5 * i) + ".5," +
                       (i == 4 && j == 5 ? "0" : std::to_string(800 + i % 7 + j % 5) + ".5") +
                       ",terreno natural\r\n";
        test::TempSuite files;
        files.write("pontos.csv", csv);
        ImportDriver driver(true, QString::fromStdString(files.path("pontos.csv").string()),
                            "PNEZD");
        Session s({}, nullptr, "Arquivo");
        QVERIFY(driver.columnsEnabled);
        QCOMPARE(driver.filters, QStringList{"Arquivos TXT e CSV (*.txt *.csv)"});
        // 99, since the shot at height 0 is left out while the switch below is on.
        QCOMPARE(s.find<QLabel>("Label5")->text(), QString("99"));
        const TDelaunay& store = s.program->store; // the first point: E third, N second
        // The store keeps coordinates relative to an origin, which has to be added back before
        // they can be compared with the file's.
        QCOMPARE(double(store.Vertex[1].X + store.OriginX), 660000.5);
        QCOMPARE(double(store.Vertex[1].Y + store.OriginY), 7196000.5);

        QCheckBox* zero = s.find<QCheckBox>("cbtc0");
        QVERIFY(zero->isChecked());
        QCOMPARE(zero->text(), QString("Não Triangular 1 pontos com Cota = 0.00"));
        // 800.5 and not 0: the excluded shot must not pull the lowest elevation down, as the
        // contour levels depend on the range.
        QCOMPARE(double(s.program->ElevationMin), 800.5);
        QTest::mouseClick(zero, Qt::LeftButton, {}, QPoint(5, 5));
        // The cloud is read again after the click, so the label is waited for. The elevation is
        // checked after it, when the new values are in place.
        QTRY_COMPARE(s.find<QLabel>("Label5")->text(), QString("100"));
        QCOMPARE(double(s.program->ElevationMin), 0.0);
        // Switching back must restore both values, so nothing of the second reading may be left
        // over.
        QTest::mouseClick(zero, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(s.find<QLabel>("Label5")->text(), QString("99"));
        QCOMPARE(double(s.program->ElevationMin), 800.5);
        QVERIFY(s.window->calcular()->isEnabled());
        s.window->close();
    }

    void arquivoCancelledClosesWithZero()
    {
        // No text cloud and no file: the driver accepts the import dialog as it stands and cancels
        // the open dialog, whose filter is then the one for .xyz files.
        ImportDriver driver(false, {});
        Session s({}, nullptr, "Arquivo");
        QCOMPARE(driver.filters, QStringList{"Arquivos XYZ do Lundero (*.xyz)"});
        QTRY_VERIFY(!s.window->isVisible());
        QCOMPARE(s.suite.read("dtm.esp"), std::string("0"));
        // Backing out must leave the folder as it was, the CAD side's points included, and no
        // drawing may have been started.
        QCOMPARE(s.suite.read("dtm.dat"), test::smallSurvey());
        QVERIFY(!s.suite.exists("dtm.dxf"));
    }

    // "REINTERPOLAR": the window gets out of the way and the run starts by itself.
    void reinterpolarRunsAtOnce()
    {
        std::string tri = "15\r\n1000\r\n1\r\n-9999\r\n";
        std::string triangles;
        int count = 0;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                // Appends one grid corner as three lines: east, north and height. The height rises
                // by 1 a column and 0.5 a row, a tilted plane from 800 to 815, so the contours
                // have levels to cross.
                const auto corner = [&](int di, int dj) {
                    triangles += std::to_string(660000 + 10 * (i + di)) + "\r\n" +
                                 std::to_string(7196000 + 10 * (j + dj)) + "\r\n" +
                                 std::to_string(800 + (i + di) + 0.5 * (j + dj)) + "\r\n";
                };
                // Each square is cut along the same diagonal, from (0,0) to (1,1), into two
                // counterclockwise triangles that repeat the shared corners, as the file has no
                // point numbers.
                corner(0, 0), corner(1, 0), corner(1, 1);
                corner(0, 0), corner(1, 1), corner(0, 1);
                count += 2;
            }
        // The count, 10 x 10 x 2 = 200, stands before the triangles, which is why they were
        // gathered in a string of their own.
        tri += std::to_string(count) + "\r\n" + triangles + "FIM\r\n";
        Session s(Files{{"dtm.tri", tri}}, nullptr, "REINTERPOLAR");
        // A short run may already be over by the time the constructor returns, so a closed window
        // is accepted as well as a minimised one.
        QVERIFY(s.window->isMinimized() || !s.window->isVisible());
        QTRY_VERIFY(!s.window->isVisible());
        QCOMPARE(s.suite.read("dtm.esp"), std::string("1"));
        QVERIFY(s.suite.read("dtm.dxf").find("Curvas_Mestras") != std::string::npos);
    }

    void historyWindowKeepsItsDocument()
    {
        Session s;
        TaLog* log = s.window->historyWindow();
        // Queued before the click that opens the window, so that it runs while the window is up.
        // The text is added at the end of the document and the window closed by accept().
        QTimer::singleShot(0, log, [log] {
            log->document()->moveCursor(QTextCursor::End);
            log->document()->insertPlainText("nota do topógrafo");
            log->accept();
        });
        QTest::mouseClick(s.window->historico(), Qt::LeftButton);
        QString second;
        // The second visit copies the text out before closing; `second` is taken by reference
        // because the check comes after the click has returned.
        QTimer::singleShot(0, log, [log, &second] {
            second = log->document()->toPlainText();
            log->reject(); // the close box behaves as "Fechar"
        });
        QTest::mouseClick(s.window->historico(), Qt::LeftButton);
        // The note must survive closing and opening again, which holds only if the same document
        // is shown each time and not filled anew.
        QVERIFY(second.contains("nota do topógrafo"));
        QCOMPARE(log->windowTitle(), QString("Histórico de Atualizações"));
        s.window->close();
    }

    void f1AsksForTheHelpFile()
    {
        Session s;
        QTest::keyClick(s.window.get(), Qt::Key_F1);
        // The same pair that the command table gives for the old commands 1 and 8 when 178 is
        // passed in.
        QCOMPARE(s.window->help()->lastRequest().command, 15u);
        QCOMPARE(s.window->help()->lastRequest().data, 178u);
        QVERIFY(s.window->help()->lastFile().ends_with("lundero.chm"));
        QCOMPARE(s.host.messages.size(), std::size_t{1}); // there is no help file in a test folder
        QVERIFY(s.host.messages[0].find("lundero.chm") != std::string::npos);
        s.window->close();
    }

    // With DTM_SCREENSHOTS=folder and DTM_EXAMPLE=suite folder: the whole
    // screen with the window on the example survey, one picture a language
    // (main-window-pt.png, -es, -en). Made under Xvfb by tools/screenshots.sh.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("DTM_SCREENSHOTS");
        const QString example = qEnvironmentVariable("DTM_EXAMPLE");
        if (folder.isEmpty() || example.isEmpty())
            QSKIP("set DTM_SCREENSHOTS and DTM_EXAMPLE to take the screenshots");
        for (const auto& [language, name] : {std::pair{Language::Portuguese, "pt"},
                                             {Language::Spanish, "es"},
                                             {Language::English, "en"}}) {
            const InterfaceLanguage chosen(language);
            // The example is copied and opened as a copy, because a window leaves files such as
            // dtm.esp in its folder. Session will not do here: it would put the small survey in.
            test::TempSuite suite;
            TestHost host;
            std::filesystem::copy(example.toStdString(), suite.dir(),
                                  std::filesystem::copy_options::recursive);
            Program program(host, SuiteFolder(suite.dir()));
            TForm1 window(program);
            host.attach(&window);
            window.show();
            QTRY_VERIFY(window.prepared());
            QTest::qWait(500); // the window manager frames and paints it
            const QRect frame = window.frameGeometry();
            qInfo("%s: window %d x %d at %d,%d on a %d x %d screen", name, frame.width(),
                  frame.height(), frame.x(), frame.y(), window.screen()->geometry().width(),
                  window.screen()->geometry().height());
            // A window that hangs over the edge would be cut off in the picture, so this is
            // checked before the picture is taken.
            QVERIFY(window.screen()->availableGeometry().contains(frame));
            // Window 0 stands for the whole screen, so the title bar drawn by the window manager
            // is in the picture too.
            const QPixmap shot = window.screen()->grabWindow(0);
            QVERIFY(shot.save(folder + "/main-window-" + name + ".png"));
            window.close();
        }
    }
};

} // namespace dtm

QTEST_MAIN(dtm::MainWindowTest)
#include "main_window_test.moc"
