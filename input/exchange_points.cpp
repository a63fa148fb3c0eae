#include "input/exchange_points.h"

#include "app/program.h"
#include "contour/constraint_lines.h"
#include "dxf/number_forms.h"
#include "input/cp1252.h"
#include "input/io_error.h"
#include "input/number_reader.h"
#include "input/text_file.h"

#include <cmath>
#include <limits>

namespace dtm {
namespace {

constexpr std::size_t kVersionWidth = 10;  // characters of line 1 holding the CAD version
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

void LoadExchangePoints(Program& program)
{
    TDelaunay& store = program.store;
    const auto path = program.folder.file(files::kPoints);
    const std::string name = displayName(path);

    // First pass: the line count sizes the store once, before any point.
    const std::string bytes = readWholeFile(path);
    if (bytes.empty())
        throw IoError::fileFailure(name, "o arquivo está vazio.");
    const long lines = countLines(bytes);
    const std::int64_t segments = CountConstraintSegments(program.folder);
    store.AllocateArrays(kSlotsPerSegment * segments + lines + kSpareSlots);
    store.Reset();
    program.PointCount = 0;

    // Second pass.
    NumberReader reader(bytes, name);
    program.CadVersion = CadVersionFromFirstLine(reader.readLine(), name);
    program.HandleSeed = 100;

    program.DrawingScale = reader.readNumber();
    program.form.Label16.Caption =
        program.StatusText("Escala 1/%s", General(program.DrawingScale));

    const bool skipZero = program.form.cbtc0.Checked;
    while (!reader.eof()) {
        const long double e = reader.readNumber();
        const long double n = reader.readNumber();
        const long double z = reader.readNumber();
        if (e == 0 && n == 0 && z == 0)
            continue;
        if (skipZero && z == 0) {
            ++program.ZeroSkippedCount;
            continue;
        }
        if (program.PointCount == 0)
            store.SetOrigin(e, n);
        store.AddPoint(static_cast<double>(e - store.OriginX), static_cast<double>(n - store.OriginY),
                       static_cast<double>(z));
        ++program.PointCount;
        if (z >= program.ElevationMax)
            program.ElevationMax = z;
        if (z <= program.ElevationMin)
            program.ElevationMin = z;
    }
    store.NextPoint = program.PointCount + 1;
}

} // namespace dtm
