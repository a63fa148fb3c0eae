#include "input/point_files.h"

#include "base/cp1252.h"
#include "base/error.h"
#include "base/number_forms.h"
#include "base/number_reader.h"
#include "base/progress.h"
#include "base/text_file.h"
#include "input/exchange_points.h"
#include "tin/delaunay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <limits>
#include <thread>
#include <utility>

namespace dtm {
namespace {

constexpr std::int64_t kSlotsPerSegment = 5; // point slots reserved per constraint segment
constexpr std::int64_t kSpareSlots = 3;
constexpr std::uint32_t kPollEvery = 65536; // lines between two looks at a cancel
constexpr int kProgressSteps = 30;
constexpr std::size_t kShortestPointLine = 12; // characters; shorter lines are no points
constexpr auto kRetryAfter = std::chrono::milliseconds(1000);
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A suite point file's columns, counted from 0.
constexpr std::size_t kTypeColumn = 15;
struct Column {
    std::size_t first, width;
    const char* name;
};
constexpr Column kRecordFields[] = {
    {16, 12, Sentence("a coordenada E (colunas 17 a 28)")},
    {33, 13, Sentence("a coordenada N (colunas 34 a 46)")},
    {48, 10, Sentence("a cota (colunas 49 a 58)")},
};

bool isTaken(char type, const RecordTypes& types)
{
    return (types.Traverse && type == 'P') || (types.SideShots && type == 'I') ||
           (types.Registered && type == 'C');
}

bool isNumberCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == '+';
}

// A number one or two columns off its field would be read with its digits
// cut (660000.123 as 660000.1): the layout's blanks between the fields must be
// blank, and no number may run on across the outer edges.
void refuseShiftedFields(std::string_view line, const std::string& name, long lineNo)
{
    const auto refuse = [&](std::size_t column) {
        throw IoError(name, lineNo, cp1252::toUtf8(line),
                      Message("não é um registro de ponto válido: o caractere da coluna %s fica "
                              "fora das colunas dos números (17 a 28, 34 a 46, 49 a 58).",
                              {Message::data(std::to_string(column + 1))}));
    };
    const Column& first = kRecordFields[0];
    if (first.first > 0 && first.first - 1 < line.size() &&
        isNumberCharacter(line[first.first - 1]))
        refuse(first.first - 1);
    for (std::size_t k = 1; k < std::size(kRecordFields); ++k)
        for (std::size_t c = kRecordFields[k - 1].first + kRecordFields[k - 1].width;
             c < kRecordFields[k].first && c < line.size(); ++c)
            if (line[c] != ' ' && line[c] != '\t')
                refuse(c);
    const Column& last = kRecordFields[std::size(kRecordFields) - 1];
    if (const std::size_t after = last.first + last.width;
        after < line.size() && isNumberCharacter(line[after]))
        refuse(after);
}

// One record's E N Z as the exchange file's reader takes them: the fields as
// they stand, with a blank put in only where two full fields would run together.
void appendRecord(std::string& out, std::string_view line, const std::string& name, long lineNo)
{
    refuseShiftedFields(line, name, lineNo);
    std::size_t recordStart = out.size();
    for (const Column& column : kRecordFields) {
        const std::string_view field =
            column.first < line.size() ? line.substr(column.first, column.width) : "";
        const auto value = parseNumber(trimBlanks(field));
        if (!value)
            throw IoError(name, lineNo, cp1252::toUtf8(line),
                          Message("não é um registro de ponto válido: %s não é um número.",
                                  {Message(column.name)}));
        WithinLargestCoordinate(*value, name, lineNo, trimBlanks(field));
        if (out.size() > recordStart && out.back() != ' ' && out.back() != '\t' &&
            field.front() != ' ' && field.front() != '\t')
            out += ' ';
        out += field;
    }
    out += "\r\n";
}

// The line starting at `begin`, without its LF and a CR before it; `next`
// becomes the start of the following line.
std::string_view lineAt(std::string_view bytes, std::size_t begin, std::size_t& next)
{
    std::size_t end = bytes.find('\n', begin);
    if (end == std::string_view::npos) {
        end = bytes.size();
        next = end;
    } else {
        next = end + 1;
    }
    if (end > begin && bytes[end - 1] == '\r')
        --end;
    return bytes.substr(begin, end - begin);
}

bool isPointLine(std::string_view line)
{
    return line.size() >= kShortestPointLine && !line.starts_with("$Tipo") &&
           line.find('*') == std::string_view::npos;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Blanks and tabs both separate when either is the separator; around ";" and
// "," they are trimmed but never split a field, so "660000,5 7196000,5" with
// its decimal commas is refused rather than read as other numbers.
bool isFieldBreak(char c, char separator)
{
    return c == separator || (isBlank(separator) && isBlank(c));
}

// Where a cloud line's coordinates stand, counted from 0, and how many
// fields the line needs to hold them.
struct Layout {
    std::size_t e, n, z, needed;
};
constexpr std::size_t kMostFields = 4;

Layout layoutOf(ColumnOrder order, bool suiteKind)
{
    switch (order) {
    case ColumnOrder::PENZD:
        return {1, 2, 3, 4};
    case ColumnOrder::PNEZD:
        return {2, 1, 3, 4};
    case ColumnOrder::ENZ:
        return {0, 1, 2, 3};
    case ColumnOrder::NEZ:
        return {1, 0, 2, 3};
    case ColumnOrder::Default:
        break;
    }
    return suiteKind ? Layout{1, 2, 3, 4} : Layout{0, 1, 2, 3};
}

const char* tooFewFields(ColumnOrder order, bool suiteKind)
{
    switch (order) {
    case ColumnOrder::PENZD:
        return "não tem número, E, N e cota de um ponto (P E N Z D).";
    case ColumnOrder::PNEZD:
        return "não tem número, N, E e cota de um ponto (P N E Z D).";
    case ColumnOrder::NEZ:
        return "não tem as três coordenadas de um ponto (N E Z).";
    case ColumnOrder::ENZ:
    case ColumnOrder::Default:
        break;
    }
    return suiteKind ? "não tem nome, E, N e cota de um ponto."
                     : "não tem as três coordenadas de um ponto (E N Z).";
}

// The first `wanted` fields of `text` into `fields`; returns how many there
// were. A named order's ";" or "," ends a field at each one, so that "1,,5"
// holds an empty second field instead of a 5 there.
std::size_t splitFields(std::string_view text, char separator, ColumnOrder order,
                        std::string_view* fields, std::size_t wanted)
{
    std::size_t count = 0;
    if (order != ColumnOrder::Default && !isBlank(separator)) {
        for (std::size_t start = 0; count < wanted;) {
            const std::size_t end = text.find(separator, start);
            fields[count++] =
                trimBlanks(text.substr(start, end == std::string_view::npos ? end : end - start));
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
        return count;
    }
    for (std::size_t i = 0; i < text.size() && count < wanted;) {
        while (i < text.size() && isFieldBreak(text[i], separator))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !isFieldBreak(text[i], separator))
            ++i;
        const std::string_view field = trimBlanks(text.substr(start, i - start));
        if (!field.empty())
            fields[count++] = field;
    }
    return count;
}

// Blanks, tabs and separators only: a spreadsheet's empty row.
bool isEmptyLine(std::string_view line)
{
    return line.find_first_not_of(" \t;,") == std::string_view::npos;
}

// A header names the columns: none of the fields where the coordinates
// belong is a number.
bool isHeader(std::string_view line, char separator, ColumnOrder order)
{
    const Layout layout = layoutOf(order, false);
    std::string_view fields[kMostFields];
    const std::size_t count = splitFields(line, separator, order, fields, layout.needed);
    for (const std::size_t k : {layout.e, layout.n, layout.z})
        if (k < count && parseNumber(fields[k]))
            return false;
    return true;
}

} // namespace

std::int32_t ImportSuitePointFiles(const std::filesystem::path& exchangeFile,
                                   const std::vector<std::filesystem::path>& sources,
                                   const RecordTypes& types, Progress& progress)
{
    // Line 1 and the scale as the loader will read them, checked before
    // anything is rewritten.
    const ExchangePoints header = ReadExchangeHeader(exchangeFile);
    std::string out = header.FirstLine;
    out += "\r\n";
    out += SciReal(*header.DrawingScale);
    out += "\r\n";

    std::int32_t taken = 0;
    std::uint32_t linesRead = 0;
    for (const std::filesystem::path& source : sources) {
        const std::string name = displayName(source);
        const std::string bytes = readWholeFile(source);
        long lineNo = 0;
        for (std::size_t at = 0, next = 0; at < bytes.size(); at = next) {
            const std::string_view line = lineAt(bytes, at, next);
            ++lineNo;
            if (++linesRead % kPollEvery == 0 && progress.poll())
                throw CancelledError("Importação dos pontos cancelada.");
            if (line.size() <= kTypeColumn || !isTaken(line[kTypeColumn], types))
                continue;
            appendRecord(out, line, name, lineNo);
            ++taken;
        }
    }
    // Nothing taken: the survey the CAD side left stays as it was.
    if (taken == 0)
        return 0;
    try {
        writeFileAtomically(exchangeFile, out);
    } catch (const IoError&) {
        // The CAD side may still hold the file for a moment.
        std::this_thread::sleep_for(kRetryAfter);
        writeFileAtomically(exchangeFile, out);
    }
    return taken;
}

std::optional<ColumnOrder> ParseColumnOrder(std::string_view word)
{
    for (const ColumnOrder order :
         {ColumnOrder::PENZD, ColumnOrder::PNEZD, ColumnOrder::ENZ, ColumnOrder::NEZ}) {
        const std::string_view name = ColumnOrderName(order);
        if (word.size() == name.size() &&
            std::equal(word.begin(), word.end(), name.begin(), [](char a, char b) {
                return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
            }))
            return order;
    }
    return std::nullopt;
}

std::string_view ColumnOrderName(ColumnOrder order)
{
    switch (order) {
    case ColumnOrder::PENZD:
        return "PENZD";
    case ColumnOrder::PNEZD:
        return "PNEZD";
    case ColumnOrder::ENZ:
        return "ENZ";
    case ColumnOrder::NEZ:
        return "NEZ";
    case ColumnOrder::Default:
        break;
    }
    return "";
}

ParsedPoint ParsePointLine(std::string_view text, char separator, std::string_view extension,
                           ColumnOrder order, const std::string& fileName, long line)
{
    const bool suiteKind = order == ColumnOrder::Default && extension == "XYZ";
    const Layout layout = layoutOf(order, suiteKind);
    std::string_view fields[kMostFields];
    const std::size_t count = splitFields(text, separator, order, fields, layout.needed);
    std::string_view value[] = {fields[layout.e], fields[layout.n], fields[layout.z]};
    if (count < layout.needed ||
        std::any_of(std::begin(value), std::end(value), [](auto v) { return v.empty(); }))
        throw IoError(fileName, line, cp1252::toUtf8(text), tooFewFields(order, suiteKind));
    if (suiteKind && std::string_view("CPIA").find(value[0][0]) != std::string_view::npos)
        value[0].remove_prefix(1);
    ParsedPoint point;
    long double* into[] = {&point.E, &point.N, &point.Z};
    for (int k = 0; k < 3; ++k) {
        const auto number = parseNumber(value[k]);
        if (!number)
            throw IoError::notANumber(fileName, line, cp1252::toUtf8(value[k]));
        *into[k] = WithinLargestCoordinate(*number, fileName, line, value[k]);
    }
    return point;
}

char LineSeparator(std::string_view line, ColumnOrder order)
{
    const std::size_t at =
        order == ColumnOrder::Default ? line.find_last_of(";,") : line.find_first_of(";,");
    if (at != std::string_view::npos)
        return line[at];
    const std::string_view trimmed = trimBlanks(line);
    const std::size_t blank = trimmed.find_last_of(" \t");
    return blank != std::string_view::npos ? trimmed[blank] : ' ';
}

std::string PointFileExtension(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    std::string extension = name.substr(name.size() - std::min<std::size_t>(3, name.size()));
    for (char& c : extension)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return extension;
}

void LoadPointFile(TDelaunay& store, const std::filesystem::path& file, std::string_view extension,
                   ColumnOrder order, bool skipZeroElevation, std::int64_t constraintSegments,
                   PointCloud& found, Progress& progress)
{
    const std::string name = displayName(file);
    progress.status("Abrindo Arquivo ...");
    progress.range(0, kProgressSteps);
    progress.position(0);

    const std::string bytes = readWholeFile(file);
    // The line count sizes the store once.
    const long lines = countLines(bytes);
    store.AllocateArrays(kSlotsPerSegment * constraintSegments + lines + kSpareSlots);
    store.Reset();
    found = PointCloud{};

    const long step = std::max(1L, std::lround(static_cast<double>(lines) / kProgressSteps));
    long sinceStep = 0;
    int shown = 0;
    long lineNo = 0;
    bool headerPossible = order != ColumnOrder::Default;
    // A spreadsheet's "CSV UTF-8" begins with a byte-order mark.
    const std::size_t begin = std::string_view(bytes).starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
    for (std::size_t at = begin, next = 0; at < bytes.size(); at = next) {
        const std::string_view line = lineAt(bytes, at, next);
        ++lineNo;
        if (++sinceStep > step) {
            sinceStep = 0;
            progress.position(std::min(++shown, kProgressSteps));
            if (progress.poll())
                throw CancelledError("Leitura dos pontos cancelada.");
        }
        if (order == ColumnOrder::Default ? !isPointLine(line) : isEmptyLine(line))
            continue;
        const char separator = LineSeparator(line, order);
        if (std::exchange(headerPossible, false) && isHeader(line, separator, order))
            continue;
        found.RecordSeparator = separator;
        const ParsedPoint p = ParsePointLine(line, separator, extension, order, name, lineNo);
        // The store keeps doubles: a value that is 0 there is 0 for the switch.
        if (skipZeroElevation && static_cast<double>(p.Z) == 0) {
            ++found.ZeroSkippedCount;
            continue;
        }
        if (found.PointCount == 0)
            store.SetOrigin(p.E, p.N);
        store.AddPoint(static_cast<double>(p.E - store.OriginX),
                       static_cast<double>(p.N - store.OriginY), static_cast<double>(p.Z));
        ++found.PointCount;
    }
    store.NextPoint = found.PointCount + 1;
    store.TriangleCount = 0;
}

} // namespace dtm
