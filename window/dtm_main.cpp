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

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr const char* kUsage =
    "Uso: dtm [Arquivo|NAOTRIANGULAR|REINTERPOLAR]\n"
    "\n"
    "Abre a janela do cálculo de curvas de nível do sistema Lundero sobre a pasta de\n"
    "troca com o CAD (LUNDERO_DIR, ou ~/lundero; c:\\lundero\\ no Windows). O idioma é o\n"
    "da linha 17 do brevik.ini dessa pasta.\n"
    "\n"
    "  Arquivo                os pontos vêm de um arquivo escolhido na janela\n"
    "  NAOTRIANGULAR, REINTERPOLAR\n"
    "                         a triangulação preparada pelo CAD em dtm.tri\n"
    "  --help                 mostra esta ajuda\n"
    "  --version              mostra a versão\n"
    "\n"
    "Sem janela: dtm-batch --help.\n";

} // namespace

int main(int argc, char** argv)
{
    // Answered before the toolkit starts: no display is needed for them.
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("dtm %s\n", DTM_VERSION_TEXT);
        return 0;
    }
    // No application display name: the toolkit would append it to every
    // window title, and the titles are the program's own.
    QApplication app(argc, argv);
    const dtm::SuiteFolder folder = dtm::SuiteFolder::fromEnvironment();
    std::optional<std::string> firstArgument;
    if (argc > 1)
        firstArgument = argv[1];
    // The program takes the suite folder before any of its files is read.
    dtm::QtHost host;
    dtm::Program program(host, folder, firstArgument);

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

    const int status = dtm::RunMainWindow(program, host);
    // The window said that another run holds the folder, and closed.
    return program.FolderBusy() ? 1 : status;
}
