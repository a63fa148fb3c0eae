/*
 * Answers help requests by mapping the command and file name, then opening the help file through
 * the desktop. Failures end in a message to the user, and the request still counts as handled.
 */
#include "window/html_help.h"

#include "run/program.h"
#include "window/qt_text.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace dtm {

TdmHTMLHelp::TdmHTMLHelp(Program& program, QObject* parent) : QObject(parent), program_(program) {}

bool TdmHTMLHelp::handle(std::uint16_t command, std::uint32_t data)
{
    // Request and file are stored before any early return, so the accessors describe even a
    // request that opened nothing.
    last_ = MapHelpCommand(command, data);
    // The window names the suite's classic help file; the viewer gets the compiled one.
    lastFile_ = HtmlHelpFile(program_.folder.file("lundero.hlp").string(),
                             program_.folder.file(files::kHelp).string());
    if (last_.command == kHhCloseAll)
        return true;
    const QString file = toQ(lastFile_);
    if (!QFileInfo::exists(file)) {
        program_.ShowMessage(fromQ(
            QCoreApplication::translate("dtm", "Arquivo de ajuda não encontrado: %1").arg(file)));
        return true;
    }
    // Only the file is passed on; the mapped command and its data do not choose a page.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        program_.ShowMessage(
            fromQ(QCoreApplication::translate(
                      "dtm", "Nenhum programa deste computador abre o arquivo de ajuda %1.")
                      .arg(file)));
    return true;
}

} // namespace dtm
