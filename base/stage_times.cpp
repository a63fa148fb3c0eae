/*
 * Accumulates seconds per stage by linear name search; a repeated stage adds to its existing
 * entry.
 */
#include "base/stage_times.h"

namespace dtm {

void StageTimes::add(std::string_view name, double seconds)
{
    for (auto& [stage, total] : stages_)
        if (stage == name) {
            total += seconds;
            return;
        }
    stages_.emplace_back(std::string(name), seconds);
}

} // namespace dtm
