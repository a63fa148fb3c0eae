// TdmHTMLHelp: every help request (F1, the window's help context) goes to the
// suite's compiled HTML help file. Where the system has no HTML Help viewer,
// the file is opened with the desktop's handler for it, and the user is told
// plainly when there is none or the file is missing.
#pragma once

#include "window/help_commands.h"

#include <QObject>

#include <string>

namespace dtm {

class Program;

class TdmHTMLHelp : public QObject {
    Q_OBJECT

public:
    TdmHTMLHelp(Program& program, QObject* parent = nullptr);

    // The help hook: a classic help command and its data. Returns true (handled).
    bool handle(std::uint16_t command, std::uint32_t data);

    // What the last request asked the viewer for.
    const HtmlHelpRequest& lastRequest() const { return last_; }
    const std::string& lastFile() const { return lastFile_; }

private:
    Program& program_;
    HtmlHelpRequest last_;
    std::string lastFile_;
};

} // namespace dtm
