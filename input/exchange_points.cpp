#include "input/exchange_points.h"

#include "base/cp1252.h"
#include "base/error.h"
#include "base/number_reader.h"
#include "base/text_file.h"
#include "tin/delaunay.h"

#include <cmath>
#include <limits>

namespace dtm {
namespace {

constexpr std::size_t kVersionWidth = 10;    // characters of line 1 holding the CAD version
constexpr std::int64_t kSlotsPerSegment = 5; // point slots reserved per constraint segment
constexpr std::int64_t kSpareSlots = 3;

} // namespace

std::int32_t CadVersionFromFirstLine(std::string_view line, const std::string& fileName)
{
    const std::string_view first = line.substr(0, kVersionWidth);
    const long double version = NumberReader(first, fileName).numberFromText(first, 1);
    if (!(std::fabs(version) <= std::numeric_limits<std::int32_t>::max()))
        throw IoError(fileName, 1, cp1252::toUtf8(first), "não é uma versão do CAD válida.");
    return static_cast<std::int32_t>(std::nearbyint(version));
}

void LoadExchangePoints(TDelaunay& store, const std::filesystem::path& file,
                        std::int64_t constraintSegments, bool skipZeroElevation,
                        ExchangePoints& found)
{
    const std::string name = displayName(file);

    // First pass: the line count sizes the store once, before any point.
    const std::string bytes = readWholeFile(file);
    if (bytes.empty())
        throw IoError::fileFailure(name, "o arquivo está vazio.");
    const long lines = countLines(bytes);
    store.AllocateArrays(kSlotsPerSegment * constraintSegments + lines + kSpareSlots);
    store.Reset();
    found.PointCount = 0;

    // Second pass.
    NumberReader reader(bytes, name);
    found.CadVersion = CadVersionFromFirstLine(reader.readLine(), name);
    found.DrawingScale = reader.readNumber();

    while (!reader.eof()) {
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
