#include "window/qt_host.h"

#include "window/duplicate_report.h"

#include "window/main_window.h"
#include "window/qt_text.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace dtm {

QWidget* QtHost::parentWidget() const
{
    return window_;
}

void QtHost::processMessages()
{
    if (window_)
        window_->refreshFromForm();
    QCoreApplication::processEvents();
}

void QtHost::repaint()
{
    if (window_) {
        window_->refreshFromForm();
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

std::optional<std::filesystem::path> QtHost::pickSaveFile(const std::string& filter,
                                                          const std::string& defaultExtension)
{
    // "Description|*.ext" in the window's notation; Qt wants "Description (*.ext)".
    QString qtFilter = toQ(translate(filter));
    const int bar = qtFilter.indexOf('|');
    if (bar >= 0) {
        const QString description = qtFilter.left(bar);
        const QString pattern = qtFilter.mid(bar + 1);
        qtFilter = description.contains(pattern) ? description : description + " (" + pattern + ")";
    }
    QFileDialog dialog(parentWidget());
    // The desktop's own dialog would speak the desktop's language, not the one chosen.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(qtFilter);
    dialog.setDefaultSuffix(toQ(defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

void QtHost::closeWindow()
{
    if (window_)
        window_->close();
}

void QtHost::setBusy(bool busy)
{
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
    return fromQ(QCoreApplication::translate("dtm", text.c_str()));
}

} // namespace dtm
