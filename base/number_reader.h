// The number reader shared by the loaders.
//
// The exchange files are read the way a text-file reader of the CAD side's era
// reads them: numbers are tokens separated by any mix of blanks, tabs and line
// ends; "." is the decimal point whatever the locale; a sign and an exponent are
// optional. Reading a number at the end of the file yields 0, which is why a
// final line end gives one empty read. Values are "extended" (long double).
//
// Line numbers are 1-based and count line feeds, so CR LF and LF files agree.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

// "Extended" is the x87 80-bit format, with g++ on Linux and with MinGW-w64 on
// Windows alike: the reader's exact powers of ten (up to 10^27), the 15
// significant digits of the drawing's numbers and the level arithmetic rely on
// its 64-bit significand, and the two builds write the same drawing because of
// it. A compiler whose long double is a double (MSVC) would write another.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended format");

namespace dtm {

// The whole of `text` as a number ("12.5", "-3", "1e5", ".5", "+7."); nothing
// else may stand in it, not even blanks. Correctly rounded.
std::optional<long double> parseNumber(std::string_view text);

// The whole of `text` as a 32-bit integer (optional sign, decimal digits).
std::optional<long> parseInteger(std::string_view text);

// `text` with leading and trailing blanks and tabs removed.
std::string_view trimBlanks(std::string_view text);

// What a refused number is told: "não é um número válido.", and where the
// text would be a number with a point for its one comma (a decimal comma, as
// Portuguese writes it), that the decimal separator is the point.
std::string NotANumberFault(std::string_view text);

// The largest absolute easting, northing or elevation of a surface, in
// metres: up to it a double keeps a fraction of a millimetre, which the
// tolerances of tracing and the grids that index curves count in. Surveys lie
// far within it, so a file that goes beyond holds a mistake.
inline constexpr long double kLargestCoordinate = 1e12L;

// `v`, read as `text` on `line` of `fileName`, unless it lies beyond
// kLargestCoordinate: then IoError.
long double WithinLargestCoordinate(long double v, const std::string& fileName, long line,
                                    std::string_view text);

class NumberReader {
public:
    // `fileName` names the file in error messages (UTF-8).
    NumberReader(std::string_view bytes, std::string fileName);

    bool eof() const { return pos_ >= data_.size(); }
    // The line the reader stands on.
    long line() const { return line_; }
    const std::string& fileName() const { return fileName_; }

    // Skips blanks and line ends; false when no token is left.
    bool seekToken();

    // The rest of the current line without its line end; the reader moves to
    // the next line. At the end of the file: "".
    std::string_view readLine();

    // The next number, skipping blanks, tabs and line ends before it; 0 at the
    // end of the file. A token that is not a number throws IoError.
    long double readNumber();

    // The next integer, as readNumber; a token that is not an integer throws.
    long readInteger();

    // As readNumber / readInteger, then the rest of that line is skipped.
    long double readNumberLine();
    long readIntegerLine();
    // As readNumberLine, for an easting, northing or elevation: a value beyond
    // kLargestCoordinate throws IoError.
    long double readCoordinateLine();

    // The token the last read took, and its line.
    std::string_view lastToken() const { return lastToken_; }
    long lastTokenLine() const { return tokenLine_; }

    // Converters that name the reader's file and a given line in their errors.
    long double numberFromText(std::string_view text, long line) const;
    long integerFromText(std::string_view text, long line) const;
    long double coordinateFromText(std::string_view text, long line) const;

    // Skips blanks and line ends; returns the next token (empty at the end).
    std::string_view nextToken();

private:
    void skipRestOfLine();

    std::string_view data_;
    std::string fileName_;
    std::size_t pos_ = 0;
    long line_ = 1;
    long tokenLine_ = 1;
    std::string_view lastToken_;
};

// The number of tokens (runs of anything but blanks, tabs and line ends).
long countTokens(std::string_view bytes);

} // namespace dtm
