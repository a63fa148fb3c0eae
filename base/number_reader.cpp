/*
 * Turns the text of exchange files into numbers. A reader walks one position over borrowed bytes:
 * nextToken skips blanks, records the token and its line, and the read methods pass that text to
 * parseNumber or parseInteger, which report a refusal as an empty optional. The NumberReader
 * converters turn a refusal into an IoError carrying file and line. The bytes are viewed, not
 * copied, so they must outlive the reader and the tokens it hands out.
 */
#include "base/number_reader.h"

#include "base/cp1252.h"
#include "base/error.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace dtm {
namespace {

// The cast matters where char is signed: bytes from 0x80 up, such as accented letters in code page
// 1252, would be negative there and pass as blanks.
bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Powers of ten that an 80-bit long double holds exactly (5^27 < 2^64).
constexpr int kExactPowers = 27;

long double exactPowerOfTen(int e)
{
    long double p = 1.0L;
    for (int i = 0; i < e; ++i)
        p *= 10.0L;
    return p;
}

const long double* powersOfTen()
{
    static const auto table = [] {
        struct T {
            long double v[kExactPowers + 1];
        } t{};
        for (int i = 0; i <= kExactPowers; ++i)
            t.v[i] = exactPowerOfTen(i);
        return t;
    }();
    return table.v;
}

// Rare long or extreme tokens (digits, point, exponent; no sign): the
// library's correctly rounded reader.
std::optional<long double> libraryReading(std::string_view s)
{
#if defined(__MINGW32__)
    // MinGW's from_chars reads a long double through double; its own strtold
    // keeps all 64 bits, but follows the C locale's decimal point.
    std::string token(s);
    if (const auto point = token.find('.'); point != std::string::npos)
        token.replace(point, 1, std::localeconv()->decimal_point);
    // strtold sets errno only on failure, so an old ERANGE would otherwise refuse a good value.
    errno = 0;
    char* end = nullptr;
    const long double value = __mingw_strtold(token.c_str(), &end);
    if (errno == ERANGE || end != token.c_str() + token.size())
        return std::nullopt;
    return value;
#else
    long double value = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return std::nullopt;
    return value;
#endif
}

} // namespace

// Gathers up to 19 significant digits as an integer and keeps the place of the point as a power of
// ten, so ordinary numbers need one multiplication or division. Others go to libraryReading.
std::optional<long double> parseNumber(std::string_view s)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const std::size_t mantissaStart = i;

    std::uint64_t mantissa = 0;
    int significant = 0; // digits taken into `mantissa`
    int dropped = 0;     // integer digits beyond what `mantissa` holds
    int fraction = 0;    // fraction digits taken into `mantissa`
    bool anyDigit = false;
    bool inexact = false; // a non-zero digit did not fit in `mantissa`
    for (; i < s.size() && isDigit(s[i]); ++i) {
        anyDigit = true;
        // Nineteen digits always fit, since 10^19 - 1 is below 2^64. Leading zeros leave the
        // mantissa 0 and are not counted, so they use up none of the 19.
        if (significant < 19) {
            mantissa = mantissa * 10 + static_cast<unsigned>(s[i] - '0');
            if (mantissa != 0)
                ++significant;
        } else {
            // A dropped zero loses nothing: in "12345678901234567890" the last digit only raises
            // dropped to 1, and the exact path still multiplies by 10.
            ++dropped;
            inexact |= s[i] != '0';
        }
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && isDigit(s[i]); ++i) {
            anyDigit = true;
            if (significant < 19) {
                mantissa = mantissa * 10 + static_cast<unsigned>(s[i] - '0');
                // Zeros after the point count here even before the first significant digit: "0.05"
                // gives mantissa 5 and fraction 2.
                ++fraction;
                if (mantissa != 0)
                    ++significant;
            } else {
                inexact |= s[i] != '0';
            }
        }
    }
    // Refuses "", "-", "." and "e5", while ".5" and "7." pass.
    if (!anyDigit)
        return std::nullopt;

    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExp = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            negativeExp = s[i++] == '-';
        if (i >= s.size() || !isDigit(s[i]))
            return std::nullopt;
        // The value stops growing once it reaches 100000, so it cannot overflow, yet the remaining
        // digits are still consumed for the end check below.
        for (; i < s.size() && isDigit(s[i]); ++i)
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i] - '0');
        if (negativeExp)
            exponent = -exponent;
    }
    if (i != s.size())
        return std::nullopt;

    // "12.50" gives 1250 with fraction 2, so e10 is -2 and the value 1250 / 100; "1.5e3" gives 15
    // and e10 = 3 - 1 = 2, so 15 * 100.
    const long e10 = exponent + dropped - fraction;
    long double value;
    if (!inexact && e10 >= -kExactPowers && e10 <= kExactPowers) {
        // One rounding of an exact integer by an exact power: correctly rounded.
        const long double m = static_cast<long double>(mantissa);
        value = e10 >= 0 ? m * powersOfTen()[e10] : m / powersOfTen()[-e10];
    } else {
        const auto read = libraryReading(s.substr(mantissaStart));
        if (!read)
            return std::nullopt;
        value = *read;
    }
    return negative ? -value : value;
}

std::optional<long> parseInteger(std::string_view s)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    if (i >= s.size())
        return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!isDigit(s[i]))
            return std::nullopt;
        v = v * 10 + (s[i] - '0');
        // Testing after each digit keeps v far from overflow however long the text is. One above
        // the maximum is let through so that "-2147483648" can be read; the check after the sign
        // refuses a positive 2147483648.
        if (v > static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<std::int32_t>::max() ||
        v < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<long>(v);
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

NumberReader::NumberReader(std::string_view bytes, std::string fileName)
    : data_(bytes), fileName_(std::move(fileName))
{
}

std::string_view NumberReader::readLine()
{
    const std::size_t start = pos_;
    while (pos_ < data_.size() && data_[pos_] != '\n')
        ++pos_;
    std::string_view text = data_.substr(start, pos_ - start);
    if (pos_ < data_.size()) {
        ++pos_;
        ++line_;
    }
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    return text;
}

bool NumberReader::seekToken()
{
    while (pos_ < data_.size() && isBlank(data_[pos_])) {
        if (data_[pos_] == '\n')
            ++line_;
        ++pos_;
    }
    return pos_ < data_.size();
}

std::string_view NumberReader::nextToken()
{
    seekToken();
    // Taken after the blanks are skipped, so errors name the line the token stands on, not the one
    // where the search began.
    tokenLine_ = line_;
    const std::size_t start = pos_;
    while (pos_ < data_.size() && !isBlank(data_[pos_]))
        ++pos_;
    lastToken_ = data_.substr(start, pos_ - start);
    return lastToken_;
}

// Counts each step from blank to non-blank with the same isBlank as nextToken, so the total
// matches the tokens a reader would hand out.
long countTokens(std::string_view bytes)
{
    long tokens = 0;
    bool inToken = false;
    for (const char c : bytes) {
        const bool blank = isBlank(c);
        tokens += !blank && !inToken ? 1 : 0;
        inToken = !blank;
    }
    return tokens;
}

void NumberReader::skipRestOfLine()
{
    while (pos_ < data_.size() && data_[pos_] != '\n')
        ++pos_;
    if (pos_ < data_.size()) {
        ++pos_;
        ++line_;
    }
}

long double NumberReader::readNumber()
{
    const std::string_view token = nextToken();
    if (token.empty())
        return 0.0L;
    return numberFromText(token, tokenLine_);
}

long NumberReader::readInteger()
{
    const std::string_view token = nextToken();
    if (token.empty())
        return 0;
    return integerFromText(token, tokenLine_);
}

long double NumberReader::readNumberLine()
{
    const long double v = readNumber();
    skipRestOfLine();
    return v;
}

long NumberReader::readIntegerLine()
{
    const long v = readInteger();
    skipRestOfLine();
    return v;
}

long double NumberReader::numberFromText(std::string_view text, long line) const
{
    if (const auto v = parseNumber(trimBlanks(text)))
        return *v;
    throw IoError::notANumber(fileName_, line, cp1252::toUtf8(text));
}

long double WithinLargestCoordinate(long double v, const std::string& fileName, long line,
                                    std::string_view text)
{
    // Written as a negated <= so that NaN, for which the comparison is false, is refused too;
    // exactly 10^12 passes.
    if (!(std::fabs(v) <= kLargestCoordinate))
        throw IoError(fileName, line, cp1252::toUtf8(text),
                      "passa do maior valor que uma coordenada ou cota pode ter (10^12 m).");
    return v;
}

long double NumberReader::coordinateFromText(std::string_view text, long line) const
{
    return WithinLargestCoordinate(numberFromText(text, line), fileName_, line, text);
}

long double NumberReader::readCoordinateLine()
{
    const std::string_view token = nextToken();
    const long double v = token.empty() ? 0.0L : coordinateFromText(token, tokenLine_);
    skipRestOfLine();
    return v;
}

long NumberReader::integerFromText(std::string_view text, long line) const
{
    if (const auto v = parseInteger(trimBlanks(text)))
        return *v;
    throw IoError(fileName_, line, cp1252::toUtf8(text), "não é um número inteiro válido.");
}

// "12,5" is retried as "12.5" and earns the hint; "1,234.5" becomes "1.234.5", which still fails,
// and "1,2,3" is not retried.
std::string NotANumberFault(std::string_view text)
{
    const std::string_view trimmed = trimBlanks(text);
    const auto comma = trimmed.find(',');
    if (comma != std::string_view::npos && trimmed.find(',', comma + 1) == std::string_view::npos) {
        std::string pointed(trimmed);
        pointed[comma] = '.';
        if (parseNumber(pointed))
            return Sentence("não é um número válido: o separador decimal é o ponto.");
    }
    return Sentence("não é um número válido.");
}

} // namespace dtm
