#include "base/number_forms.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace dtm {

std::string General(long double value)
{
    constexpr int kDigits = 15;
    constexpr long double kSmallest = 0.00001L; // below this magnitude: exponent form
    if (value == 0 || std::isnan(value))
        return std::isnan(value) ? "NAN" : "0";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    // d.dddddddddddddde±x, rounded to 15 significant digits once.
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kDigits - 1);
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
    if (exponent >= kDigits || std::fabs(value) < kSmallest) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    } else if (exponent >= 0) {
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    } else {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

std::string Fixed3(long double value)
{
    constexpr long double kLargestFixed = 1e12L; // 12 digits before the point and 3 after
    if (!std::isfinite(value))
        return General(value);
    if (std::fabs(value) >= kLargestFixed) {
        // d.dddddddddddddd, trailing zeros dropped, then "E" and the exponent.
        char sci[64];
        const auto end =
            std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14).ptr;
        std::string text(sci, static_cast<std::size_t>(end - sci));
        const std::size_t e = text.find('e');
        std::string mantissa = text.substr(0, e);
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
        return mantissa + "E" + std::to_string(std::atoi(text.c_str() + e + 1));
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
    std::string text(buf, static_cast<std::size_t>(res.ptr - buf));
    return text == "-0.000" ? "0.000" : text;
}

std::string SciReal(long double value)
{
    constexpr int kFractionDigits = 14; // 15 significant digits
    constexpr std::size_t kExponentDigits = 4;
    if (std::isnan(value))
        return " NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : " INF";

    // to_chars rounds once, correctly, and carries into the exponent
    // (9.999999999999999 becomes 1.00000000000000e+01).
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, kFractionDigits);
    assert(res.ec == std::errc() && "64 characters hold any long double in this form");
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t ePos = sci.find('e');
    const std::string_view mantissa = sci.substr(0, ePos);
    const char exponentSign = sci[ePos + 1];
    const std::string_view exponent = sci.substr(ePos + 2);

    std::string out;
    out.reserve(23);
    out += value < 0 ? '-' : ' '; // -0 compares equal to 0 and keeps the blank
    out += mantissa;
    out += 'E';
    out += exponentSign;
    if (exponent.size() < kExponentDigits)
        out.append(kExponentDigits - exponent.size(), '0');
    out += exponent;
    return out;
}

std::string Integer(std::int64_t value)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string Handle(std::int64_t value)
{
    constexpr std::size_t kMinDigits = 5;
    assert(value >= 0 && "handles count up from 1");
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(value), 16);
    std::string digits(buf, res.ptr);
    for (char& c : digits)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    if (digits.size() < kMinDigits)
        digits.insert(0, kMinDigits - digits.size(), '0');
    return digits;
}

} // namespace dtm
