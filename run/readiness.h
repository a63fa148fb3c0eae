// Before a run: whether "Calcular" can start one, and what the status line
// says about it, kept up to date as the intervals are typed.
#pragma once

#include <string>

namespace dtm {

class Program;

// Enables "Calcular" when the survey loaded can be calculated with the
// auxiliary interval as typed, and puts in the status bar's Notice why it
// cannot, or else how the masters come when the master interval is not a
// multiple of the auxiliary one. Leaves both alone once a run has started.
void ShowReadiness(Program& program);

// True when the auxiliary interval as typed would cut the elevation range of
// the survey into more curves than a run can draw. An interval that is not a
// positive number is not judged here: the run refuses it.
bool TooManyAuxIntervals(const Program& program);

// When the master interval is not a multiple of the auxiliary one, only some
// levels are masters: the translated sentence that says which, naming the
// first few within the survey's elevations. Empty when the intervals divide,
// or when the levels do not come from the intervals.
std::string MasterLevelsNotice(const Program& program, long double masterInterval,
                               long double auxInterval);

// Why a survey of fewer than three points cannot be calculated, naming the
// file it came from; translated.
std::string TooFewPointsReason(const Program& program);

} // namespace dtm
