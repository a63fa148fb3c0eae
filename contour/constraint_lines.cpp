#include "contour/constraint_lines.h"

#include "base/error.h"
#include "base/text_file.h"

#include <filesystem>

namespace dtm {

PlainPolylineReader::PlainPolylineReader(std::string_view bytes, std::string fileName)
    : reader_(bytes, std::move(fileName))
{
    // A first line that is empty marks a file without polylines.
    NumberReader probe(bytes, "");
    empty_ = probe.eof() || probe.readLine().empty();
}

bool PlainPolylineReader::next(long& count, std::vector<PolylinePoint>& points)
{
    points.clear();
    if (empty_ || reader_.eof())
        return false;
    count = reader_.readIntegerLine();
    if (reader_.eof() && count == 0)
        return false; // blank lines after the last record
    const long countLine = reader_.line() - 1;
    const auto value = [&] {
        if (!reader_.seekToken())
            throw IoError(reader_.fileName(), countLine, std::to_string(count),
                          "pontos anunciados, mas o arquivo termina antes deles.");
        return reader_.readNumberLine();
    };
    const long expected = count < 1 ? 1 : count;
    for (long k = 0; k < expected; ++k) {
        PolylinePoint p;
        p.X = value();
        p.Y = value();
        points.push_back(p);
    }
    return true;
}

std::int64_t CountConstraintSegments(const std::vector<std::filesystem::path>& files)
{
    std::int64_t count = 0;
    std::vector<PolylinePoint> points;
    for (const std::filesystem::path& path : files) {
        if (!std::filesystem::exists(path))
            continue;
        const std::string bytes = readWholeFile(path);
        PlainPolylineReader reader(bytes, displayName(path));
        long n = 0;
        while (reader.next(n, points))
            if (n >= 2)
                count += n - 1;
    }
    return count;
}

} // namespace dtm
