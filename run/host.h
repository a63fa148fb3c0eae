// What the engine needs from its surroundings.
//
// The window implements it with Qt, dtm-batch with the terminal, the tests
// with a recording fake. The engine calls it on the thread that runs the
// calculation; the view reads the form state whenever it is asked to refresh.
#pragma once

#include "input/point_files.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dtm {

// What the duplicate-point report shows, in the chosen language: the heading
// above the list, one line per pair, and the question below it.
struct DuplicateReport {
    std::string Heading;
    std::vector<std::string> Lines;
    std::string Question;
};

// The choice of "Dados a Importar": record types of the suite's point files,
// or one text point cloud instead, with the order of its columns.
struct ImportChoice {
    RecordTypes Types;
    bool TextCloud = false;
    ColumnOrder Columns = ColumnOrder::Default; // the cloud's
};

class RunHost {
public:
    virtual ~RunHost() = default;

    // Refreshes the view from the form state and handles pending user input
    // (which may set the cancellation flags).
    virtual void processMessages() = 0;
    // Refreshes the view from the form state, without handling input.
    virtual void repaint() = 0;
    // A message box with an OK button; returns when the user has read it.
    virtual void showMessage(const std::string& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(const std::string& caption, const std::string& text) = 0;
    // The duplicate-point report ("Detalhes de Pontos Duplicados"): true for
    // "SIM" (go on with one point of each position), false for "NÃO".
    virtual bool showDuplicateReport(const DuplicateReport& report) = 0;
    // The save dialog: a file name, or nothing when the user cancelled.
    // `filter` is "Description|*.ext", `defaultExtension` is added when the
    // name has none; an existing file is confirmed by the dialog itself.
    virtual std::optional<std::filesystem::path>
    pickSaveFile(const std::string& filter, const std::string& defaultExtension) = 0;
    // "Dados a Importar"; closing it in any way continues with its choice.
    virtual ImportChoice showImportDialog() = 0;
    // The open dialog: the chosen files in the dialog's order, none when the
    // user cancelled. `filter` as pickSaveFile's.
    virtual std::vector<std::filesystem::path> pickOpenFiles(const std::string& filter,
                                                             bool several) = 0;
    // "Abrindo arquivo de pontos ...": the load's own small window, shown with
    // its bar at `position` of `maximum`; hideLoadProgress closes it.
    virtual void showLoadProgress(int position, int maximum)
    {
        (void)position;
        (void)maximum;
    }
    virtual void hideLoadProgress() {}
    // Closes the main window; the window's close handler writes dtm.esp and
    // ends the program. The engine calls this once, at the end of the run.
    virtual void closeWindow() = 0;
    // The hourglass over the whole screen while a run works.
    virtual void setBusy(bool busy) { (void)busy; }
    // The program's own text in the chosen language; unchanged without a translation.
    virtual std::string translate(const std::string& text) const { return text; }
};

} // namespace dtm
