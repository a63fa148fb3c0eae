// Writes a suite folder with a dtm.dat of plausible terrain: two hills, a
// valley with a stream running north-east, a flat terrace (a levelled yard)
// and gentle regional slope, around E 660000 N 7196000 (UTM, metres).
//
//   dtm-make-survey --points N [--seed S] [--shape area|strip|grid] [--zeros K]
//                   [--constraints] [--breaklines B] [--limit-vertices L] --out DIR
//
// --shape strip makes a road survey instead: a corridor 60 m wide and 20 km
// long running north-south, rising and falling along its length; --shape grid
// a regular grid of 1 m over the same ground as the default area (the
// lattice a drone's gridded model gives: every square's four points on one
// circle).
// The same inputs give the same files on any machine: the generator has its
// own random numbers and writes coordinates rounded to millimetres, with CR LF
// line ends as the CAD side does. --zeros adds K points of elevation 0 (points
// the CAD side could not give a height). --constraints adds what the CAD side
// hands over besides the points, drawn as a surveyor draws them, and leaves
// dtm.dat as it would be without them:
// - dtm.obg, break lines through surveyed points only (no other point on a
//   segment, no line crossing or touching another): the stream bed, running
//   downhill along the valley (on a strip, across the road in its deepest dip);
// - dtm.arr, the limit, closed on its first vertex, inside the surveyed ground:
//   an octagon on the default area, else a polygon along the ground's outline;
// - dtm.exc, a building inside the limit: on the yard, or beside the road;
// - dtm.lob and dtm.axc, the layer lists.
// A brevik.ini with the Portuguese language goes beside them (unless one is
// there), so that the window opens the folder; `--help` explains every option.
// For measurements, --breaklines B adds about B segments of terrace lines
// running west-east across the ground, cut where they would meet the stream,
// and --limit-vertices L (3 or more) makes the limit a polygon of L corners
// along the outline; both imply --constraints.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct SplitMix64 {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
};

constexpr double kEast0 = 660000, kNorth0 = 7196000; // south-west corner
constexpr double kWidth = 1200, kHeight = 900;       // metres

double bump(double x, double y, double cx, double cy, double r, double h)
{
    const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r);
    return h * std::exp(-d2);
}

double elevation(double x, double y)
{
    double z = 820 + 0.02 * x + 0.035 * y; // regional slope
    z += bump(x, y, 300, 600, 180, 55);    // main hill
    z += bump(x, y, 900, 250, 140, 38);    // second hill
    // Valley: a trough along the line from (0, 120) to (1200, 780).
    const double t = ((x - 0) * 1200 + (y - 120) * 660) / (1200.0 * 1200 + 660.0 * 660);
    const double px = 1200 * t, py = 120 + 660 * t;
    const double d = std::hypot(x - px, y - py);
    z -= 25 * std::exp(-(d * d) / (2 * 60.0 * 60.0));
    // Terrace: a levelled yard in the south-east, blended at its edge.
    const double yard = 838.5;
    const double dx = std::max(0.0, std::fabs(x - 1000) - 90),
                 dy = std::max(0.0, std::fabs(y - 720) - 60);
    const double w = std::exp(-(dx * dx + dy * dy) / (2 * 15.0 * 15.0));
    z = w * yard + (1 - w) * z;
    z += 0.15 * std::sin(x / 17.0) * std::cos(y / 23.0); // micro relief
    return z;
}

constexpr double kStripWidth = 60, kStripLength = 20000; // metres

// A corridor along a valley side: long rises and falls, a cross slope, and
// the same micro relief.
double stripElevation(double x, double y)
{
    return 820 + 0.004 * y + 35 * std::sin(y / 1300.0) + 6 * std::sin(y / 170.0) + 0.08 * x +
           0.15 * std::sin(x / 17.0) * std::cos(y / 23.0);
}

std::string mm(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v); // the C locale: the tool never calls setlocale
    return buf;
}

struct Vertex {
    double x, y; // metres from the south-west corner
};

// One polyline record of a plain polyline file: the count, then easting and
// northing lines.
std::string polyline(const std::vector<Vertex>& vertices)
{
    std::string text = std::to_string(vertices.size()) + "\r\n";
    for (const Vertex& v : vertices)
        text += mm(kEast0 + v.x) + "\r\n" + mm(kNorth0 + v.y) + "\r\n";
    return text;
}

bool writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

struct SurveyPoint {
    double x, y, z;
    bool zero;
};

double cross(Vertex o, Vertex a, Vertex b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double pointToSegment(Vertex p, Vertex a, Vertex b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// 0 when the segments cross or touch.
double segmentGap(Vertex a, Vertex b, Vertex c, Vertex d)
{
    const double c1 = cross(a, b, c), c2 = cross(a, b, d), c3 = cross(c, d, a), c4 = cross(c, d, b);
    if (((c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0)) && ((c3 > 0 && c4 < 0) || (c3 < 0 && c4 > 0)))
        return 0;
    return std::min({pointToSegment(a, c, d), pointToSegment(b, c, d), pointToSegment(c, a, b),
                     pointToSegment(d, a, b)});
}

// Polygons repeat their first vertex at the end.
bool inside(const std::vector<Vertex>& ring, Vertex p)
{
    bool in = false;
    for (std::size_t k = 1; k < ring.size(); ++k) {
        const Vertex a = ring[k - 1], b = ring[k];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
            in = !in;
    }
    return in;
}

double distanceToSides(const std::vector<Vertex>& ring, Vertex p)
{
    double d = HUGE_VAL;
    for (std::size_t k = 1; k < ring.size(); ++k)
        d = std::min(d, pointToSegment(p, ring[k - 1], ring[k]));
    return d;
}

// Square cells over a box; indices clamped so that a query outside still
// finds the nearest cells.
struct Cells {
    double x0, y0, size;
    long nx, ny;
    Cells(Vertex lo, Vertex hi, double cell)
        : x0(lo.x), y0(lo.y), size(cell), nx(std::max(1L, std::lround((hi.x - lo.x) / cell) + 1)),
          ny(std::max(1L, std::lround((hi.y - lo.y) / cell) + 1))
    {
    }
    long column(double x) const
    {
        return std::clamp(static_cast<long>(std::floor((x - x0) / size)), 0L, nx - 1);
    }
    long row(double y) const
    {
        return std::clamp(static_cast<long>(std::floor((y - y0) / size)), 0L, ny - 1);
    }
    std::size_t at(long i, long j) const { return static_cast<std::size_t>(j * nx + i); }
    template <class Visit> void overlapping(Vertex lo, Vertex hi, Visit&& visit) const
    {
        for (long j = row(lo.y); j <= row(hi.y); ++j)
            for (long i = column(lo.x); i <= column(hi.x); ++i)
                visit(at(i, j));
    }
};

// The points with an elevation, filed by cell: a nearest-point query looks at
// a few cells, not at every point, so a million points stay fast.
class PointGrid {
public:
    PointGrid(const std::vector<SurveyPoint>& points, Vertex lo, Vertex hi, double cell)
        : points_(points), cells_(lo, hi, cell),
          start_(static_cast<std::size_t>(cells_.nx * cells_.ny) + 1, 0)
    {
        for (const SurveyPoint& p : points)
            if (!p.zero)
                ++start_[cellOf(p) + 1];
        for (std::size_t c = 1; c < start_.size(); ++c)
            start_[c] += start_[c - 1];
        items_.resize(start_.back());
        std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
        for (std::size_t k = 0; k < points.size(); ++k)
            if (!points[k].zero)
                items_[fill[cellOf(points[k])]++] = static_cast<long>(k);
    }

    // The nearest point no farther than `within`, or -1.
    long nearest(Vertex q, double within) const
    {
        const long ci = cells_.column(q.x), cj = cells_.row(q.y);
        long best = -1;
        double bestD2 = within * within;
        for (long r = 0; r <= std::max(cells_.nx, cells_.ny); ++r) {
            // Cells of ring r lie at least r - 1 cells away.
            if (r > 0 && (r - 1) * cells_.size > std::sqrt(bestD2))
                break;
            for (long j = cj - r; j <= cj + r; ++j) {
                if (j < 0 || j >= cells_.ny)
                    continue;
                const bool edge = j == cj - r || j == cj + r;
                for (long i = ci - r; i <= ci + r; i += edge || r == 0 ? 1 : 2 * r) {
                    if (i < 0 || i >= cells_.nx)
                        continue;
                    const std::size_t c = cells_.at(i, j);
                    for (std::size_t k = start_[c]; k < start_[c + 1]; ++k) {
                        const SurveyPoint& p = points_[static_cast<std::size_t>(items_[k])];
                        const double d2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
                        if (d2 < bestD2 || (best < 0 && d2 == bestD2))
                            best = items_[k], bestD2 = d2;
                    }
                }
            }
        }
        return best;
    }

    template <class Visit> void forEachIn(Vertex lo, Vertex hi, Visit&& visit) const
    {
        cells_.overlapping(lo, hi, [&](std::size_t c) {
            for (std::size_t k = start_[c]; k < start_[c + 1]; ++k)
                visit(items_[k]);
        });
    }

private:
    std::size_t cellOf(const SurveyPoint& p) const
    {
        return cells_.at(cells_.column(p.x), cells_.row(p.y));
    }

    const std::vector<SurveyPoint>& points_;
    Cells cells_;
    std::vector<std::size_t> start_;
    std::vector<long> items_;
};

struct Segment {
    Vertex a, b;
    long i, j; // the points at its ends; -1 for a side of the limit or the building
};

// Segments filed under every cell they pass through (long sides in cell-sized
// pieces, so that a side of a few vertices does not fill whole rows of cells).
class SegmentGrid {
public:
    SegmentGrid(Vertex lo, Vertex hi, double cell)
        : cells_(lo, hi, cell), filed_(static_cast<std::size_t>(cells_.nx * cells_.ny))
    {
    }

    void add(const Segment& s)
    {
        const long id = static_cast<long>(segments_.size());
        segments_.push_back(s);
        seen_.push_back(0);
        const double length = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
        const long pieces = std::max(1L, static_cast<long>(std::ceil(length / cells_.size)));
        for (long k = 0; k < pieces; ++k) {
            const double t0 = static_cast<double>(k) / static_cast<double>(pieces),
                         t1 = static_cast<double>(k + 1) / static_cast<double>(pieces);
            const Vertex p{s.a.x + t0 * (s.b.x - s.a.x), s.a.y + t0 * (s.b.y - s.a.y)},
                q{s.a.x + t1 * (s.b.x - s.a.x), s.a.y + t1 * (s.b.y - s.a.y)};
            cells_.overlapping({std::min(p.x, q.x), std::min(p.y, q.y)},
                               {std::max(p.x, q.x), std::max(p.y, q.y)}, [&](std::size_t c) {
                                   if (filed_[c].empty() || filed_[c].back() != id)
                                       filed_[c].push_back(id);
                               });
        }
    }

    // Whether `s` keeps `gap` from every filed segment but those it shares an end with.
    bool clear(const Segment& s, double gap) const
    {
        ++query_;
        bool clear = true;
        cells_.overlapping(
            {std::min(s.a.x, s.b.x) - gap, std::min(s.a.y, s.b.y) - gap},
            {std::max(s.a.x, s.b.x) + gap, std::max(s.a.y, s.b.y) + gap}, [&](std::size_t c) {
                for (const long id : filed_[c]) {
                    const auto k = static_cast<std::size_t>(id);
                    if (!clear || seen_[k] == query_)
                        continue;
                    seen_[k] = query_;
                    const Segment& t = segments_[k];
                    if (t.i >= 0 && (t.i == s.i || t.i == s.j || t.j == s.i || t.j == s.j))
                        continue;
                    clear = segmentGap(s.a, s.b, t.a, t.b) >= gap;
                }
            });
        return clear;
    }

private:
    Cells cells_;
    std::vector<std::vector<long>> filed_;
    std::vector<Segment> segments_;
    mutable std::vector<unsigned long> seen_;
    mutable unsigned long query_ = 0;
};

// Calls visit(place, direction, arc length) every `step` metres along the course.
template <class Visit>
void walkCourse(const std::vector<Vertex>& course, double step, Visit&& visit)
{
    double arc = 0, next = 0;
    for (std::size_t k = 1; k < course.size(); ++k) {
        const Vertex a = course[k - 1], b = course[k];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length == 0)
            continue;
        const Vertex t{(b.x - a.x) / length, (b.y - a.y) / length};
        for (; next < arc + length; next += step)
            visit(Vertex{a.x + (next - arc) * t.x, a.y + (next - arc) * t.y}, t, next);
        arc += length;
    }
}

// Below this a line would meet another, or pass through a point, as the
// program sees it.
constexpr double kGap = 1e-3;

// Break lines chained from surveyed points, never crossing or touching one
// another, the limit or the building.
class BreakLines {
public:
    BreakLines(const std::vector<SurveyPoint>& points, Vertex lo, Vertex hi, double spacing,
               const std::vector<Vertex>& limit, const std::vector<Vertex>& building)
        : points_(points), grid_(points, lo, hi, spacing), segments_(lo, hi, 2 * spacing),
          used_(points.size(), false), spacing_(spacing),
          // Half a point spacing, less on a narrow strip.
          margin_(std::min(spacing / 2, 0.1 * std::min(hi.x - lo.x, hi.y - lo.y))), limit_(limit),
          building_(building)
    {
        for (const std::vector<Vertex>* ring : {&limit, &building})
            for (std::size_t k = 1; k < ring->size(); ++k)
                segments_.add({(*ring)[k - 1], (*ring)[k], -1, -1});
    }

    // A line along the course through points within `corridor` of it, always
    // moving on along it; rise 1 keeps each vertex at least as high as the one
    // before, -1 at most as high, 0 lets it go up and down. Of the chains that
    // get farthest in steps of at most 2.5 point spacings it is the cheapest:
    // short steps, close to the course. Where no step goes on (a gap in the
    // points, or no point ahead high or low enough) one step of up to 4
    // spacings may cross the gap; else a new piece starts after it.
    void follow(const std::vector<Vertex>& course, int rise, double corridor)
    {
        struct Node {
            double along, off, aside; // aside: from the course place that found it
            long point;
        };
        std::vector<Node> nodes;
        std::vector<long> nodeOf(points_.size(), -1); // -2: not allowed
        walkCourse(course, spacing_ / 2, [&](Vertex c, Vertex t, double arc) {
            grid_.forEachIn(
                {c.x - corridor, c.y - corridor}, {c.x + corridor, c.y + corridor}, [&](long k) {
                    long& n = nodeOf[static_cast<std::size_t>(k)];
                    const Vertex p = at(k);
                    const double dx = p.x - c.x, dy = p.y - c.y;
                    if (n == -2 || std::hypot(dx, dy) > corridor)
                        return;
                    const double along = dx * t.x + dy * t.y, off = std::fabs(dx * t.y - dy * t.x);
                    if (n < 0) {
                        if (used_[static_cast<std::size_t>(k)] || !allowed(k)) {
                            n = -2;
                            return;
                        }
                        n = static_cast<long>(nodes.size());
                        nodes.push_back({arc + along, off, std::fabs(along), k});
                    } else if (Node& m = nodes[static_cast<std::size_t>(n)];
                               std::fabs(along) < m.aside) {
                        m = {arc + along, off, std::fabs(along), k};
                    }
                });
        });
        if (nodes.empty())
            return;
        std::sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) {
            return a.along < b.along || (a.along == b.along && a.point < b.point);
        });
        const auto z = [&](std::size_t k) {
            return rise * points_[static_cast<std::size_t>(nodes[k].point)].z;
        };
        constexpr double kAside = 10; // metres off the course that double a step's cost
        const auto step = [&](std::size_t k, std::size_t m) {
            const Vertex p = at(nodes[k].point), q = at(nodes[m].point);
            const double length = std::hypot(q.x - p.x, q.y - p.y), off = nodes[m].off / kAside;
            return length * (length / spacing_ + off * off);
        };
        const double reach = 2.5 * spacing_, bridge = 4 * spacing_;
        const auto allowedStep = [&](std::size_t k, std::size_t m, double longest) {
            const Vertex p = at(nodes[k].point), q = at(nodes[m].point);
            return nodes[m].along > nodes[k].along && z(m) >= z(k) &&
                   std::hypot(q.x - p.x, q.y - p.y) <= longest &&
                   fits(nodes[k].point, nodes[m].point);
        };
        std::vector<double> cost(nodes.size(), HUGE_VAL);
        std::vector<long> previous(nodes.size(), -1);
        double floor = -HUGE_VAL; // no piece starts below where the last one ended
        bool fresh = true;        // else the line goes on from nodes reached across a gap
        double frontier = 0;      // the farthest node reached or reachable across the gap
        std::size_t end = 0;      // the farthest node reached
        for (std::size_t begin = 0; begin < nodes.size();) {
            if (fresh) {
                while (begin < nodes.size() && z(begin) < floor)
                    ++begin;
                if (begin == nodes.size())
                    break;
                // A later start costs more than the steps it saves.
                for (std::size_t k = begin;
                     k < nodes.size() && nodes[k].along <= nodes[begin].along + reach; ++k)
                    if (z(k) >= floor)
                        cost[k] = spacing_ * nodes[k].off / kAside * nodes[k].off / kAside +
                                  4 * (nodes[k].along - nodes[begin].along);
                frontier = nodes[begin].along;
                end = begin;
            }
            for (std::size_t k = begin; k < nodes.size(); ++k) {
                if (cost[k] == HUGE_VAL) {
                    if (nodes[k].along > frontier + reach)
                        break;
                    continue;
                }
                if (nodes[k].along > nodes[end].along ||
                    (nodes[k].along == nodes[end].along && cost[k] < cost[end]))
                    end = k;
                frontier = std::max(frontier, nodes[k].along);
                for (std::size_t m = k + 1;
                     m < nodes.size() && nodes[m].along - nodes[k].along <= reach; ++m)
                    if (const double c = cost[k] + step(k, m);
                        c < cost[m] && allowedStep(k, m, reach))
                        cost[m] = c, previous[m] = static_cast<long>(k);
            }
            for (begin = end + 1; begin < nodes.size() && nodes[begin].along == nodes[end].along;)
                ++begin;
            // Across a gap: the line goes on with a longer step when one fits.
            fresh = true;
            for (std::size_t m = begin;
                 m < nodes.size() && nodes[m].along - nodes[end].along <= bridge; ++m)
                if (const double c = cost[end] + step(end, m);
                    c < cost[m] && allowedStep(end, m, bridge))
                    cost[m] = c, previous[m] = static_cast<long>(end), fresh = false,
                    frontier = std::max(frontier, nodes[m].along);
            if (!fresh)
                continue;
            std::vector<long> piece;
            for (long k = static_cast<long>(end); k >= 0; k = previous[static_cast<std::size_t>(k)])
                piece.push_back(nodes[static_cast<std::size_t>(k)].point);
            std::reverse(piece.begin(), piece.end());
            if (piece.size() > 1) {
                add(piece);
                if (rise != 0)
                    floor = z(end);
            }
        }
    }

    // Lines along the course through the point nearest each place on it, cut
    // wherever the next step would meet another line, leave the allowed
    // ground or jump; at most `budget` segments. Returns the segments added.
    long trace(const std::vector<Vertex>& course, long budget)
    {
        long added = 0;
        double lastAlong = 0;
        std::vector<long> piece;
        const auto cut = [&] {
            if (piece.size() == 1)
                used_[static_cast<std::size_t>(piece[0])] = false;
            else if (piece.size() > 1)
                lines_.push_back(piece);
            piece.clear();
        };
        walkCourse(course, spacing_ / 2, [&](Vertex c, Vertex t, double arc) {
            if (added >= budget)
                return;
            const long k = grid_.nearest(c, spacing_);
            if (k >= 0 && !piece.empty() && k == piece.back())
                return;
            if (k < 0 || used_[static_cast<std::size_t>(k)] || !allowed(k)) {
                cut();
                return;
            }
            const Vertex p = at(k);
            const double along = arc + (p.x - c.x) * t.x + (p.y - c.y) * t.y;
            if (!piece.empty()) {
                if (along <= lastAlong)
                    return; // behind the last vertex: wait for a point further on
                const Vertex q = at(piece.back());
                if (std::hypot(p.x - q.x, p.y - q.y) > 2.5 * spacing_ || !fits(piece.back(), k)) {
                    cut();
                } else {
                    file(piece.back(), k);
                    ++added;
                }
            }
            piece.push_back(k);
            used_[static_cast<std::size_t>(k)] = true;
            lastAlong = along;
        });
        cut();
        return added;
    }

    std::string text() const
    {
        std::string out;
        for (const std::vector<long>& line : lines_) {
            std::vector<Vertex> vertices;
            for (const long k : line)
                vertices.push_back(at(k));
            out += polyline(vertices);
        }
        return out;
    }

private:
    Vertex at(long k) const
    {
        const SurveyPoint& p = points_[static_cast<std::size_t>(k)];
        return {p.x, p.y};
    }

    // Inside the limit and outside the building, away from their sides.
    bool allowed(long k) const
    {
        const Vertex p = at(k);
        return inside(limit_, p) && !inside(building_, p) &&
               distanceToSides(limit_, p) >= margin_ && distanceToSides(building_, p) >= margin_;
    }

    // Whether a segment from point i to point j meets nothing: another line,
    // the limit, the building, or a point between its ends (a point at the
    // very place of an end is the same point surveyed twice).
    bool fits(long i, long j) const
    {
        const Vertex a = at(i), b = at(j);
        if (!segments_.clear({a, b, i, j}, kGap))
            return false;
        bool free = true;
        grid_.forEachIn({std::min(a.x, b.x) - kGap, std::min(a.y, b.y) - kGap},
                        {std::max(a.x, b.x) + kGap, std::max(a.y, b.y) + kGap}, [&](long k) {
                            const Vertex p = at(k);
                            if (k != i && k != j && std::hypot(p.x - a.x, p.y - a.y) >= kGap &&
                                std::hypot(p.x - b.x, p.y - b.y) >= kGap &&
                                pointToSegment(p, a, b) < kGap)
                                free = false;
                        });
        return free;
    }

    void file(long i, long j) { segments_.add({at(i), at(j), i, j}); }

    // Files a chain, cut where a step would meet a line filed before (or an
    // earlier step of its own).
    void add(const std::vector<long>& chain)
    {
        std::vector<long> piece;
        const auto cut = [&] {
            if (piece.size() > 1)
                lines_.push_back(piece);
            else if (piece.size() == 1)
                used_[static_cast<std::size_t>(piece[0])] = false;
            piece.clear();
        };
        for (const long k : chain) {
            if (!piece.empty()) {
                if (fits(piece.back(), k))
                    file(piece.back(), k);
                else
                    cut();
            }
            piece.push_back(k);
            used_[static_cast<std::size_t>(k)] = true;
        }
        cut();
    }

    const std::vector<SurveyPoint>& points_;
    PointGrid grid_;
    SegmentGrid segments_;
    std::vector<bool> used_;
    double spacing_, margin_;
    std::vector<Vertex> limit_, building_;
    std::vector<std::vector<long>> lines_;
};

// A closed polygon of `corners` vertices inside the box: the box's corners
// set in, the rest spread along its sides by their lengths and pulled in by a
// gentle wave, as a limit drawn along the edge of the surveyed ground is.
std::vector<Vertex> outline(Vertex lo, Vertex hi, long corners, SplitMix64& rng)
{
    const double w = hi.x - lo.x, h = hi.y - lo.y, inset = 0.02 * std::min(w, h);
    const double x0 = lo.x + inset, x1 = hi.x - inset, y0 = lo.y + inset, y1 = hi.y - inset;
    std::vector<Vertex> ring;
    if (corners == 3) {
        ring = {{x0, y0}, {x1, y0}, {(x0 + x1) / 2, y1}};
    } else {
        const Vertex box[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const double sides[4] = {x1 - x0, y1 - y0, x1 - x0, y1 - y0};
        const double perimeter = 2 * (sides[0] + sides[1]);
        // Largest remainders: the extra vertices in proportion to the sides.
        long extra[4], given = 0;
        double rest[4];
        for (int s = 0; s < 4; ++s) {
            const double share =
                perimeter > 0 ? static_cast<double>(corners - 4) * sides[s] / perimeter : 0;
            extra[s] = static_cast<long>(share);
            rest[s] = share - static_cast<double>(extra[s]);
            given += extra[s];
        }
        for (; given < corners - 4; ++given) {
            const int s = static_cast<int>(std::max_element(rest, rest + 4) - rest);
            ++extra[s];
            rest[s] = -1;
        }
        const double phase = 2 * std::numbers::pi * rng.uniform(), depth = inset;
        double travelled = 0;
        for (int s = 0; s < 4; ++s) {
            const Vertex a = box[s], b = box[(s + 1) % 4];
            const Vertex inward{-(b.y - a.y) / std::max(sides[s], 1e-9),
                                (b.x - a.x) / std::max(sides[s], 1e-9)};
            ring.push_back(a);
            for (long k = 1; k <= extra[s]; ++k) {
                const double t = static_cast<double>(k) / static_cast<double>(extra[s] + 1);
                const double wave =
                    depth * 0.5 *
                    (1 + std::sin(phase + 10 * std::numbers::pi * (travelled + t * sides[s]) /
                                              std::max(perimeter, 1e-9)));
                ring.push_back({a.x + t * (b.x - a.x) + wave * inward.x,
                                a.y + t * (b.y - a.y) + wave * inward.y});
            }
            travelled += sides[s];
        }
    }
    ring.push_back(ring.front());
    return ring;
}

struct Rect {
    double x0, y0, x1, y1;
    std::vector<Vertex> ring() const { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }
};

bool within(const Rect& r, const std::vector<Vertex>& limit)
{
    const std::vector<Vertex> corners = r.ring();
    for (std::size_t k = 1; k < corners.size(); ++k)
        if (!inside(limit, corners[k]))
            return false;
    for (std::size_t k = 1; k < corners.size(); ++k)
        for (std::size_t m = 1; m < limit.size(); ++m)
            if (segmentGap(corners[k - 1], corners[k], limit[m - 1], limit[m]) == 0)
                return false;
    return true;
}

bool writeConstraints(const std::filesystem::path& out, const std::string& shape,
                      const std::vector<SurveyPoint>& points, std::uint64_t seed,
                      long breakSegments, long limitVertices)
{
    SplitMix64 rng{seed ^ 0xC0FFEE0DDBA11ULL}; // apart from the points' own numbers
    Vertex lo{HUGE_VAL, HUGE_VAL}, hi{-HUGE_VAL, -HUGE_VAL};
    long surveyed = 0;
    for (const SurveyPoint& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        surveyed += p.zero ? 0 : 1;
    }
    const double w = hi.x - lo.x, h = hi.y - lo.y;
    const double spacing =
        std::max(std::sqrt(w * h / static_cast<double>(std::max(surveyed, 1L))), 0.01);

    std::vector<Vertex> limit;
    if (limitVertices >= 3)
        limit = outline(lo, hi, limitVertices, rng);
    else if (shape == "area")
        limit = {{40, 30},   {600, 15}, {1160, 50}, {1185, 450}, {1150, 870},
                 {620, 885}, {60, 860}, {20, 430},  {40, 30}};
    else
        limit = outline(lo, hi, 8, rng);

    // A building of 40 m by 25 m on the levelled yard; on the road, a shed of
    // 12 m by 20 m beside it half-way; else one in the middle of the ground.
    Rect building = shape == "strip" ? Rect{lo.x + 0.65 * w, lo.y + h / 2 - 10,
                                            lo.x + 0.65 * w + 12, lo.y + h / 2 + 10}
                                     : Rect{980, 705, 1020, 730};
    if (!within(building, limit)) {
        const double size = std::min(w, h) / 8;
        const Vertex c{lo.x + w / 2, lo.y + h / 2};
        building = {c.x - size / 2, c.y - size / 3, c.x + size / 2, c.y + size / 3};
    }

    BreakLines lines(points, lo, hi, spacing, limit, building.ring());
    std::vector<Vertex> course;
    if (shape == "strip") {
        // A stream crossing the road in its deepest dip, rising east with
        // the cross slope.
        double dip = lo.y + h / 2;
        for (double y = lo.y + 0.1 * h; y < hi.y - 0.1 * h; y += 1)
            if (stripElevation(lo.x + w / 2, y) < stripElevation(lo.x + w / 2, dip))
                dip = y;
        course = {{lo.x, dip}, {hi.x, dip}};
        lines.follow(course, 1, 2 * spacing);
    } else {
        // The stream bed: the valley's axis with a gentle meander; it rises
        // north-east. Where the meander leaves the valley floor the stream
        // keeps to it, up to 30 m away.
        for (int k = 0; k <= 200; ++k) {
            const double t = 0.05 + 0.9 * k / 200.0;
            course.push_back(
                {1200 * t + 12 * std::sin(t * 19), 120 + 660 * t - 20 * std::sin(t * 19)});
        }
        lines.follow(course, 1, std::max(2 * spacing, 30.0));
    }

    // Terrace lines west to east, spread evenly over the ground, more rows in
    // between when the first ones fall short.
    long added = 0;
    if (breakSegments > 0) {
        const double perRow = std::max(1.0, 0.8 * w / spacing);
        const long rows =
            std::max(1L, static_cast<long>(std::ceil(static_cast<double>(breakSegments) / perRow)));
        for (long count = rows;
             added < breakSegments && h / (2.0 * static_cast<double>(count)) >= spacing;
             count *= 2) {
            for (long k = 0; k < count && added < breakSegments; ++k) {
                const double y =
                    lo.y + (static_cast<double>(k) + 0.5) * h / static_cast<double>(count);
                const double wave = 0.0025 * w, length = w / 3,
                             phase = 2 * std::numbers::pi * rng.uniform();
                std::vector<Vertex> row;
                for (double x = lo.x - spacing; x < hi.x + spacing + length / 24; x += length / 24)
                    row.push_back({x, y + wave * std::sin(phase + 2 * std::numbers::pi *
                                                                      (x - lo.x) / length)});
                added += lines.trace(row, breakSegments - added);
            }
        }
    }

    std::string layers = "TALVEGUE\r\n";
    if (breakSegments > 0)
        layers += "TERRACOS\r\n";
    return writeFile(out / "dtm.obg", lines.text()) &&
           writeFile(out / "dtm.arr", polyline(limit)) &&
           writeFile(out / "dtm.exc", polyline(building.ring())) &&
           writeFile(out / "dtm.lob",
                     std::to_string(breakSegments > 0 ? 2 : 1) + "\r\n" + layers) &&
           writeFile(out / "dtm.axc", "1\r\nEDIFICACAO\r\n");
}

} // namespace

constexpr const char* kUsage =
    "Uso: dtm-make-survey --points N [--seed S] [--shape area|strip|grid]\n"
    "                       [--zeros K] [--constraints] [--breaklines B]\n"
    "                       [--limit-vertices L] --out PASTA\n"
    "\n"
    "Grava em PASTA um levantamento de teste para o programa de curvas de nível: dtm.dat\n"
    "com N pontos de um terreno plausível (dois morros, um vale com um córrego, um pátio\n"
    "plano) perto de E 660000 N 7196000, e o brevik.ini do sistema Lundero (idioma\n"
    "português), de modo que a janela e o dtm-batch abram a pasta como a do sistema.\n"
    "As mesmas opções dão os mesmos arquivos em qualquer máquina.\n"
    "\n"
    "  --points N             os pontos do terreno (obrigatório, acima de 0)\n"
    "  --seed S               a semente dos números aleatórios (padrão: 1)\n"
    "  --shape area|strip|grid\n"
    "                         area: 1200 m x 900 m (padrão); strip: uma estrada de 60 m\n"
    "                         por 20 km de norte a sul; grid: uma grade de 1 m\n"
    "  --zeros K              mais K pontos de cota 0 (pontos sem altura do CAD)\n"
    "  --constraints          também dtm.obg (linhas de quebra pelo córrego), dtm.arr\n"
    "                         (o limite), dtm.exc (um prédio) e dtm.lob, dtm.axc\n"
    "  --breaklines B         cerca de B segmentos de linhas de quebra a mais, de oeste\n"
    "                         a leste (implica --constraints)\n"
    "  --limit-vertices L     o limite como um polígono de L vértices, L >= 3 (implica\n"
    "                         --constraints)\n"
    "  --out PASTA            a pasta a gravar (obrigatório; criada se faltar)\n"
    "  --help                 mostra esta ajuda\n"
    "  --version              mostra a versão\n";

int main(int argc, char** argv)
{
    long points = 0, zeros = 0;
    std::uint64_t seed = 1;
    std::filesystem::path out;
    bool constraints = false;
    long breakSegments = 0, limitVertices = 0;
    std::string shape = "area";
    const auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "dtm-make-survey: %s\n\n%s", why.c_str(), kUsage);
        return 2;
    };
    // A count: digits only, so that "1e5" or "10k" is not read as 1 or 10.
    const auto count = [](const std::string& text, long& into) {
        if (text.empty() || text.size() > 12 ||
            text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        into = std::atol(text.c_str());
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--help" || opt == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (opt == "--version") {
            std::printf("dtm-make-survey %s\n", DTM_VERSION_TEXT);
            return 0;
        }
        if (opt == "--constraints") {
            constraints = true;
            continue;
        }
        const bool takesValue = opt == "--points" || opt == "--seed" || opt == "--zeros" ||
                                opt == "--breaklines" || opt == "--limit-vertices" ||
                                opt == "--out" || opt == "--shape";
        if (!takesValue)
            return refuse("opção desconhecida: " + opt);
        if (i + 1 >= argc)
            return refuse(opt + " precisa de um valor");
        const std::string value = argv[++i];
        long number = 0;
        if (opt == "--out") {
            out = value;
        } else if (opt == "--shape") {
            shape = value;
        } else if (!count(value, number)) {
            return refuse(opt + " precisa de um número inteiro: " + value);
        } else if (opt == "--points") {
            points = number;
        } else if (opt == "--seed") {
            seed = static_cast<std::uint64_t>(number);
        } else if (opt == "--zeros") {
            zeros = number;
        } else if (opt == "--breaklines") {
            breakSegments = number;
            constraints = true;
        } else {
            limitVertices = number;
            constraints = true;
        }
    }
    if (points <= 0)
        return refuse("--points N é obrigatório, com N acima de 0");
    if (out.empty())
        return refuse("--out PASTA é obrigatório");
    if (shape != "area" && shape != "strip" && shape != "grid")
        return refuse("--shape aceita area, strip ou grid: " + shape);
    if (limitVertices != 0 && limitVertices < 3)
        return refuse("--limit-vertices precisa de 3 vértices ou mais");
    std::filesystem::create_directories(out);
    std::ofstream f(out / "dtm.dat", std::ios::binary);
    f << "15\r\n1000\r\n";
    SplitMix64 rng{seed};
    const long total = points + zeros;
    const long stride = zeros > 0 ? total / zeros : total + 1; // zero points spread evenly
    long zerosWritten = 0;
    std::vector<SurveyPoint> surveyed; // kept for the constraints, which run through the points
    if (constraints)
        surveyed.reserve(static_cast<std::size_t>(total));
    const long gridSide = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(total))));
    for (long i = 0; i < total; ++i) {
        double x = 0, y = 0;
        if (shape == "grid") {
            x = static_cast<double>(i % gridSide);
            y = static_cast<double>(i / gridSide);
        } else if (shape == "strip") {
            x = rng.uniform() * kStripWidth;
            y = rng.uniform() * kStripLength;
        } else {
            x = rng.uniform() * kWidth;
            y = rng.uniform() * kHeight;
        }
        const bool zero =
            zerosWritten < zeros && (i % stride == stride - 1 || total - i <= zeros - zerosWritten);
        zerosWritten += zero ? 1 : 0;
        const double z = zero ? 0.0 : shape == "strip" ? stripElevation(x, y) : elevation(x, y);
        f << mm(kEast0 + x) << ' ' << mm(kNorth0 + y) << ' ' << mm(z) << "\r\n";
        if (constraints)
            surveyed.push_back({x, y, z, zero});
    }
    if (!f) {
        std::fprintf(stderr, "dtm-make-survey: não foi possível gravar %s\n",
                     (out / "dtm.dat").string().c_str());
        return 1;
    }
    if (constraints &&
        !writeConstraints(out, shape, surveyed, seed, breakSegments, limitVertices)) {
        std::fprintf(stderr, "dtm-make-survey: não foi possível gravar as polilinhas em %s\n",
                     out.string().c_str());
        return 1;
    }
    // The window will not open a folder without the suite's language (the
    // first character of line 17); an existing one is the user's and stays.
    const std::filesystem::path ini = out / "brevik.ini";
    if (!std::filesystem::exists(ini)) {
        std::ofstream b(ini, std::ios::binary);
        b << "[Lundero]\r\n";
        for (int line = 2; line < 17; ++line)
            b << "\r\n";
        b << "0\r\n";
        if (!b) {
            std::fprintf(stderr, "dtm-make-survey: não foi possível gravar %s\n",
                         ini.string().c_str());
            return 1;
        }
    }
    std::printf("dtm-make-survey: %ld pontos%s em %s (dtm.dat%s, brevik.ini)\n", total,
                zeros > 0 ? (" (" + std::to_string(zeros) + " de cota 0)").c_str() : "",
                out.string().c_str(),
                constraints ? ", dtm.obg, dtm.arr, dtm.exc, dtm.lob, dtm.axc" : "");
    return 0;
}
