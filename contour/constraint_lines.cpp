#include "contour/constraint_lines.h"

#include "base/cp1252.h"
#include "base/error.h"
#include "base/text_file.h"
#include "contour/simplify.h"
#include "tin/delaunay.h"

#include <filesystem>

namespace dtm {
namespace {

constexpr std::size_t kElevationWidth = 15; // characters after ";" holding z

} // namespace

PolylineReader::PolylineReader(std::string_view bytes, std::string fileName, PolylineHeader header)
    : reader_(bytes, std::move(fileName)), header_(header)
{
    // A first line that is empty marks a file without polylines.
    NumberReader probe(bytes, "");
    empty_ = probe.eof() || probe.readLine().empty();
}

void PolylineReader::readHeader(long& count)
{
    reader_.seekToken();
    const long line = reader_.line();
    const std::string_view text = reader_.readLine();
    const std::size_t semicolon = text.find(';');
    const bool withElevation = header_ == PolylineHeader::CountAndElevation ||
                               (header_ == PolylineHeader::Either && semicolon != text.npos);
    elevation_ = 0;
    if (!withElevation) {
        // The first token is the count; the rest of the line is ignored.
        const std::string_view token =
            trimBlanks(text).substr(0, trimBlanks(text).find_first_of(" \t"));
        count = reader_.integerFromText(token, line);
    } else {
        if (semicolon == text.npos)
            throw IoError(reader_.fileName(), line, cp1252::toUtf8(text),
                          "não é um cabeçalho de curva \"pontos;cota\".");
        count = reader_.integerFromText(trimBlanks(text.substr(0, semicolon)), line);
        elevation_ =
            reader_.numberFromText(trimBlanks(text.substr(semicolon + 1, kElevationWidth)), line);
    }
    if (count < 1)
        throw IoError(reader_.fileName(), line, cp1252::toUtf8(trimBlanks(text)),
                      "não é uma quantidade de pontos válida: a polilinha precisa de pelo menos "
                      "um ponto.");
}

bool PolylineReader::next(long& count, std::vector<PolylinePoint>& points)
{
    points.clear();
    if (empty_ || !reader_.seekToken())
        return false; // blank lines after the last record
    const long headerLine = reader_.line();
    readHeader(count);
    const auto value = [&] {
        if (!reader_.seekToken())
            throw IoError(reader_.fileName(), headerLine, std::to_string(count),
                          "pontos anunciados, mas o arquivo termina antes deles.");
        return reader_.readNumberLine();
    };
    for (long k = 0; k < count; ++k) {
        PolylinePoint p;
        p.X = value();
        p.Y = value();
        points.push_back(p);
    }
    return true;
}

namespace {

// Every polyline of the existing files among `files`, in file order.
template <class Visit>
void forEachPolyline(const std::vector<std::filesystem::path>& files, PolylineHeader header,
                     Visit&& visit)
{
    std::vector<PolylinePoint> points;
    for (const std::filesystem::path& path : files) {
        if (!std::filesystem::exists(path))
            continue;
        const std::string bytes = readWholeFile(path);
        PolylineReader reader(bytes, displayName(path), header);
        long n = 0;
        while (reader.next(n, points))
            visit(points);
    }
}

} // namespace

std::int64_t CountConstraintSegments(const std::vector<std::filesystem::path>& files)
{
    std::int64_t count = 0;
    forEachPolyline(files, PolylineHeader::Either, [&](const std::vector<PolylinePoint>& points) {
        count += static_cast<std::int64_t>(points.size()) - 1;
    });
    return count;
}

void ReadConstraintLines(TDelaunay& store, const std::vector<std::filesystem::path>& files)
{
    forEachPolyline(files, PolylineHeader::Count, [&](const std::vector<PolylinePoint>& points) {
        for (std::size_t k = 1; k < points.size(); ++k)
            store.AddLine(static_cast<double>(points[k - 1].X - store.OriginX),
                          static_cast<double>(points[k - 1].Y - store.OriginY),
                          static_cast<double>(points[k].X - store.OriginX),
                          static_cast<double>(points[k].Y - store.OriginY));
    });
}

std::int32_t ReadConstraintCurves(TDelaunay& store, const std::filesystem::path& file,
                                  double tolerance)
{
    store.NextPoint = 1;
    store.NextLine = 1;
    if (!std::filesystem::exists(file))
        return 0;
    const std::string bytes = readWholeFile(file);
    PolylineReader reader(bytes, displayName(file), PolylineHeader::CountAndElevation);
    long n = 0;
    std::vector<PolylinePoint> points;
    std::vector<Vec3> curve, kept;
    while (reader.next(n, points)) {
        const long double z = reader.elevation();
        curve.clear();
        for (const PolylinePoint& p : points)
            curve.push_back({static_cast<double>(p.X - store.OriginX),
                             static_cast<double>(p.Y - store.OriginY), static_cast<double>(z)});
        if (z != 0 && curve.size() > 2) {
            kept.resize(curve.size());
            kept.resize(static_cast<std::size_t>(SimplifyPolyline(
                curve, static_cast<std::int32_t>(curve.size()) - 1, kept, tolerance)));
        } else {
            kept = curve;
        }
        if (z != 0)
            store.AddPoint(kept[0].X, kept[0].Y, static_cast<double>(z));
        for (std::size_t k = 1; k < kept.size(); ++k) {
            store.AddLine(kept[k - 1].X, kept[k - 1].Y, kept[k].X, kept[k].Y);
            if (z != 0)
                store.AddPoint(kept[k].X, kept[k].Y, static_cast<double>(z));
        }
    }
    return store.NextPoint - 1;
}

} // namespace dtm
