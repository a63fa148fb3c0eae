// Progress and cancel for the long stages.
//
// A stage that runs long reports its status line, the range and position of
// its progress bar, and at its check points polls for input: the front end
// then handles pending user input, which may cancel the run. The calculation
// adapts this to its host (the window, the terminal); a stage never sees the
// host itself. Status texts are the program's own Portuguese texts; the
// adapter translates them.
#pragma once

#include <string>

namespace dtm {

class Progress {
public:
    virtual ~Progress() = default;

    virtual void status(const std::string& text) = 0;
    virtual void range(int min, int max) = 0;
    virtual void position(int position) = 0;
    // A check point: lets pending input be handled, then says whether the run
    // has been cancelled. A stage that sees true stops where it is and returns.
    virtual bool poll() = 0;
};

// For callers with nothing to show and no way to cancel: tests, benchmarks, tools.
class NoProgress final : public Progress {
public:
    void status(const std::string&) override {}
    void range(int, int) override {}
    void position(int) override {}
    bool poll() override { return false; }
};

} // namespace dtm
