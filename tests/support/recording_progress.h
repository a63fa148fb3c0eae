// A progress that records what a stage reports and cancels on cue.
#pragma once

#include "base/progress.h"

#include <functional>
#include <string>
#include <vector>

namespace dtm::test {

class RecordingProgress : public Progress {
public:
    std::vector<std::string> statuses;
    int min = 0, max = 0, at = 0;
    int polls = 0;
    bool cancelled = false;
    std::function<void()> onPoll; // what a user does while input is handled

    void status(const std::string& text) override { statuses.push_back(text); }
    void range(int lo, int hi) override
    {
        min = lo;
        max = hi;
    }
    void position(int p) override { at = p; }
    bool poll() override
    {
        ++polls;
        if (onPoll)
            onPoll();
        return cancelled;
    }
};

} // namespace dtm::test
