// dtm: the contour calculator's window.
#include "base/error.h"
#include "run/language.h"
#include "run/program.h"
#include "window/main_window.h"
#include "window/qt_host.h"
#include "window/qt_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QTranslator>

#include <optional>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("Lundero");
    const dtm::SuiteFolder folder = dtm::SuiteFolder::fromEnvironment();

    // Line 17 of the suite's settings file chooses the language.
    dtm::Language language;
    try {
        language = dtm::ReadLanguage(folder.file(dtm::files::kSuiteSettings));
    } catch (const dtm::Error& e) {
        QMessageBox::critical(nullptr, "Lundero",
                              dtm::toQ(std::string("O programa não pode iniciar sem o idioma do "
                                                   "sistema Lundero.\n\n") +
                                       e.what()));
        return 1;
    }
    QTranslator translator;
    if (language != dtm::Language::Portuguese &&
        translator.load(language == dtm::Language::Spanish ? ":/i18n/dtm_es.qm"
                                                           : ":/i18n/dtm_en.qm"))
        QApplication::installTranslator(&translator);

    std::optional<std::string> firstArgument;
    if (argc > 1)
        firstArgument = argv[1];
    dtm::QtHost host;
    dtm::Program program(host, folder, firstArgument);
    dtm::TForm1 window(program);
    host.attach(&window);
    window.show();
    return QApplication::exec();
}
