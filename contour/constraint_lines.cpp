#include "contour/constraint_lines.h"

#include "base/cp1252.h"
#include "base/error.h"
#include "base/text_file.h"
#include "contour/simplify.h"
#include "tin/delaunay.h"
#include "tin/predicates.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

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

namespace {

// NearestPoint's answers (the first of equally near points) from the points
// in order of X, which the store's points are not in yet.
class NearestPoints {
public:
    explicit NearestPoints(const TDelaunay& store) : store_(store)
    {
        for (std::int32_t i = 1; i < store.NextPoint; ++i)
            byX_.push_back(i);
        std::sort(byX_.begin(), byX_.end(), [&](std::int32_t a, std::int32_t b) {
            return store.Vertex[a].X < store.Vertex[b].X ||
                   (store.Vertex[a].X == store.Vertex[b].X && a < b);
        });
    }

    // Points added after the index was made are looked at one by one.
    std::int32_t operator()(double x, double y) const
    {
        const auto& V = store_.Vertex;
        std::int32_t best = 0;
        double bestD = 0;
        const auto consider = [&](std::int32_t i) {
            const double d = (V[i].X - x) * (V[i].X - x) + (V[i].Y - y) * (V[i].Y - y);
            if (best == 0 || d < bestD || (d == bestD && i < best)) {
                best = i;
                bestD = d;
            }
        };
        const auto start = std::lower_bound(byX_.begin(), byX_.end(), x,
                                            [&](std::int32_t i, double v) { return V[i].X < v; });
        for (auto it = start; it != byX_.end(); ++it) {
            if (best != 0 && (V[*it].X - x) * (V[*it].X - x) > bestD)
                break;
            consider(*it);
        }
        for (auto it = start; it != byX_.begin();) {
            --it;
            if (best != 0 && (V[*it].X - x) * (V[*it].X - x) > bestD)
                break;
            consider(*it);
        }
        for (std::int32_t i = static_cast<std::int32_t>(byX_.size()) + 1; i < store_.NextPoint; ++i)
            consider(i);
        return best;
    }

private:
    const TDelaunay& store_;
    std::vector<std::int32_t> byX_;
};

} // namespace

std::int32_t SplitCrossingLines(TDelaunay& store, std::int32_t breakLines)
{
    constexpr double kSamePoint = 0.001; // metres: a crossing this near a point is that point
    const NearestPoints nearest(store);
    struct Segment {
        std::int32_t line, from, to; // Linhas entry and the points its ends go to
        double minX, maxX;
    };
    std::vector<Segment> segments;
    for (std::int32_t s = 1; s < store.NextLine; ++s) {
        const TLinha& l = store.Linhas[s];
        const std::int32_t a = nearest(l.X1, l.Y1), b = nearest(l.X2, l.Y2);
        if (a == 0 || b == 0 || a == b)
            continue;
        segments.push_back({s, a, b, std::min(store.Vertex[a].X, store.Vertex[b].X),
                            std::max(store.Vertex[a].X, store.Vertex[b].X)});
    }
    std::sort(segments.begin(), segments.end(),
              [](const Segment& l, const Segment& r) { return l.minX < r.minX; });

    struct Cut {
        std::int32_t line;
        long double along; // 0 at the segment's first end, 1 at its second
        std::int32_t point;
    };
    std::vector<Cut> cuts;
    std::int32_t added = 0;
    const auto& V = store.Vertex;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& p = segments[i];
        for (std::size_t j = i + 1; j < segments.size() && segments[j].minX <= p.maxX; ++j) {
            const Segment& q = segments[j];
            if (p.from == q.from || p.from == q.to || p.to == q.from || p.to == q.to)
                continue;
            const TVertex &a = V[p.from], &b = V[p.to], &c = V[q.from], &d = V[q.to];
            const double sc = orient2d(a.X, a.Y, b.X, b.Y, c.X, c.Y);
            const double sd = orient2d(a.X, a.Y, b.X, b.Y, d.X, d.Y);
            const double sa = orient2d(c.X, c.Y, d.X, d.Y, a.X, a.Y);
            const double sb = orient2d(c.X, c.Y, d.X, d.Y, b.X, b.Y);
            if (!((sc > 0 && sd < 0) || (sc < 0 && sd > 0)) ||
                !((sa > 0 && sb < 0) || (sa < 0 && sb > 0)))
                continue;
            // Where p meets q, and the elevation there along the break line.
            const long double tp =
                static_cast<long double>(sa) / (static_cast<long double>(sa) - sb);
            const long double tq =
                static_cast<long double>(sc) / (static_cast<long double>(sc) - sd);
            const long double x = a.X + tp * (static_cast<long double>(b.X) - a.X);
            const long double y = a.Y + tp * (static_cast<long double>(b.Y) - a.Y);
            const bool alongQ = q.line <= breakLines && !(p.line <= breakLines && p.line < q.line);
            const long double z = alongQ ? c.Z + tq * (static_cast<long double>(d.Z) - c.Z)
                                         : a.Z + tp * (static_cast<long double>(b.Z) - a.Z);
            std::int32_t point = nearest(static_cast<double>(x), static_cast<double>(y));
            if (point == 0 || std::hypot(V[point].X - x, V[point].Y - y) > kSamePoint) {
                if (store.NextPoint + 1 > store.PointCapacity)
                    continue; // no room: this crossing stays as it was
                store.AddPoint(static_cast<double>(x), static_cast<double>(y),
                               static_cast<double>(z));
                point = store.NextPoint - 1;
                ++added;
            }
            cuts.push_back({p.line, tp, point});
            cuts.push_back({q.line, tq, point});
        }
    }

    // Each cut segment becomes its pieces, the first in its own entry.
    std::sort(cuts.begin(), cuts.end(), [](const Cut& l, const Cut& r) {
        return l.line != r.line ? l.line < r.line : l.along < r.along;
    });
    for (std::size_t k = 0; k < cuts.size();) {
        const std::int32_t line = cuts[k].line;
        const TLinha whole = store.Linhas[line];
        double x = whole.X1, y = whole.Y1;
        bool first = true;
        for (; k < cuts.size() && cuts[k].line == line; ++k) {
            const TVertex& at = store.Vertex[cuts[k].point];
            if (first) {
                TLinha& piece = store.Linhas[line];
                piece.X2 = at.X;
                piece.Y2 = at.Y;
                first = false;
            } else {
                store.AddLine(x, y, at.X, at.Y);
            }
            x = at.X;
            y = at.Y;
        }
        store.AddLine(x, y, whole.X2, whole.Y2);
    }
    return added;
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
