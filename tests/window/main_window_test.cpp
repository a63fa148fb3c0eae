// The window driven as a user would, on the offscreen platform.
#include "run/program.h"
#include "support/suite.h"
#include "window/history_window.h"
#include "window/html_help.h"
#include "window/main_window.h"
#include "window/qt_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <deque>
#include <memory>

namespace dtm {
namespace {

// The window's host with the dialogs answered by the test.
class TestHost : public QtHost {
public:
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;
    void showMessage(const std::string& text) override { messages.push_back(text); }
    bool askYesNo(const std::string& caption, const std::string& text) override
    {
        questions.push_back(caption + ": " + text);
        const bool yes = answers.empty() || answers.front();
        if (!answers.empty())
            answers.pop_front();
        return yes;
    }
};

struct Session {
    test::TempSuite suite;
    TestHost host;
    std::unique_ptr<Program> program;
    std::unique_ptr<TForm1> window;

    explicit Session(const std::string& dat = test::smallSurvey())
    {
        suite.write("dtm.dat", dat);
        program = std::make_unique<Program>(host, SuiteFolder(suite.dir()));
        window = std::make_unique<TForm1>(*program);
        host.attach(window.get());
        window->show();
        // The start routine runs right after the first show.
        QTRY_VERIFY(window->prepared());
    }
    template <class W> W* find(const char* name) const { return window->findChild<W*>(name); }
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void defaultsAreShown()
    {
        Session s;
        QCOMPARE(s.find<QLineEdit>("Edit7")->text(), QString("500000"));
        QCOMPARE(s.find<QLineEdit>("Edit3")->text(), QString("Curvas_Mestras"));
        QVERIFY(s.find<QCheckBox>("cbeb")->isChecked());
        QVERIFY(s.find<QCheckBox>("dx1")->isChecked());
        QVERIFY(!s.find<QCheckBox>("dx2")->isChecked());
        QVERIFY(s.find<QCheckBox>("dx10")->isHidden());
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
        QTest::mouseClick(dx1, Qt::LeftButton);
        QVERIFY(s.find<QCheckBox>("dx2")->isChecked());
        QTest::mouseClick(dx1, Qt::LeftButton);
        QVERIFY(dx1->isChecked());
        QVERIFY(!s.find<QCheckBox>("dx2")->isChecked());
        QTest::mouseClick(s.find<QCheckBox>("cbeb"), Qt::LeftButton);
        QVERIFY(s.find<QLineEdit>("Edit10")->isHidden());
        QVERIFY(!s.program->form.cbeb.Checked);
        // Typing goes into the form state at once.
        QLineEdit* layer = s.find<QLineEdit>("Edit8");
        layer->clear();
        QTest::keyClicks(layer, "MDT");
        QCOMPARE(s.program->form.Edit8.Text, std::string("MDT"));
    }

    void aWholeRunByClickingCalcular()
    {
        Session s;
        QTest::mouseClick(s.window->calcular(), Qt::LeftButton);
        QTRY_VERIFY(!s.window->isVisible());
        QCOMPARE(s.suite.read("dtm.esp"), std::string("1"));
        const std::string drawing = s.suite.read("dtm.dxf");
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
        s.suite.write("dtm.dxf", "the previous drawing");
        s.host.answers = {yes};
        // The click on "Cancelar" arrives while the run lets the window process events.
        QTimer::singleShot(0, s.window.get(),
                           [&] { QTest::mouseClick(s.window->cancelar(), Qt::LeftButton); });
        QTest::mouseClick(s.window->calcular(), Qt::LeftButton);
        QTRY_VERIFY(!s.window->isVisible());
        QCOMPARE(s.host.questions.size(), std::size_t{1});
        QCOMPARE(s.host.questions[0],
                 std::string("Cancelar o Processo: Deseja cancelar o cálculo das curvas ?"));
        QCOMPARE(s.suite.read("dtm.esp"), std::string(yes ? "0" : "1"));
        if (yes)
            QCOMPARE(s.suite.read("dtm.dxf"), std::string("the previous drawing"));
        else
            QVERIFY(s.suite.read("dtm.dxf").find("EOF") != std::string::npos);
    }

    void closingWithoutARun()
    {
        {
            Session s;
            s.window->close();
            QCOMPARE(s.suite.read("dtm.esp"), std::string("1"));
        }
        {
            Session s;
            QTest::keyClick(s.window.get(), Qt::Key_Escape); // Esc is "Cancelar"
            QTRY_VERIFY(!s.window->isVisible());
            QCOMPARE(s.suite.read("dtm.esp"), std::string("0"));
        }
    }

    void translatedCaptions_data()
    {
        QTest::addColumn<QString>("qm");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("process");
        QTest::newRow("Spanish") << ":/i18n/dtm_es.qm"
                                 << "Terminar"
                                 << "LÍNEAS OBLIGATORIAS";
        QTest::newRow("English") << ":/i18n/dtm_en.qm"
                                 << "Cancel"
                                 << "MANDATORY LINES";
    }

    void translatedCaptions()
    {
        QFETCH(QString, qm);
        QFETCH(QString, cancel);
        QFETCH(QString, process);
        QTranslator translator;
        QVERIFY(translator.load(qm));
        QApplication::installTranslator(&translator);
        {
            Session s;
            QCOMPARE(s.window->cancelar()->text(), cancel);
            QCOMPARE(s.find<QCheckBox>("ccb1")->text(), process);
            // The program's own texts follow too.
            QCOMPARE(QString::fromStdString(
                         s.program->StatusText("Deseja cancelar o cálculo das curvas ?")),
                     qm.contains("es") ? QString("Desea terminar el cálculo de las curvas?")
                                       : QString("Do you want to cancel the contour calculation?"));
            s.window->close();
        }
        QApplication::removeTranslator(&translator);
    }

    void historyWindowKeepsItsDocument()
    {
        Session s;
        TaLog* log = s.window->historyWindow();
        QTimer::singleShot(0, log, [log] {
            log->document()->moveCursor(QTextCursor::End);
            log->document()->insertPlainText("nota do topógrafo");
            log->accept();
        });
        QTest::mouseClick(s.window->historico(), Qt::LeftButton);
        QString second;
        QTimer::singleShot(0, log, [log, &second] {
            second = log->document()->toPlainText();
            log->reject(); // the close box behaves as "Fechar"
        });
        QTest::mouseClick(s.window->historico(), Qt::LeftButton);
        QVERIFY(second.contains("nota do topógrafo"));
        QCOMPARE(log->windowTitle(), QString("Histórico de Atualizações"));
        s.window->close();
    }

    void f1AsksForTheHelpFile()
    {
        Session s;
        QTest::keyClick(s.window.get(), Qt::Key_F1);
        QCOMPARE(s.window->help()->lastRequest().command, 15u);
        QCOMPARE(s.window->help()->lastRequest().data, 178u);
        QVERIFY(s.window->help()->lastFile().ends_with("lundero.chm"));
        QCOMPARE(s.host.messages.size(), std::size_t{1}); // there is no help file in a test folder
        QVERIFY(s.host.messages[0].find("lundero.chm") != std::string::npos);
        s.window->close();
    }

    // With DTM_SCREENSHOT=file.png, the window after loading the example survey.
    void screenshot()
    {
        const QByteArray target = qgetenv("DTM_SCREENSHOT");
        const QByteArray example = qgetenv("DTM_EXAMPLE");
        if (target.isEmpty() || example.isEmpty())
            QSKIP("set DTM_SCREENSHOT and DTM_EXAMPLE to take the screenshot");
        test::TempSuite suite;
        TestHost host;
        std::filesystem::copy(example.toStdString(), suite.dir(),
                              std::filesystem::copy_options::recursive);
        Program program(host, SuiteFolder(suite.dir()));
        TForm1 window(program);
        host.attach(&window);
        window.show();
        QTRY_VERIFY(window.prepared());
        QTest::qWait(200);
        QVERIFY(window.grab().save(QString::fromLocal8Bit(target)));
        window.close();
    }
};

} // namespace dtm

QTEST_MAIN(dtm::MainWindowTest)
#include "main_window_test.moc"
