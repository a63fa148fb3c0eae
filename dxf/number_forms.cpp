/*
 * Lets to_chars round the number once in scientific form and then only rearranges the resulting
 * characters, so no second rounding can creep in. Sign, digits and exponent are taken apart and
 * trailing zeros dropped. The exponent then decides where the point goes.
 */
#include "dxf/number_forms.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace dtm {

std::string General(long double value)
{
    constexpr int kDigits = 15;
    constexpr long double kSmallest = 0.00001L; // below this magnitude: exponent form
    // Zero has to leave here, or it would count as below kSmallest and read "0E0".
    if (value == 0 || std::isnan(value))
        return std::isnan(value) ? "NAN" : "0";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    // d.dddddddddddddde±x, rounded to 15 significant digits once.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   kDigits - 1);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const bool negative = sci.front() == '-';
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
        if (c != '.')
            digits += c;
    const int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    // The exponent is the one after rounding: 999999999999999.9 becomes 1 with exponent 15 and
    // reads "1E15".
    if (exponent >= kDigits || std::fabs(value) < kSmallest) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    } else if (exponent >= 0) {
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        // 720 arrives as "72" with exponent 2 and gets one zero back; 722.5 arrives as "7225" and
        // is split after three digits.
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    } else {
        // For 0.05 the exponent is -2, which puts one zero between the point and the 5.
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

} // namespace dtm
