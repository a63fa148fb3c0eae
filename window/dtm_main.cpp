// dtm: the contour calculator's window.
#include "base/error.h"
#include "run/language.h"
#include "run/program.h"
#include "window/interface_language.h"
#include "window/main_window.h"
#include "window/qt_host.h"
#include "window/qt_text.h"

#include <QApplication>
#include <QMessageBox>

#include <optional>

int main(int argc, char** argv)
{
    // No application display name: the toolkit would append it to every
    // window title, and the titles are the program's own.
    QApplication app(argc, argv);
    const dtm::SuiteFolder folder = dtm::SuiteFolder::fromEnvironment();

    // Line 17 of the suite's settings file chooses the language.
    dtm::Language language;
    try {
        language = dtm::ReadLanguage(folder.file(dtm::files::kSuiteSettings));
    } catch (const dtm::Error& e) {
        QMessageBox::critical(nullptr, dtm::toQ(dtm::kMessageCaption),
                              dtm::toQ(std::string("O programa não pode iniciar sem o idioma do "
                                                   "sistema Lundero.\n\n") +
                                       e.what()));
        return 1;
    }
    const dtm::InterfaceLanguage interfaceLanguage(language);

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
