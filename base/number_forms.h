// The number forms of the output files and of the texts the program shows.
// Every writer uses these, never the C library's locale-dependent formatting.
#pragma once

#include <cstdint>
#include <string>

namespace dtm {

// General: the shortest text with at most 15 significant digits, no trailing
// zeros, no decimal point for whole numbers (720, 722.5); exponent form
// ("1.5E20", "1E-6") only beyond 15 digits before the point or below 0.00001
// in magnitude. Negative zero reads "0".
std::string General(long double value);

// SciReal: coordinates, heights and angles in 23 characters: a blank (zero,
// positive, also -0) or "-", then d.dddddddddddddd, "E", the exponent's sign
// and four exponent digits, rounded to 15 significant digits:
// " 6.63884717000000E+0005", "-1.25000000000000E+0001".
// NaN and infinities come out as " NAN", " INF" and "-INF"; no drawing should
// carry them.
std::string SciReal(long double value);
// The value a reader gets back from SciReal(value): rounded to 15
// significant digits.
long double SciRealValue(long double value);

// Fixed3: fixed notation with exactly three decimals, "." and no thousands
// separator (663884.717, -0.500); a number that needs more than 15 significant
// digits so comes out as General writes it, in exponent form.
std::string Fixed3(long double value);

// Integer: plain decimal, no padding ("0", "-7", "32768").
std::string Integer(std::int64_t value);

// Handle: upper-case hexadecimal, zero-padded to at least 5 digits (101 is
// "00065", 1048576 is "100000"). `value` must not be negative.
std::string Handle(std::int64_t value);

} // namespace dtm
