/*
 * Turns the engine's requests into Qt calls: modal dialogs, refreshes of the main window, a
 * progress window and the wait cursor. The attached window is parent to the dialogs; with none
 * attached they open without a parent and refreshes are skipped. Texts pass through toQ and fromQ,
 * and chosen file names return through toPath.
 */
#include "window/qt_host.h"

#include "window/duplicate_report.h"
#include "window/import_dialogs.h"

#include "window/main_window.h"
#include "window/qt_text.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>

#include <algorithm>

namespace dtm {

QWidget* QtHost::parentWidget() const
{
    return window_;
}

void QtHost::processMessages()
{
    // The widgets take the form state first, so that paint events handled below show current
    // values. Clicks are handled there too, so their slots run before this call returns.
    if (window_)
        window_->refreshFromForm();
    QCoreApplication::processEvents();
}

void QtHost::repaint()
{
    if (window_) {
        window_->refreshFromForm();
        // Paints at once without running the event loop, so no user input is handled here.
        window_->repaint();
    }
}

void QtHost::showMessage(const std::string& text)
{
    QMessageBox::information(parentWidget(), toQ(kMessageCaption), toQ(text));
}

bool QtHost::askYesNo(const std::string& caption, const std::string& text)
{
    return QMessageBox::question(parentWidget(), toQ(caption), toQ(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool QtHost::showDuplicateReport(const DuplicateReport& report)
{
    TfrmDetDupl dialog(parentWidget(), report);
    return dialog.exec() == QDialog::Accepted;
}

namespace {

// "Description|*.ext" in the window's notation, the description translated;
// Qt wants "Description (*.ext)".
QString qtFilter(const QtHost& host, const std::string& filter)
{
    // Only the part before the bar is translated. "Text|*.txt" becomes "Text (*.txt)", while "Text
    // (*.txt)|*.txt" already holds its pattern and stays "Text (*.txt)".
    const std::size_t bar = filter.find('|');
    if (bar == std::string::npos)
        return toQ(host.translate(filter));
    const QString description = toQ(host.translate(filter.substr(0, bar)));
    const QString pattern = toQ(filter.substr(bar + 1));
    return description.contains(pattern) ? description : description + " (" + pattern + ")";
}

} // namespace

std::optional<std::filesystem::path> QtHost::pickSaveFile(const std::string& filter,
                                                          const std::string& defaultExtension)
{
    QFileDialog dialog(parentWidget());
    // The desktop's own dialog would speak the desktop's language, not the one chosen.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(qtFilter(*this, filter));
    dialog.setDefaultSuffix(toQ(defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return toPath(dialog.selectedFiles().front());
}

std::vector<std::filesystem::path> QtHost::pickOpenFiles(const std::string& filter, bool several)
{
    QFileDialog dialog(parentWidget());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilter(qtFilter(*this, filter));
    std::vector<std::filesystem::path> chosen;
    // Cancelling leaves the list empty.
    if (dialog.exec() == QDialog::Accepted)
        for (const QString& file : dialog.selectedFiles())
            chosen.push_back(toPath(file));
    return chosen;
}

ImportChoice QtHost::showImportDialog()
{
    TForm2 dialog(parentWidget());
    // The result of exec is ignored; the dialog's own choice() tells the outcome.
    dialog.exec();
    return dialog.choice();
}

void QtHost::showLoadProgress(int position, int maximum)
{
    // The QPointer turns null when Qt deletes the closed window, so a later call builds a new one.
    if (!loadWindow_) {
        loadWindow_ = new TForm5(parentWidget());
        loadWindow_->setAttribute(Qt::WA_DeleteOnClose);
        loadWindow_->show();
    }
    // The range comes first because setValue ignores values outside it. Position 12 of 10 shows as
    // 10; a negative maximum counts as 0.
    loadWindow_->pb2->setRange(0, std::max(0, maximum));
    loadWindow_->pb2->setValue(std::clamp(position, 0, std::max(0, maximum)));
    QCoreApplication::processEvents();
}

void QtHost::hideLoadProgress()
{
    if (loadWindow_)
        loadWindow_->close();
}

void QtHost::closeWindow()
{
    if (window_)
        window_->close();
}

void QtHost::setBusy(bool busy)
{
    // Qt stacks override cursors, so repeated calls must not push or pop twice. Calls do not nest:
    // the first false ends the busy state.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::string QtHost::translate(const std::string& text) const
{
    // A text with no translation comes back unchanged.
    return fromQ(QCoreApplication::translate("dtm", text.c_str()));
}

} // namespace dtm
