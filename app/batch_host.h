// The terminal as the host of a run without a window.
#pragma once

#include "app/form_state.h"
#include "app/host.h"

#include <cstdio>
#include <string>

namespace dtm {

class BatchHost : public RunHost {
public:
    // Progress and status are shown on stderr when it is a terminal and not `quiet`.
    BatchHost(bool quiet, bool answerYes);

    // The form state whose progress bar and status bar are shown.
    void attach(const FormState& form) { form_ = &form; }

    void processMessages() override;
    void repaint() override;
    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& caption, const std::string& text) override;

    // Ends the progress line, so what follows starts on a line of its own.
    void finishProgress();

private:
    const FormState* form_ = nullptr;
    bool showProgress_;
    bool answerYes_;
    std::string lastLine_;
};

} // namespace dtm
