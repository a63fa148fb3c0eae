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

void readHeader(NumberReader& reader, ExchangePoints& found)
{
    const std::string& name = reader.fileName();
    found.FirstLine = reader.readLine();
    found.CadVersion = CadVersionFromFirstLine(found.FirstLine, name);
    const long double scale = reader.readNumber();
    found.DrawingScale = CheckedDrawingScale(
        scale, name, reader.lastToken().empty() ? 2 : reader.lastTokenLine(), reader.lastToken());
}

} // namespace

ExchangePoints ReadExchangeHeader(const std::filesystem::path& file)
{
    const std::string name = displayName(file);
    const std::string bytes = readFileStart(file, kHeaderBytes);
    if (bytes.empty())
        throw IoError::fileFailure(name, "o arquivo está vazio.");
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

    for (std::uint32_t triple = 1; !reader.eof(); ++triple) {
        if (triple % kPollEvery == 0 && progress.poll())
            throw CancelledError("Leitura dos pontos cancelada.");
        const long double e = reader.readNumber();
        const long double n = reader.readNumber();
        const long double z = reader.readNumber();
        if (e == 0 && n == 0 && z == 0)
            continue;
        if (skipZeroElevation && z == 0) {
            ++found.ZeroSkippedCount;
            continue;
        }
        if (found.PointCount == 0)
            store.SetOrigin(e, n);
        store.AddPoint(static_cast<double>(e - store.OriginX),
                       static_cast<double>(n - store.OriginY), static_cast<double>(z));
        ++found.PointCount;
        if (z >= found.ElevationMax)
            found.ElevationMax = z;
        if (z <= found.ElevationMin)
            found.ElevationMin = z;
    }
    store.NextPoint = found.PointCount + 1;
}

} // namespace dtm
