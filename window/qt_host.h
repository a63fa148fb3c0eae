// The window as the engine's host: message boxes, the save dialog, the
// event loop pumped during long stages, the hourglass and the translations.
#pragma once

#include "run/host.h"

#include <QPointer>

class QWidget;

namespace dtm {

class TForm1;
class TForm5;

// The caption of the program's message boxes.
inline constexpr const char* kMessageCaption = "Lundero";

class QtHost : public RunHost {
public:
    void attach(TForm1* window) { window_ = window; }

    void processMessages() override;
    void repaint() override;
    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& caption, const std::string& text) override;
    bool showDuplicateReport(const DuplicateReport& report) override;
    std::optional<std::filesystem::path> pickSaveFile(const std::string& filter,
                                                      const std::string& defaultExtension) override;
    std::vector<std::filesystem::path> pickOpenFiles(const std::string& filter,
                                                     bool several) override;
    ImportChoice showImportDialog() override;
    void showLoadProgress(int position, int maximum) override;
    void hideLoadProgress() override;
    void closeWindow() override;
    void setBusy(bool busy) override;
    std::string translate(const std::string& text) const override;

protected:
    QWidget* parentWidget() const;
    TForm1* window_ = nullptr;
    bool busy_ = false;
    QPointer<TForm5> loadWindow_; // shown while a text point cloud is read
};

} // namespace dtm
