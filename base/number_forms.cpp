#include "base/number_forms.h"
#include "base/number_reader.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace dtm {

namespace {

// std::to_chars of a long double, with a point for the decimal mark wherever
// it runs: MinGW's formats a long double through printf, which writes the
// decimal mark of the C locale, and the drawing's numbers never follow one.
std::to_chars_result toChars(char* first, char* last, long double value, std::chars_format format,
                             int precision)
{
    const auto res = std::to_chars(first, last, value, format, precision);
    std::replace(first, res.ptr, ',', '.');
    return res;
}

constexpr int kSignificantDigits = 15;

// A finite, non-zero value rounded to 15 significant digits once: its sign,
// its digits without trailing zeros, and the power of ten of the first digit.
struct Significant {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Significant significant(long double value)
{
    char buf[64];
    const auto res = toChars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                             kSignificantDigits - 1);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    Significant s;
    s.negative = sci.front() == '-';
    const std::size_t ePos = sci.find('e');
    for (char c : sci.substr(s.negative ? 1 : 0, ePos - (s.negative ? 1 : 0)))
        if (c != '.')
            s.digits += c;
    s.exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
    while (s.digits.size() > 1 && s.digits.back() == '0')
        s.digits.pop_back();
    return s;
}

// d.ddd, then "E" and the exponent: "1.5E20", "-1E-6".
std::string exponentForm(const Significant& s)
{
    std::string out = s.negative ? "-" : "";
    out += s.digits.substr(0, 1);
    if (s.digits.size() > 1) {
        out += '.';
        out.append(s.digits, 1);
    }
    out += 'E';
    out += std::to_string(s.exponent);
    return out;
}

} // namespace

std::string General(long double value)
{
    constexpr long double kSmallest = 0.00001L; // below this magnitude: exponent form
    if (value == 0 || std::isnan(value))
        return std::isnan(value) ? "NAN" : "0";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    const Significant s = significant(value);
    if (s.exponent >= kSignificantDigits || std::fabs(value) < kSmallest)
        return exponentForm(s);
    std::string out = s.negative ? "-" : "";
    if (s.exponent >= 0) {
        const auto intDigits = static_cast<std::size_t>(s.exponent) + 1;
        if (s.digits.size() <= intDigits) {
            out += s.digits + std::string(intDigits - s.digits.size(), '0');
        } else {
            out += s.digits.substr(0, intDigits) + "." + s.digits.substr(intDigits);
        }
    } else {
        out += "0." + std::string(static_cast<std::size_t>(-s.exponent - 1), '0') + s.digits;
    }
    return out;
}

std::string Fixed3(long double value)
{
    constexpr long double kLargestFixed = 1e12L; // 12 digits before the point and 3 after
    if (!std::isfinite(value))
        return General(value);
    if (std::fabs(value) >= kLargestFixed)
        return exponentForm(significant(value));
    char buf[64];
    const auto res = toChars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
    std::string text(buf, static_cast<std::size_t>(res.ptr - buf));
    return text == "-0.000" ? "0.000" : text;
}

constexpr int kSciRealFractionDigits = 14; // 15 significant digits

long double SciRealValue(long double value)
{
    if (!std::isfinite(value))
        return value;
    char buf[64];
    const auto res = toChars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                             kSciRealFractionDigits);
    // The program's own reader, correctly rounded for these 15 digits: the
    // library's long double reader is not so everywhere (MinGW's reads
    // through double).
    return parseNumber(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)))
        .value_or(value);
}

std::string SciReal(long double value)
{
    constexpr std::size_t kExponentDigits = 4;
    if (std::isnan(value))
        return " NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : " INF";

    // to_chars rounds once, correctly, and carries into the exponent
    // (9.999999999999999 becomes 1.00000000000000e+01).
    char buf[64];
    const auto res = toChars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                             kSciRealFractionDigits);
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
