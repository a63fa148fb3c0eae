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

namespace dtm {
namespace {

constexpr std::int64_t kSlotsPerSegment = 5; // point slots reserved per constraint segment
constexpr std::int64_t kSpareSlots = 3;
constexpr std::uint32_t kPollEvery = 65536; // lines between two looks at a cancel
constexpr int kProgressSteps = 30;
constexpr std::size_t kShortestPointLine = 12; // characters; shorter lines are no points
constexpr auto kRetryAfter = std::chrono::milliseconds(1000);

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
        if (!(std::fabs(*value) <= kLargestCoordinate))
            throw IoError(name, lineNo, cp1252::toUtf8(std::string(trimBlanks(field))),
                          "passa do maior valor que uma coordenada ou cota pode ter (10^12 m).");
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

ParsedPoint ParsePointLine(std::string_view text, char separator, std::string_view extension,
                           const std::string& fileName, long line)
{
    const bool suiteKind = extension == "XYZ";
    const std::size_t needed = suiteKind ? 4 : 3;
    std::string_view fields[4];
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size() && count < needed;) {
        while (i < text.size() && isFieldBreak(text[i], separator))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !isFieldBreak(text[i], separator))
            ++i;
        const std::string_view field = trimBlanks(text.substr(start, i - start));
        if (!field.empty())
            fields[count++] = field;
    }
    if (count < needed)
        throw IoError(fileName, line, cp1252::toUtf8(text),
                      suiteKind ? "não tem nome, E, N e cota de um ponto."
                                : "não tem as três coordenadas de um ponto (E N Z).");
    std::string_view* value = fields;
    if (suiteKind) {
        ++value;
        if (!value[0].empty() &&
            std::string_view("CPIA").find(value[0][0]) != std::string_view::npos)
            value[0].remove_prefix(1);
    }
    ParsedPoint point;
    long double* into[] = {&point.E, &point.N, &point.Z};
    for (int k = 0; k < 3; ++k) {
        const auto number = parseNumber(value[k]);
        if (!number)
            throw IoError::notANumber(fileName, line, cp1252::toUtf8(value[k]));
        *into[k] = *number;
    }
    return point;
}

char LineSeparator(std::string_view line)
{
    const std::size_t last = line.find_last_of(";,");
    if (last != std::string_view::npos)
        return line[last];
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
                   std::int64_t constraintSegments, PointCloud& found, Progress& progress)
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
    found.PointCount = 0;

    const long step = std::max(1L, std::lround(static_cast<double>(lines) / kProgressSteps));
    long sinceStep = 0;
    int shown = 0;
    long lineNo = 0;
    for (std::size_t at = 0, next = 0; at < bytes.size(); at = next) {
        const std::string_view line = lineAt(bytes, at, next);
        ++lineNo;
        if (++sinceStep > step) {
            sinceStep = 0;
            progress.position(std::min(++shown, kProgressSteps));
            if (progress.poll())
                throw CancelledError("Leitura dos pontos cancelada.");
        }
        if (!isPointLine(line))
            continue;
        found.RecordSeparator = LineSeparator(line);
        const ParsedPoint p = ParsePointLine(line, found.RecordSeparator, extension, name, lineNo);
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
