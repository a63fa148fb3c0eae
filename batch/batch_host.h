// The terminal as the host of a run without a window.
#pragma once

#include "run/form_state.h"
#include "run/host.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dtm {

class BatchHost : public RunHost {
public:
    // Progress and status are shown on stderr when it is a terminal and not `quiet`.
    // `exportFile` answers the save dialog (nothing: the dialog is cancelled).
    BatchHost(bool quiet, bool answerYes, std::optional<std::filesystem::path> exportFile = {});

    // The form state whose progress bar and status bar are shown.
    void attach(const FormState& form) { form_ = &form; }

    void processMessages() override;
    void repaint() override;
    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& caption, const std::string& text) override;
    // The report goes to stderr; the answer is the one set with
    // continueWithDuplicates (NÃO unless it was set).
    bool showDuplicateReport(const DuplicateReport& report) override;
    void continueWithDuplicates(bool yes) { duplicatesYes_ = yes; }
    std::optional<std::filesystem::path> pickSaveFile(const std::string& filter,
                                                      const std::string& defaultExtension) override;
    // "Arquivo": the answers of the import dialog and of the open dialog.
    void importWith(const ImportChoice& choice, std::vector<std::filesystem::path> files)
    {
        importChoice_ = choice;
        importFiles_ = std::move(files);
    }
    ImportChoice showImportDialog() override { return importChoice_; }
    std::vector<std::filesystem::path> pickOpenFiles(const std::string& filter,
                                                     bool several) override;
    void showLoadProgress(int position, int maximum) override;
    void hideLoadProgress() override;
    void closeWindow() override { closed_ = true; }
    bool closed() const { return closed_; }

    // Ends the progress line, so what follows starts on a line of its own.
    void finishProgress();

private:
    const FormState* form_ = nullptr;
    bool showProgress_;
    bool answerYes_;
    bool duplicatesYes_ = false;
    std::optional<std::filesystem::path> exportFile_;
    bool closed_ = false;
    std::string lastLine_;
    ImportChoice importChoice_;
    std::vector<std::filesystem::path> importFiles_;
    int loadPosition_ = 0, loadMaximum_ = 0; // the load window's bar, while it is shown
};

} // namespace dtm
