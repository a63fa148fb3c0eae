/*
 * Converts text between code page 1252 and UTF-8, one character at a time. Both directions share
 * kHigh for bytes 0x80..0x9F: toUtf8 indexes it by byte, while fromUtf8 decodes a sequence and has
 * toByte search it backwards.
 */
#include "base/cp1252.h"

#include <array>
#include <cstdint>

namespace dtm::cp1252 {
namespace {

// Unicode code points of bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Has no four-byte form: callers pass a byte value or an entry of kHigh, all below 0x10000. 0x20AC
// takes the last branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char toByte(char32_t c)
{
    // 0x80..0x9F is left out because those values count only if kHigh lists them: U+0081 is found
    // and gives 0x81, U+0085 is not and gives "?".
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string toUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        if (b < 0x80)
            out += static_cast<char>(b);
        else if (b < 0xA0)
            appendUtf8(out, kHigh[b - 0x80]);
        else
            appendUtf8(out, b);
    }
    return out;
}

std::string fromUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // A continuation byte, or one from 0xF8 up, cannot start a sequence and gets length 0.
        std::size_t len = b0 < 0x80           ? 1
                          : (b0 >> 5) == 0x6  ? 2
                          : (b0 >> 4) == 0xE  ? 3
                          : (b0 >> 3) == 0x1E ? 4
                                              : 0;
        // The length is tested first, so the loop below never reads past the end of a truncated
        // sequence.
        bool wellFormed = len > 0 && i + len <= s.size();
        for (std::size_t k = 1; wellFormed && k < len; ++k)
            wellFormed = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!wellFormed) {
            out += static_cast<char>(b0);
            // Steps over one byte only, so the byte after it is still tried as a lead: E9 61 gives
            // E9, then "a".
            ++i;
            continue;
        }
        // The mask strips the length bits of the lead byte, then each further byte adds six bits:
        // E2 82 AC goes 0x2, 0x82, 0x20AC, which toByte turns into 0x80.
        char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
        for (std::size_t k = 1; k < len; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += toByte(c);
        i += len;
    }
    return out;
}

} // namespace dtm::cp1252
