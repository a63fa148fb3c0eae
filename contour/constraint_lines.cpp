/*
 * Turns polyline text files into constraint segments of a TDelaunay store and makes them fit for
 * triangulation. The counting and loading functions share one record reader, so a malformed record
 * throws from any of them. Segments go into Linhas, whose used entries, like those of Vertex, run
 * from 1 to one below NextLine or NextPoint. PrepareConstraintLines needs points and lines loaded
 * and belongs before Triangulate: it moves ends onto points, cuts at points and crossings, and
 * rewrites Linhas. Curves with elevations take a separate path that first discards the store's
 * points and lines.
 */
#include "contour/constraint_lines.h"

#include "base/cp1252.h"
#include "base/error.h"
#include "base/progress.h"
#include "base/text_file.h"
#include "contour/simplify.h"
#include "tin/delaunay.h"
#include "tin/predicates.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace dtm {
namespace {

constexpr std::size_t kElevationWidth = 15; // characters after ";" holding z
// Metres: a point this near a constraint segment lies on it. Far below what a
// surveyor measures, far above a double's rounding of survey coordinates.
constexpr long double kOnSegment = 1e-4L;
constexpr long double kOnSegmentShare = 1e-3L; // of a segment's length, for short ones
constexpr double kSamePoint = 0.001;           // metres: a crossing this near a point is that point
// Each round can only make new splits within kOnSegment of the last ones.
constexpr int kSplitRounds = 16;

} // namespace

PolylineReader::PolylineReader(std::string_view bytes, std::string fileName, PolylineHeader header)
    : reader_(bytes, std::move(fileName)), header_(header)
{
    // A first line that is empty marks a file without polylines.
    NumberReader probe(bytes, "");
    // A second reader looks at the first line, so the position of reader_ stays at the start.
    empty_ = probe.eof() || probe.readLine().empty();
}

// Leaves the point count in `count` and the elevation in elevation_. With Either, the semicolon
// decides: "12;350.5" gives 12 points at 350.5, while "12 abc" gives 12 points at elevation 0.
void PolylineReader::readHeader(long& count)
{
    // The line number is taken only after this skip, so that errors name the header's own line and
    // not a blank one before it.
    reader_.seekToken();
    const long line = reader_.line();
    const std::string_view text = reader_.readLine();
    const std::size_t semicolon = text.find(';');
    const bool withElevation = header_ == PolylineHeader::CountAndElevation ||
                               (header_ == PolylineHeader::Either && semicolon != text.npos);
    // Cleared for each record, or a header without elevation would keep the previous curve's
    // value.
    elevation_ = 0;
    if (!withElevation) {
        // The first token is the count; the rest of the line is ignored.
        const std::string_view token =
            trimBlanks(text).substr(0, trimBlanks(text).find_first_of(" \t"));
        count = reader_.integerFromText(token, line);
    } else {
        // Only CountAndElevation can fail here: with Either, a missing semicolon has already led
        // to the other branch.
        if (semicolon == text.npos)
            throw IoError(reader_.fileName(), line, cp1252::toUtf8(text),
                          "não é um cabeçalho de curva \"pontos;cota\".");
        count = reader_.integerFromText(trimBlanks(text.substr(0, semicolon)), line);
        // The width is cut before trimming, so blanks right after the semicolon use up part of it.
        elevation_ = reader_.coordinateFromText(
            trimBlanks(text.substr(semicolon + 1, kElevationWidth)), line);
    }
    // One point is accepted although it makes no segment. Every record that gets through therefore
    // has a first vertex, which ReadConstraintCurves relies on.
    if (count < 1)
        throw IoError(reader_.fileName(), line, cp1252::toUtf8(trimBlanks(text)),
                      "não é uma quantidade de pontos válida: a polilinha precisa de pelo menos "
                      "um ponto.");
}

// Replaces the contents of `points` with the next record and returns false when there is none. A
// file that ends inside a record throws, so a true result means exactly `count` points were read.
bool PolylineReader::next(long& count, std::vector<PolylinePoint>& points)
{
    points.clear();
    if (empty_ || !reader_.seekToken())
        return false; // blank lines after the last record
    const long headerLine = reader_.line();
    readHeader(count);
    // The error carries the header's line and the announced count, because the place where the
    // file ends would not show which record is short.
    const auto value = [&] {
        if (!reader_.seekToken())
            throw IoError(reader_.fileName(), headerLine, std::to_string(count),
                          "pontos anunciados, mas o arquivo termina antes deles.");
        return reader_.readCoordinateLine();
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
    // One vector serves all records, so a visitor that wants to keep the points must copy them.
    std::vector<PolylinePoint> points;
    for (const std::filesystem::path& path : files) {
        if (!std::filesystem::exists(path))
            continue;
        // The reader is given a view of this text, so the string is declared before it and
        // outlives it.
        const std::string bytes = readWholeFile(path);
        PolylineReader reader(bytes, displayName(path), header);
        long n = 0;
        while (reader.next(n, points))
            visit(points);
    }
}

} // namespace

// A polyline of n points counts n - 1 segments, so records of 4 and 1 points give 3. Zero-length
// segments are included, as ReadConstraintLines adds them as well.
std::int64_t CountConstraintSegments(const std::vector<std::filesystem::path>& files)
{
    std::int64_t count = 0;
    forEachPolyline(files, PolylineHeader::Either, [&](const std::vector<PolylinePoint>& points) {
        count += static_cast<std::int64_t>(points.size()) - 1;
    });
    return count;
}

std::int64_t CountPolylines(const std::vector<std::filesystem::path>& files)
{
    std::int64_t count = 0;
    forEachPolyline(files, PolylineHeader::Either,
                    [&](const std::vector<PolylinePoint>&) { ++count; });
    return count;
}

// The origin is subtracted before narrowing to double, which leaves more digits for the small
// remainder than for a full survey coordinate.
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

// Vertices must already be relative to the store's origin, unlike those read from files. The ring
// is not closed here: a four-sided polygon needs five vertices, the last repeating the first.
void AddConstraintPolygon(TDelaunay& store, const std::vector<PolylinePoint>& vertices,
                          std::int32_t owner)
{
    for (std::size_t k = 1; k < vertices.size(); ++k) {
        store.AddLine(static_cast<double>(vertices[k - 1].X),
                      static_cast<double>(vertices[k - 1].Y), static_cast<double>(vertices[k].X),
                      static_cast<double>(vertices[k].Y));
        // AddLine has just advanced NextLine, so the new side is the entry below it.
        store.Linhas[store.NextLine - 1].Owner = owner;
    }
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
        // Equal X falls back to the index, which makes the order the same on every run.
        std::sort(byX_.begin(), byX_.end(), [&](std::int32_t a, std::int32_t b) {
            return store.Vertex[a].X < store.Vertex[b].X ||
                   (store.Vertex[a].X == store.Vertex[b].X && a < b);
        });
    }

    // Points added after the index was made are looked at one by one.
    std::int32_t operator()(double x, double y) const
    {
        // Scans outward from x, first right, then left, and ends each side once the X distance
        // alone exceeds the best. With a point found 3 m away, one 3.5 m off in X stops the scan,
        // as 12.25 > 9. The comparison is strict so that equally near points are still seen and
        // the lowest index wins. Returns 0 if the store has no points.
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
        // byX_ holds the indices 1 to its size, so the first point it lacks is size + 1.
        for (std::int32_t i = static_cast<std::int32_t>(byX_.size()) + 1; i < store_.NextPoint; ++i)
            consider(i);
        return best;
    }

private:
    const TDelaunay& store_;
    std::vector<std::int32_t> byX_;
};

// The points by position, in square cells of about one point each, so that
// the points near a segment or a crossing are found without a scan of all.
class PointGrid {
public:
    // Lays the points out by counting sort: first_[c] to first_[c + 1] bounds the part of points_
    // that belongs to cell c. Points added to the store afterwards are not in the grid.
    explicit PointGrid(const TDelaunay& store) : V_(store.Vertex)
    {
        const std::int32_t n = store.NextPoint - 1;
        if (n < 1)
            return;
        double minX = V_[1].X, maxX = minX, minY = V_[1].Y, maxY = minY;
        for (std::int32_t p = 2; p <= n; ++p) {
            minX = std::min(minX, V_[p].X);
            maxX = std::max(maxX, V_[p].X);
            minY = std::min(minY, V_[p].Y);
            maxY = std::max(maxY, V_[p].Y);
        }
        x0_ = minX;
        y0_ = minY;
        // The floor keeps the cell size above zero when all points share one X or one Y.
        const double w = std::max(maxX - minX, 1e-9), h = std::max(maxY - minY, 1e-9);
        // 10,000 points on 1000 by 1000 m get 10 m cells. The second term limits a very thin set
        // to about 4097 columns or rows, where cells sized by area alone would be far too many.
        size_ = std::max(std::sqrt(w * h / n), std::max(w, h) / 4096);
        cols_ = static_cast<std::int32_t>(w / size_) + 1;
        rows_ = static_cast<std::int32_t>(h / size_) + 1;
        // The extra entry closes the last cell. Counts go in one place to the right, so that
        // summing turns them into starts: cells of 2, 0 and 3 points give 0, 2, 2, 5.
        first_.assign(static_cast<std::size_t>(cols_) * rows_ + 1, 0);
        for (std::int32_t p = 1; p <= n; ++p)
            ++first_[cellOf(p) + 1];
        for (std::size_t c = 1; c < first_.size(); ++c)
            first_[c] += first_[c - 1];
        points_.resize(static_cast<std::size_t>(n));
        // A copy of the starts serves as write positions, since first_ itself must stay intact for
        // the lookups.
        std::vector<std::int32_t> next(first_.begin(), first_.end() - 1);
        for (std::int32_t p = 1; p <= n; ++p)
            points_[static_cast<std::size_t>(next[cellOf(p)]++)] = p;
    }

    // Every point of the cells within `margin` of the segment a-b.
    template <class Visit>
    void nearSegment(double ax, double ay, double bx, double by, double margin, Visit&& visit) const
    {
        if (points_.empty())
            return;
        // Works row by row and visits only the columns the segment passes in that row, so a long
        // diagonal does not cost its whole bounding box. Whole cells are visited, so the visitor
        // has to measure the distance itself.
        const double lowY = std::min(ay, by) - margin, highY = std::max(ay, by) + margin;
        const std::int32_t r0 = row(lowY), r1 = row(highY);
        for (std::int32_t r = r0; r <= r1; ++r) {
            // The segment's X range within this row's band, widened by the margin.
            const double y1 = std::max(lowY, y0_ + r * size_ - margin);
            const double y2 = std::min(highY, y0_ + (r + 1) * size_ + margin);
            double xa = std::min(ax, bx), xb = std::max(ax, bx);
            // A horizontal segment keeps its full X range, which also avoids dividing by zero.
            if (ay != by) {
                const double t1 = std::clamp((y1 - ay) / (by - ay), 0.0, 1.0);
                const double t2 = std::clamp((y2 - ay) / (by - ay), 0.0, 1.0);
                const double u1 = ax + t1 * (bx - ax), u2 = ax + t2 * (bx - ax);
                xa = std::min(u1, u2);
                xb = std::max(u1, u2);
            }
            const std::int32_t c0 = column(xa - margin), c1 = column(xb + margin);
            for (std::int32_t c = c0; c <= c1; ++c) {
                const std::size_t cell = static_cast<std::size_t>(r) * cols_ + c;
                for (std::int32_t i = first_[cell]; i < first_[cell + 1]; ++i)
                    visit(points_[static_cast<std::size_t>(i)]);
            }
        }
    }

private:
    std::size_t cellOf(std::int32_t p) const
    {
        return static_cast<std::size_t>(row(V_[p].Y)) * cols_ + column(V_[p].X);
    }
    std::int32_t column(double x) const
    {
        // Clamping puts a point on the far edge in the last column and sends positions outside the
        // box to the border cells, so the index stays in range.
        return static_cast<std::int32_t>(std::clamp((x - x0_) / size_, 0.0, cols_ - 1.0));
    }
    std::int32_t row(double y) const
    {
        return static_cast<std::int32_t>(std::clamp((y - y0_) / size_, 0.0, rows_ - 1.0));
    }

    const ZeroFilledArray<TVertex>& V_;
    double x0_ = 0, y0_ = 0, size_ = 1;
    std::int32_t cols_ = 0, rows_ = 0;
    std::vector<std::int32_t> first_, points_;
};

// Ends are indices into the store's points, and from differs from to: snapping drops segments that
// collapse, and applyCuts skips cuts that would make such a piece.
struct PreparedSegment {
    std::int32_t from, to, owner;
};

// Cuts each segment at the points given for it, in order along it.
struct Cut {
    std::size_t segment;
    long double along; // 0 at `from`, 1 at `to`
    std::int32_t point;
};

// Cuts the segments; `fresh` then marks the pieces made (the others were
// tested against everything already).
void applyCuts(std::vector<PreparedSegment>& segments, std::vector<Cut>& cuts,
               std::vector<std::uint8_t>& fresh)
{
    fresh.assign(segments.size(), 0);
    // Groups the cuts of one segment in the order they occur along it; the point index settles
    // ties so that the result is repeatable.
    std::sort(cuts.begin(), cuts.end(), [](const Cut& l, const Cut& r) {
        return l.segment != r.segment ? l.segment < r.segment
               : l.along != r.along   ? l.along < r.along
                                      : l.point < r.point;
    });
    for (std::size_t k = 0; k < cuts.size();) {
        const std::size_t s = cuts[k].segment;
        // A copy, because the entry is overwritten by its first piece and push_back may move the
        // array.
        const PreparedSegment whole = segments[s];
        std::int32_t from = whole.from;
        bool first = true;
        for (; k < cuts.size() && cuts[k].segment == s; ++k) {
            // Two cuts can name the same point, and a crossing may have been merged into an end of
            // the segment; either would give a piece without length.
            const std::int32_t at = cuts[k].point;
            if (at == from || at == whole.to)
                continue;
            // The first piece takes the old place, so the segment numbers in the remaining cuts
            // stay right. A segment 3-9 cut at 20 and 21 becomes 3-20 in place, with 20-21 and
            // 21-9 appended.
            if (first)
                segments[s].to = at;
            else
                segments.push_back({from, at, whole.owner});
            first = false;
            from = at;
        }
        // If every cut was skipped the segment is unchanged and does not count as fresh.
        if (!first) {
            segments.push_back({from, whole.to, whole.owner});
            fresh[s] = 1;
        }
    }
    // Entries beyond the old size are the appended pieces, which this marks as fresh.
    fresh.resize(segments.size(), 1);
}

// Pieces cut from overlapping segments repeat one another. A polygon's side
// there and back again encloses nothing, so two repeats of one owner go
// together (as the trimming counts them); a break line is kept once.
void dropRepeats(std::vector<PreparedSegment>& segments, std::vector<std::uint8_t>& fresh)
{
    std::vector<std::size_t> order(segments.size());
    for (std::size_t s = 0; s < order.size(); ++s)
        order[s] = s;
    const auto key = [&](std::size_t s) {
        const PreparedSegment& l = segments[s];
        // Direction is ignored, so 4-7 and 7-4 are repeats. The owner is part of the key, so a
        // break line along a polygon's side does not cancel it.
        return std::tuple{std::min(l.from, l.to), std::max(l.from, l.to), l.owner};
    };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return key(a) < key(b) || (key(a) == key(b) && a < b);
    });
    std::vector<std::uint8_t> keep(segments.size(), 1);
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j < order.size() && key(order[j]) == key(order[i]))
            ++j;
        const bool side = segments[order[i]].owner != kBreakLineOwner;
        // For sides the parity decides: two copies leave none, three leave one. Break lines leave
        // one however many there are.
        const std::size_t kept = side ? (j - i) % 2 : 1;
        for (std::size_t k = i + kept; k < j; ++k)
            keep[order[k]] = 0;
        i = j;
    }
    // Compacts both arrays in step and in order; out does not pass s, so nothing is overwritten
    // before it is read.
    std::size_t out = 0;
    for (std::size_t s = 0; s < segments.size(); ++s)
        if (keep[s]) {
            segments[out] = segments[s];
            fresh[out] = fresh[s];
            ++out;
        }
    segments.resize(out);
    fresh.resize(out);
}

} // namespace

// Snaps the ends, splits in rounds, then rewrites the store's lines. Returning early on a true
// poll leaves the lines as they were, but points added by finished rounds remain in the store.
ConstraintPreparation PrepareConstraintLines(TDelaunay& store, Progress& progress)
{
    ConstraintPreparation report;
    // Without points, the nearest-point search would return 0, which is not a used index.
    if (store.NextLine <= 1 || store.NextPoint <= 1)
        return report;
    auto& V = store.Vertex;
    // Points beyond what a surface holds are refused by the triangulation,
    // which comes next; nothing here is measured in them.
    for (std::int32_t p = 1; p < store.NextPoint; ++p)
        if (!(std::fabs(store.OriginX + V[p].X) <= kLargestCoordinate &&
              std::fabs(store.OriginY + V[p].Y) <= kLargestCoordinate))
            return report;

    // Every vertex onto its nearest survey point, however far: the CAD side
    // hands over lines drawn on the points.
    std::vector<PreparedSegment> segments;
    {
        const NearestPoints nearest(store);
        if (progress.poll())
            return report;
        std::vector<std::pair<double, double>> moved;
        const auto snap = [&](double x, double y) {
            const std::int32_t p = nearest(x, y);
            const double d = std::hypot(V[p].X - x, V[p].Y - y);
            if (d > kMoveTold) {
                moved.emplace_back(x, y);
                if (d > report.LargestMove) {
                    report.LargestMove = d;
                    // Reported in survey coordinates, hence the origin added back.
                    report.LargestMoveX = store.OriginX + x;
                    report.LargestMoveY = store.OriginY + y;
                }
            }
            return p;
        };
        for (std::int32_t s = 1; s < store.NextLine; ++s) {
            const TLinha& l = store.Linhas[s];
            const std::int32_t a = snap(l.X1, l.Y1), b = snap(l.X2, l.Y2);
            // A segment shorter than the point spacing may have both ends on one point; it then
            // constrains nothing.
            if (a != b)
                segments.push_back({a, b, l.Owner});
        }
        // An inner vertex of a polyline comes up twice, as the end of one segment and the start of
        // the next, so distinct positions are counted.
        std::sort(moved.begin(), moved.end());
        report.MovedVertices =
            static_cast<std::int32_t>(std::unique(moved.begin(), moved.end()) - moved.begin());
    }

    // Split where a point lies on a segment and where two segments cross,
    // until neither happens: a split moves a segment by up to kOnSegment, which
    // may make a crossing nearby.
    // After the first round only the pieces just made are tested against
    // everything, and the others only against the points just added.
    std::vector<std::uint8_t> fresh(segments.size(), 1);
    // Start of the points added by the previous round; the range is empty in the first round, when
    // every segment is fresh.
    std::int32_t newPoints = store.NextPoint;
    for (int round = 0; round < kSplitRounds; ++round) {
        if (progress.poll())
            return report;
        std::vector<Cut> cuts;
        // Rebuilt each round to take in the points that the previous one added.
        const PointGrid grid(store);
        // Separates the points the grid knows from those this round adds, which are tested against
        // the segments in the next round.
        const std::int32_t roundStart = store.NextPoint;
        for (std::size_t s = 0; s < segments.size(); ++s) {
            const TVertex &a = V[segments[s].from], &b = V[segments[s].to];
            const long double dx = static_cast<long double>(b.X) - a.X,
                              dy = static_cast<long double>(b.Y) - a.Y;
            const long double length2 = dx * dx + dy * dy;
            const auto test = [&](std::int32_t p) {
                if (p == segments[s].from || p == segments[s].to)
                    return;
                const long double px = static_cast<long double>(V[p].X) - a.X,
                                  py = static_cast<long double>(V[p].Y) - a.Y;
                const long double along = (px * dx + py * dy) / length2;
                const long double length = std::sqrt(length2);
                const long double off = std::fabs(px * dy - py * dx) / length;
                // Near a short segment the tolerance shrinks with it, and both
                // pieces must be shorter than the whole: every cut then
                // shortens, and cutting ends.
                const long double toP = std::hypot(px, py);
                const long double fromP = std::hypot(static_cast<long double>(b.X) - V[p].X,
                                                     static_cast<long double>(b.Y) - V[p].Y);
                // From 0.1 m of length upwards the tolerance is the full 0.1 mm; a 0.05 m segment
                // allows 0.05 mm. On (0,0)-(10,0), the point (4, 0.00005) has along 0.4 and cuts
                // it.
                if (off <= std::min(kOnSegment, kOnSegmentShare * length) && along > 0 &&
                    along < 1 && toP < length && fromP < length) {
                    cuts.push_back({s, along, p});
                    ++report.SplitAtPoints;
                }
            };
            if (fresh[s])
                grid.nearSegment(a.X, a.Y, b.X, b.Y, kOnSegment, test);
            else
                for (std::int32_t p = newPoints; p < roundStart; ++p)
                    test(p);
        }

        struct Extent {
            std::size_t segment;
            double minX, maxX;
        };
        std::vector<Extent> byX;
        for (std::size_t s = 0; s < segments.size(); ++s)
            byX.push_back({s, std::min(V[segments[s].from].X, V[segments[s].to].X),
                           std::max(V[segments[s].from].X, V[segments[s].to].X)});
        // Ordered by left end, so the inner loop below can stop at the first segment that begins
        // beyond the right end of the current one. Each pair is met once.
        std::sort(byX.begin(), byX.end(), [](const Extent& l, const Extent& r) {
            return l.minX != r.minX ? l.minX < r.minX : l.segment < r.segment;
        });
        // Points added in this pass, by millimetre cell: many lines crossing
        // many others make as many points.
        std::unordered_map<std::uint64_t, std::vector<std::int32_t>> added;
        // X cell in the upper 32 bits, Y cell in the lower: x = 1.2345, y = 0.0007 gives cells
        // 1234 and 0. Cells that share a key only add candidates, since `closer` measures the real
        // distance.
        const auto cellKey = [](long double x, long double y) {
            return (static_cast<std::uint64_t>(
                        static_cast<std::int64_t>(std::floor(x / kSamePoint)))
                    << 32) ^
                   static_cast<std::uint32_t>(
                       static_cast<std::int64_t>(std::floor(y / kSamePoint)));
        };
        for (std::size_t i = 0; i < byX.size(); ++i) {
            for (std::size_t j = i + 1; j < byX.size() && byX[j].minX <= byX[i].maxX; ++j) {
                // The earlier segment first, so a crossing's elevation does not
                // depend on the sort.
                const std::size_t ps = std::min(byX[i].segment, byX[j].segment),
                                  qs = std::max(byX[i].segment, byX[j].segment);
                if (!fresh[ps] && !fresh[qs])
                    continue;
                const PreparedSegment &p = segments[ps], &q = segments[qs];
                // Segments with a common end can meet elsewhere only by overlapping, and then an
                // end of one lies on the other, which is the point test's case.
                if (p.from == q.from || p.from == q.to || p.to == q.from || p.to == q.to)
                    continue;
                const TVertex &a = V[p.from], &b = V[p.to], &c = V[q.from], &d = V[q.to];
                // A crossing needs c and d strictly on opposite sides of a-b, and a and b on
                // opposite sides of c-d. A zero means touching or collinear, which is left to the
                // point test.
                const double sc = orient2d(a.X, a.Y, b.X, b.Y, c.X, c.Y);
                const double sd = orient2d(a.X, a.Y, b.X, b.Y, d.X, d.Y);
                const double sa = orient2d(c.X, c.Y, d.X, d.Y, a.X, a.Y);
                const double sb = orient2d(c.X, c.Y, d.X, d.Y, b.X, b.Y);
                if (!((sc > 0 && sd < 0) || (sc < 0 && sd > 0)) ||
                    !((sa > 0 && sb < 0) || (sa < 0 && sb > 0)))
                    continue;
                // The two values are proportional to the distances of a and b from line c-d: sa =
                // 6 and sb = -2 put the crossing at 6/8 = 0.75 from a. Opposite signs keep the
                // divisor from being zero.
                const long double tp =
                    static_cast<long double>(sa) / (static_cast<long double>(sa) - sb);
                const long double tq =
                    static_cast<long double>(sc) / (static_cast<long double>(sc) - sd);
                const long double x = a.X + tp * (static_cast<long double>(b.X) - a.X);
                const long double y = a.Y + tp * (static_cast<long double>(b.Y) - a.Y);
                // A break line carries the terrain: the elevation along it.
                const bool alongQ = q.owner == kBreakLineOwner && p.owner != kBreakLineOwner;
                // With two break lines, or none, the segment earlier in the list decides. Z from
                // 100 to 110 with a share of 0.25 gives 102.5.
                const long double z = alongQ ? c.Z + tq * (static_cast<long double>(d.Z) - c.Z)
                                             : a.Z + tp * (static_cast<long double>(b.Z) - a.Z);
                // Zero stands for none found, as used indices start at 1. Starting `best` at the
                // limit rejects points farther away than that.
                std::int32_t point = 0;
                double best = kSamePoint;
                const auto closer = [&](std::int32_t r) {
                    const double e = std::hypot(V[r].X - static_cast<double>(x),
                                                V[r].Y - static_cast<double>(y));
                    if (e <= best && (point == 0 || e < best || r < point)) {
                        best = e;
                        point = r;
                    }
                };
                // A segment of zero length makes this a search around one position, over the
                // points that existed when the round began.
                grid.nearSegment(static_cast<double>(x), static_cast<double>(y),
                                 static_cast<double>(x), static_cast<double>(y), kSamePoint,
                                 closer);
                // A point within a millimetre may lie in a neighbouring cell, so all nine are
                // searched. Without this, lines meeting at one place would each add their own
                // point.
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        if (const auto cell =
                                added.find(cellKey(x + dx * kSamePoint, y + dy * kSamePoint));
                            cell != added.end())
                            for (const std::int32_t r : cell->second)
                                closer(r);
                if (point == 0) {
                    // Everything needed from a, b, c and d has been computed by now; these
                    // references are not used again once the store has to make room.
                    store.ReservePoints(1);
                    store.AddPoint(static_cast<double>(x), static_cast<double>(y),
                                   static_cast<double>(z));
                    point = store.NextPoint - 1;
                    V[point].Added = 1;
                    added[cellKey(x, y)].push_back(point);
                    ++report.AddedPoints;
                }
                // Both segments are cut at the same index, so their pieces really share the point.
                // The cuts wait until the pass is over, because p and q refer into the array they
                // will change.
                cuts.push_back({ps, tp, point});
                cuts.push_back({qs, tq, point});
            }
        }
        // No cut in a whole round means nothing is left to split.
        if (cuts.empty())
            break;
        // applyCuts comes first because it brings `fresh` to the new length, which dropRepeats
        // needs to compact it along with the segments.
        applyCuts(segments, cuts, fresh);
        dropRepeats(segments, fresh);
        newPoints = roundStart;
    }

    // Overwrites the lines from the first entry. V1 and V2 record the point indices, so the ends
    // need not be looked up by position.
    store.NextLine = 1;
    for (const PreparedSegment& s : segments) {
        store.AddLine(V[s.from].X, V[s.from].Y, V[s.to].X, V[s.to].Y);
        TLinha& l = store.Linhas[store.NextLine - 1];
        l.V1 = s.from;
        l.V2 = s.to;
        l.Owner = s.owner;
    }
    return report;
}

// Replaces the store's points and lines with those of the curves, relative to the origin already
// set, and returns the number of points. A file that does not exist leaves both empty and gives 0.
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
        // Elevation 0 is handled apart: such a curve is neither simplified nor given points, only
        // lines. Four kept vertices at 350 give 4 points and 3 lines; at 0 they give 3 lines
        // alone.
        if (z != 0 && curve.size() > 2) {
            // Given full length first, because the simplification writes into it; the count it
            // returns then cuts off the unused end.
            kept.resize(curve.size());
            kept.resize(static_cast<std::size_t>(SimplifyPolyline(
                curve, static_cast<std::int32_t>(curve.size()) - 1, kept, tolerance)));
        } else {
            kept = curve;
        }
        // The loop below starts at the second vertex, so the first one is added here.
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
