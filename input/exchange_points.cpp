#include "input/exchange_points.h"

#include "base/cp1252.h"
#include "base/error.h"
#include "base/number_reader.h"
#include "base/progress.h"
#include "base/text_file.h"
#include "tin/delaunay.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dtm {
namespace {

constexpr std::size_t kVersionWidth = 10;    // characters of line 1 holding the CAD version
constexpr std::int64_t kSlotsPerSegment = 5; // point slots reserved per constraint segment
constexpr std::int64_t kSpareSlots = 3;
constexpr long kNumbersPerPoint = 3;
constexpr std::uint32_t kPollEvery = 65536; // triples between two looks at a cancel
// Drawing scale denominators a drawing can have: 1:1 to 1:10 000 000.
constexpr long double kLargestScale = 1e7L;

constexpr std::size_t kHeaderBytes = 65536; // more than line 1 and the scale ever take

} // namespace

std::int32_t CadVersionFromFirstLine(std::string_view line, const std::string& fileName)
{
    const std::string_view first = line.substr(0, kVersionWidth);
    const long double version = NumberReader(first, fileName).numberFromText(first, 1);
    if (!(std::fabs(version) <= std::numeric_limits<std::int32_t>::max()))
        throw IoError(fileName, 1, cp1252::toUtf8(first), "não é uma versão do CAD válida.");
    return static_cast<std::int32_t>(std::nearbyint(version));
}

long double CheckedDrawingScale(long double scale, const std::string& fileName, long line,
                                std::string_view token)
{
    if (!(scale > 0 && scale <= kLargestScale))
        throw IoError(fileName, line, cp1252::toUtf8(token),
                      "não é uma escala de desenho válida: o denominador da escala precisa ser "
                      "maior que 0 e no máximo 10000000.");
    return scale;
}

namespace {

constexpr long kScaleLine = 2;

// A crash while the file was written leaves NUL bytes where its end should
// be; read as blanks they would silently drop the points they replaced.
void refuseNulBytes(std::string_view bytes, const std::string& name)
{
    const std::size_t nul = bytes.find('\0');
    if (nul == std::string_view::npos)
        return;
    const std::size_t start = bytes.rfind('\n', nul) + 1; // npos + 1 is 0
    const std::size_t end = std::min(bytes.find('\n', nul), bytes.size());
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    throw IoError(name, countLines(bytes.substr(0, nul + 1)), cp1252::toUtf8(line),
                  "tem bytes nulos, como deixa uma gravação interrompida: o arquivo está "
                  "incompleto.");
}

// Line 1 and the scale, which stands alone on line 2: a scale missing there
// would take the first easting in its place and shift every point after it.
void readHeader(NumberReader& reader, ExchangePoints& found)
{
    const std::string& name = reader.fileName();
    found.FirstLine = reader.readLine();
    found.CadVersion = CadVersionFromFirstLine(found.FirstLine, name);
    const std::string_view line = reader.eof() ? std::string_view() : reader.readLine();
    NumberReader fields(line, {}); // its tokens; errors name the file through `reader`
    const std::string_view token = fields.nextToken();
    const long double scale = token.empty() ? 0.0L : reader.numberFromText(token, kScaleLine);
    found.DrawingScale = CheckedDrawingScale(scale, name, kScaleLine, token);
    if (!fields.nextToken().empty())
        throw IoError(name, kScaleLine, cp1252::toUtf8(line),
                      "tem mais que a escala do desenho, que fica sozinha na linha 2.");
}

} // namespace

ExchangePoints ReadExchangeHeader(const std::filesystem::path& file)
{
    const std::string name = displayName(file);
    const std::string bytes = readFileStart(file, kHeaderBytes);
    if (bytes.empty())
        throw IoError::fileFailure(name, "o arquivo está vazio.");
    refuseNulBytes(bytes, name);
    ExchangePoints found;
    NumberReader reader(bytes, name);
    readHeader(reader, found);
    return found;
}

void LoadExchangePoints(TDelaunay& store, const std::filesystem::path& file,
                        std::int64_t constraintSegments, bool skipZeroElevation,
                        ExchangePoints& found, Progress& progress)
{
    const std::string name = displayName(file);

    // First pass: the line count sizes the store once, before any point.
    const std::string bytes = readWholeFile(file);
    if (bytes.empty())
        throw IoError::fileFailure(name, "o arquivo está vazio.");
    refuseNulBytes(bytes, name);
    // One point a line, as the CAD side writes them; but the numbers may stand
    // several to a line, so the store has room for every triple there is.
    const long lines = countLines(bytes);
    const long triples = countTokens(bytes) / kNumbersPerPoint + 1;
    store.AllocateArrays(kSlotsPerSegment * constraintSegments + std::max(lines, triples) +
                         kSpareSlots);
    store.Reset();
    found.PointCount = 0;

    // Second pass.
    NumberReader reader(bytes, name);
    readHeader(reader, found);

    // Each line holds whole points: a line with a number too many or too few
    // (a file cut short, "8 0" typed for "80") would shift every point after it.
    for (std::uint32_t read = 1; !reader.eof(); ++read) {
        if (read % kPollEvery == 0 && progress.poll())
            throw CancelledError("Leitura dos pontos cancelada.");
        const long lineNo = reader.line();
        const std::string_view line = reader.readLine();
        NumberReader fields(line, {}); // its tokens; errors name the file through `reader`
        if (const long count = countTokens(line); count % kNumbersPerPoint != 0)
            throw IoError(name, lineNo, cp1252::toUtf8(line),
                          Message("tem %s números, que não formam pontos de três (E N Z).",
                                  {Message::data(std::to_string(count))}));
        for (std::string_view first = fields.nextToken(); !first.empty();
             first = fields.nextToken()) {
            const std::string_view tokens[kNumbersPerPoint] = {first, fields.nextToken(),
                                                               fields.nextToken()};
            long double v[kNumbersPerPoint];
            for (long k = 0; k < kNumbersPerPoint; ++k)
                v[k] = reader.coordinateFromText(tokens[k], lineNo);
            const long double e = v[0], n = v[1], z = v[2];
            // The store keeps doubles: a value that is 0 there is 0 for the rules.
            const double storedZ = static_cast<double>(z);
            if (e == 0 && n == 0 && storedZ == 0)
                continue;
            if (skipZeroElevation && storedZ == 0) {
                ++found.ZeroSkippedCount;
                continue;
            }
            if (found.PointCount == 0)
                store.SetOrigin(e, n);
            store.AddPoint(static_cast<double>(e - store.OriginX),
                           static_cast<double>(n - store.OriginY), storedZ);
            ++found.PointCount;
            if (z >= found.ElevationMax)
                found.ElevationMax = z;
            if (z <= found.ElevationMin)
                found.ElevationMin = z;
        }
    }
    store.NextPoint = found.PointCount + 1;
}

} // namespace dtm
