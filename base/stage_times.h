// Where a run's time goes: the wall time of each named stage, for users and
// the benchmarks to see (dtm-batch --tempos).
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dtm {

class StageTimes {
public:
    // Adds to the stage of that name; stages keep the order they first ran in.
    void add(std::string_view name, double seconds);
    const std::vector<std::pair<std::string, double>>& stages() const { return stages_; }

private:
    std::vector<std::pair<std::string, double>> stages_;
};

// Adds the time from its construction to its end to `times` (when there is
// one) under `name`, however the stage ends.
class StageClock {
public:
    StageClock(StageTimes* times, std::string_view name)
        : times_(times), name_(name), start_(std::chrono::steady_clock::now())
    {
    }
    ~StageClock()
    {
        if (times_)
            times_->add(
                name_,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
    }
    StageClock(const StageClock&) = delete;
    StageClock& operator=(const StageClock&) = delete;

private:
    StageTimes* times_;
    std::string_view name_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace dtm
