// A host that records what the engine shows and answers from a script.
#pragma once

#include "run/form_state.h"
#include "run/host.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dtm::test {

class RecordingHost : public RunHost {
public:
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;                      // answers to askYesNo, in order; Yes when empty
    std::optional<std::filesystem::path> saveFile; // the save dialog's answer
    std::vector<std::string> dialogs;              // filters the save dialog was shown with
    int closes = 0;
    std::vector<DuplicateReport> duplicateReports;
    bool duplicateAnswer = true; // "SIM"
    ImportChoice importChoice;   // the import dialog's answer
    int importDialogs = 0;
    std::vector<std::filesystem::path> openFiles; // the open dialog's answer
    std::vector<std::string> openDialogs;        // filters, " (several)" when several may be chosen
    std::vector<std::pair<int, int>> loadWindow; // the load window's bar: position, maximum
    bool loadWindowShown = false;
    int pumps = 0;
    int repaints = 0;
    std::function<void()> onPump; // what a user does while messages are processed
    std::map<std::string, std::string> translations; // the chosen language's texts

    void processMessages() override
    {
        ++pumps;
        if (onPump)
            onPump();
    }
    void repaint() override { ++repaints; }
    std::optional<std::filesystem::path> pickSaveFile(const std::string& filter,
                                                      const std::string&) override
    {
        dialogs.push_back(filter);
        return saveFile;
    }
    void closeWindow() override { ++closes; }
    ImportChoice showImportDialog() override
    {
        ++importDialogs;
        return importChoice;
    }
    std::vector<std::filesystem::path> pickOpenFiles(const std::string& filter,
                                                     bool several) override
    {
        openDialogs.push_back(filter + (several ? " (several)" : ""));
        return openFiles;
    }
    void showLoadProgress(int position, int maximum) override
    {
        loadWindowShown = true;
        loadWindow.emplace_back(position, maximum);
    }
    void hideLoadProgress() override { loadWindowShown = false; }
    bool showDuplicateReport(const DuplicateReport& report) override
    {
        duplicateReports.push_back(report);
        return duplicateAnswer;
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::string translate(const std::string& text) const override
    {
        const auto found = translations.find(text);
        return found == translations.end() ? text : found->second;
    }
    bool askYesNo(const std::string& caption, const std::string& text) override
    {
        questions.push_back(caption + ": " + text);
        if (answers.empty())
            return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

} // namespace dtm::test
