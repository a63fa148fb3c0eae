// The number forms of the output files and of the texts the program shows.
// Every writer uses these, never the C library's locale-dependent formatting.
#pragma once

#include <string>

namespace dtm {

// General: the shortest text with at most 15 significant digits, no trailing
// zeros, no decimal point for whole numbers (720, 722.5); exponent form
// ("1.5E20", "1E-6") only beyond 15 digits before the point or below 0.00001
// in magnitude. Negative zero reads "0".
std::string General(long double value);

} // namespace dtm
