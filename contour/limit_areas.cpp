#include "contour/limit_areas.h"

#include "base/cp1252.h"
#include "base/error.h"
#include "base/number_reader.h"
#include "base/progress.h"
#include "base/text_file.h"
#include "tin/delaunay.h"

#include <cmath>

namespace dtm {
namespace {

constexpr long double kOnEdge = 0.001L; // metres: a corner this near an edge lies on it
// The design looks for a cancel after every triangle; the window's input is
// handled every this many triangles instead, which a user cannot tell apart
// and which keeps a million triangles from a million trips through the host.
constexpr std::int32_t kPollEvery = 1024;

long double distance2D(long double ax, long double ay, long double bx, long double by)
{
    const long double d = std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
    return std::isfinite(d) ? d : 0;
}

long double pointLineDistance(const PolygonVertex& a, const PolygonVertex& b, long double px,
                              long double py)
{
    const long double length = distance2D(a.X, a.Y, b.X, b.Y);
    if (length == 0)
        return 1e38L;
    return -((b.X - a.X) * (py - a.Y) - (px - a.X) * (b.Y - a.Y)) / length;
}

// One vertex: an easting and a northing line, moved onto the nearest stored point.
PolygonVertex readVertex(NumberReader& reader, const TDelaunay& store)
{
    const long double x = reader.readNumberLine();
    if (!reader.seekToken())
        throw IoError(reader.fileName(), reader.line(), "",
                      "o arquivo termina entre a coordenada X e a Y de um vértice.");
    const long double y = reader.readNumberLine();
    PolygonVertex v{x - store.OriginX, y - store.OriginY};
    if (const std::int32_t j =
            NearestPoint(store, static_cast<double>(v.X), static_cast<double>(v.Y)))
        v = {store.Vertex[j].X, store.Vertex[j].Y};
    return v;
}

bool covered(const std::vector<PolygonVertex>& polygon, const TVertex& corner)
{
    if (InsidePolygon(polygon, corner.X, corner.Y))
        return true;
    for (std::size_t k = 0; k + 1 < polygon.size(); ++k) {
        const PolygonVertex &a = polygon[k], &b = polygon[k + 1];
        // Measured from the edge's first end only, as the CAD side has always
        // trimmed: a corner on the prolongation before that end counts too.
        if (std::fabs(pointLineDistance(a, b, corner.X, corner.Y)) < kOnEdge &&
            distance2D(a.X, a.Y, corner.X, corner.Y) + kOnEdge <= distance2D(a.X, a.Y, b.X, b.Y))
            return true;
    }
    return false;
}

} // namespace

bool InsidePolygon(const std::vector<PolygonVertex>& polygon, long double x, long double y)
{
    bool inside = false;
    for (std::size_t k = 0; k + 1 < polygon.size(); ++k) {
        const PolygonVertex &a = polygon[k], &b = polygon[k + 1];
        if (((a.Y > y && y >= b.Y) || (a.Y <= y && y < b.Y)) &&
            x > (y - a.Y) / (b.Y - a.Y) * (b.X - a.X) + a.X)
            inside = !inside;
    }
    return inside;
}

PolygonVertex Incenter(long double ax, long double ay, long double bx, long double by,
                       long double cx, long double cy)
{
    const double a = static_cast<double>(distance2D(bx, by, cx, cy));
    const double b = static_cast<double>(distance2D(cx, cy, ax, ay));
    const double c = static_cast<double>(distance2D(ax, ay, bx, by));
    const long double m = 1 / (static_cast<long double>(a) + b + c);
    return {(a * ax + b * bx + c * cx) * m, (a * ay + b * by + c * cy) * m};
}

std::vector<PolygonVertex> ReadLimitPolygon(const TDelaunay& store,
                                            const std::filesystem::path& file)
{
    std::vector<PolygonVertex> polygon;
    if (!std::filesystem::exists(file))
        return polygon;
    const std::string bytes = readWholeFile(file);
    NumberReader reader(bytes, displayName(file));
    reader.readNumberLine(); // the count: the vertices run to the end of the file
    while (reader.seekToken())
        polygon.push_back(readVertex(reader, store));
    if (polygon.size() < 3)
        polygon.clear();
    return polygon;
}

std::vector<std::vector<PolygonVertex>> ReadExclusionPolygons(const TDelaunay& store,
                                                              const std::filesystem::path& file)
{
    std::vector<std::vector<PolygonVertex>> polygons;
    if (!std::filesystem::exists(file))
        return polygons;
    const std::string bytes = readWholeFile(file);
    NumberReader reader(bytes, displayName(file));
    while (reader.seekToken()) {
        const long countLine = reader.line();
        const long double count = std::nearbyint(reader.readNumberLine());
        if (!(count >= 1))
            throw IoError(reader.fileName(), countLine, cp1252::toUtf8(reader.lastToken()),
                          "não é uma quantidade de vértices válida: a área de exclusão precisa "
                          "de pelo menos um vértice.");
        std::vector<PolygonVertex> polygon;
        for (long double k = 0; k < count; ++k) {
            if (!reader.seekToken())
                throw IoError(reader.fileName(), countLine, cp1252::toUtf8(reader.lastToken()),
                              "vértices anunciados, mas o arquivo termina antes deles.");
            polygon.push_back(readVertex(reader, store));
        }
        if (polygon.size() < 3)
            break; // the CAD side ends its list of areas this way
        polygons.push_back(std::move(polygon));
    }
    return polygons;
}

void ApplyContourLimit(TDelaunay& store, const std::filesystem::path& file, Progress& progress)
{
    if (!std::filesystem::exists(file))
        return;
    progress.status("Processando Limite das Curvas . . .");
    const std::vector<PolygonVertex> polygon = ReadLimitPolygon(store, file);
    if (polygon.empty())
        return;

    progress.range(0, store.TriangleCount + 1);
    progress.position(0);
    for (std::int32_t t = 1; t <= store.TriangleCount; ++t) {
        if (t % kPollEvery == 0) {
            progress.position(t);
            if (progress.poll())
                return;
        }
        TTriangle& tri = store.Triangle[t];
        if (tri.Removed == 1)
            continue;
        const TVertex &p1 = store.Vertex[tri.P1], &p2 = store.Vertex[tri.P2],
                      &p3 = store.Vertex[tri.P3];
        const PolygonVertex centre = Incenter(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y);
        if (!InsidePolygon(polygon, centre.X, centre.Y))
            tri.Removed = 1;
    }
}

void ApplyExclusionAreas(TDelaunay& store, const std::filesystem::path& file, Progress& progress)
{
    if (!std::filesystem::exists(file))
        return;
    progress.status("Processando Área de Exclusão . . .");
    const std::vector<std::vector<PolygonVertex>> polygons = ReadExclusionPolygons(store, file);
    for (const std::vector<PolygonVertex>& polygon : polygons) {
        progress.position(0);
        for (std::int32_t t = 1; t <= store.TriangleCount; ++t) {
            if (t % kPollEvery == 0) {
                progress.position(t);
                if (progress.poll())
                    return;
            }
            TTriangle& tri = store.Triangle[t];
            if (tri.Removed == 1)
                continue;
            if (covered(polygon, store.Vertex[tri.P1]) && covered(polygon, store.Vertex[tri.P2]) &&
                covered(polygon, store.Vertex[tri.P3]))
                tri.Removed = 1;
        }
    }
}

} // namespace dtm
