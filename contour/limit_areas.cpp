/*
 * Marks as Removed the triangles that lie outside the contour limit or within an exclusion area.
 * The readers turn the CAD polylines into closed rings relative to the store's origin, and the
 * polygon forms also move the vertices onto survey points. ConstraintRegions groups the triangles
 * between polygon sides and walks across those sides from the outside, so whole regions are placed
 * at once. Where it cannot decide a polygon, InsidePolygon, Incenter and excluded judge triangle
 * by triangle. Both Apply functions can share one ConstraintRegions; the order is prepare, then
 * decides, then inside.
 */
#include "contour/limit_areas.h"

#include "base/cp1252.h"
#include "base/error.h"
#include "base/number_reader.h"
#include "base/progress.h"
#include "base/text_file.h"
#include "tin/delaunay.h"
#include "tin/triangle_mesh.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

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
    // An overflowed or NaN length becomes 0, which pointLineDistance treats as an edge without
    // direction.
    return std::isfinite(d) ? d : 0;
}

// Signed distance from the point to the infinite line through a and b, negative on the left of a
// to b: for a = (0, 0), b = (10, 0) and the point (3, 2) it is -(10 * 2 - 3 * 0) / 10 = -2.
// Callers that want nearness take the absolute value.
long double pointLineDistance(const PolygonVertex& a, const PolygonVertex& b, long double px,
                              long double py)
{
    const long double length = distance2D(a.X, a.Y, b.X, b.Y);
    // An edge of no length has no line to measure from; the huge value keeps it from ever counting
    // as near.
    if (length == 0)
        return 1e38L;
    return -((b.X - a.X) * (py - a.Y) - (px - a.X) * (b.Y - a.Y)) / length;
}

// One vertex: an easting and a northing line, relative to the store's origin.
PolylinePoint readVertex(NumberReader& reader, const TDelaunay& store)
{
    const long double x = reader.readCoordinateLine();
    // Without this check a file cut off after an easting would have no northing to pair with it;
    // the error names the place instead.
    if (!reader.seekToken())
        throw IoError(reader.fileName(), reader.line(), "",
                      "o arquivo termina entre a coordenada X e a Y de um vértice.");
    const long double y = reader.readCoordinateLine();
    return {x - store.OriginX, y - store.OriginY};
}

// The vertices moved onto their nearest survey points.
std::vector<PolygonVertex> snapped(const TDelaunay& store,
                                   const std::vector<PolylinePoint>& vertices)
{
    // A vertex for which the search returns 0 stays where it was drawn. The closing vertex has the
    // coordinates of the first, so both land on the same point and the ring stays closed. Two
    // neighbours may land on one point; the side of no length between them is passed over by
    // InsidePolygon and by covered.
    std::vector<PolygonVertex> polygon;
    const bool sorted = PointsSortedByX(store);
    for (const PolylinePoint& v : vertices) {
        PolygonVertex p{v.X, v.Y};
        if (const std::int32_t j = NearestSurveyPoint(store, static_cast<double>(v.X),
                                                      static_cast<double>(v.Y), sorted))
            p = {store.Vertex[j].X, store.Vertex[j].Y};
        polygon.push_back(p);
    }
    return polygon;
}

// True for a corner inside the ring or on one of its edges. The edge test is needed because
// snapped polygons share their vertices with the triangles, and InsidePolygon alone answers
// differently for points on opposite borders.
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

// Every corner covered, and the triangle not outside: at a concave bend all
// three corners can be vertices of the polygon while the triangle spans the
// notch outside it.
bool excluded(const std::vector<PolygonVertex>& polygon, const TDelaunay& store,
              const TTriangle& tri)
{
    const TVertex &a = store.Vertex[tri.P1], &b = store.Vertex[tri.P2], &c = store.Vertex[tri.P3];
    if (!covered(polygon, a) || !covered(polygon, b) || !covered(polygon, c))
        return false;
    const PolygonVertex centre = Incenter(a.X, a.Y, b.X, b.Y, c.X, c.Y);
    return InsidePolygon(polygon, centre.X, centre.Y) ||
           covered(polygon,
                   TVertex{static_cast<double>(centre.X), static_cast<double>(centre.Y), 0});
}

} // namespace

// Even-odd test: counts the edges crossed to the left of the point. The ring must repeat its first
// vertex, since no side is added here from last to first. In the square 0..10, the point (4, 5)
// has only the side at x = 0 to its left, one crossing, so it is inside.
bool InsidePolygon(const std::vector<PolygonVertex>& polygon, long double x, long double y)
{
    bool inside = false;
    for (std::size_t k = 0; k + 1 < polygon.size(); ++k) {
        const PolygonVertex &a = polygon[k], &b = polygon[k + 1];
        // The lower end of an edge belongs to it and the upper end does not, so a ray through a
        // vertex shared by a rising pair of edges counts once. Horizontal edges fail both halves,
        // which also keeps b.Y - a.Y from being zero in the division.
        if (((a.Y > y && y >= b.Y) || (a.Y <= y && y < b.Y)) &&
            x > (y - a.Y) / (b.Y - a.Y) * (b.X - a.X) + a.X)
            inside = !inside;
    }
    return inside;
}

// Averages the corners, each weighted by the length of the opposite side. The result lies strictly
// within a triangle of nonzero area, so it tells on which side of a polygon the triangle lies even
// when its corners are on the border. For (0, 0), (4, 0), (0, 3) the weights are 5, 3, 4 and the
// centre is (12 / 12, 12 / 12) = (1, 1).
PolygonVertex Incenter(long double ax, long double ay, long double bx, long double by,
                       long double cx, long double cy)
{
    const double a = static_cast<double>(distance2D(bx, by, cx, cy));
    const double b = static_cast<double>(distance2D(cx, cy, ax, ay));
    const double c = static_cast<double>(distance2D(ax, ay, bx, by));
    const long double m = 1 / (static_cast<long double>(a) + b + c);
    return {(a * ax + b * bx + c * cx) * m, (a * ay + b * by + c * cy) * m};
}

namespace {

// A polygon drawn without repeating its first vertex still means the area it
// outlines: its closing side is added, so that the enforcement, the trimming
// and the check all see the same ring.
void close(std::vector<PolylinePoint>& polygon)
{
    // The polygon must not be empty; both callers have checked for three vertices. The comparison
    // is exact, so a last vertex that misses the first by any amount still gets a closing side.
    const PolylinePoint& first = polygon.front();
    const PolylinePoint& last = polygon.back();
    if (first.X != last.X || first.Y != last.Y)
        polygon.push_back(first);
}

} // namespace

// Gives an empty list when the file is missing or holds fewer than three vertices, which
// ApplyContourLimit takes as no limit at all.
std::vector<PolylinePoint> ReadLimitVertices(const TDelaunay& store,
                                             const std::filesystem::path& file)
{
    std::vector<PolylinePoint> polygon;
    if (!std::filesystem::exists(file))
        return polygon;
    const std::string bytes = readWholeFile(file);
    NumberReader reader(bytes, displayName(file));
    reader.readNumberLine(); // the count: the vertices run to the end of the file
    while (reader.seekToken())
        polygon.push_back(readVertex(reader, store));
    if (polygon.size() < 3)
        polygon.clear();
    else
        close(polygon);
    return polygon;
}

// The position of a polygon in the result matters: ApplyExclusionAreas derives the owner of its
// segments from it. Leaving out or reordering areas here would match triangles against another
// area's sides.
std::vector<std::vector<PolylinePoint>> ReadExclusionVertices(const TDelaunay& store,
                                                              const std::filesystem::path& file)
{
    std::vector<std::vector<PolylinePoint>> polygons;
    if (!std::filesystem::exists(file))
        return polygons;
    const std::string bytes = readWholeFile(file);
    NumberReader reader(bytes, displayName(file));
    while (reader.seekToken()) {
        // Taken before the header is read, because reading moves the reader on and the errors
        // below should name the record's header.
        const long countLine = reader.line();
        const long double count = std::nearbyint(reader.readNumberLine());
        // Written as a negation so that NaN is refused as well. The count was rounded first, so
        // 0.7 passes as 1.
        if (!(count >= 1))
            throw IoError(reader.fileName(), countLine, cp1252::toUtf8(reader.lastToken()),
                          "não é uma quantidade de vértices válida: a área de exclusão precisa "
                          "de pelo menos um vértice.");
        std::vector<PolylinePoint> polygon;
        // The count stays a long double and nothing is reserved from it, so an absurdly large
        // count runs into the end of the file and its error rather than into a narrowing or a huge
        // allocation.
        for (long double k = 0; k < count; ++k) {
            if (!reader.seekToken())
                throw IoError(reader.fileName(), countLine, cp1252::toUtf8(reader.lastToken()),
                              "vértices anunciados, mas o arquivo termina antes deles.");
            polygon.push_back(readVertex(reader, store));
        }
        if (polygon.size() < 3)
            break; // the CAD side ends its list of areas this way
        close(polygon);
        polygons.push_back(std::move(polygon));
    }
    return polygons;
}

std::vector<PolygonVertex> ReadLimitPolygon(const TDelaunay& store,
                                            const std::filesystem::path& file)
{
    return snapped(store, ReadLimitVertices(store, file));
}

std::vector<std::vector<PolygonVertex>> ReadExclusionPolygons(const TDelaunay& store,
                                                              const std::filesystem::path& file)
{
    std::vector<std::vector<PolygonVertex>> polygons;
    for (const std::vector<PolylinePoint>& vertices : ReadExclusionVertices(store, file))
        polygons.push_back(snapped(store, vertices));
    return polygons;
}

// Builds the regions once; later calls reuse them, so the triangles must keep their numbers
// between calls. When the sides are not known to be edges it succeeds without building, and with
// made_ unset decides refuses every owner. After a false return made_ stays false, and a further
// call starts over.
bool ConstraintRegions::prepare(const TDelaunay& store, Progress& progress)
{
    if (!sidesAreEdges_ || made_)
        return true;
    made_ = build(store, progress);
    return made_;
}

// Works in three steps: collect the polygon sides as walls, flood the triangles between them into
// regions, then give each region the sorted set of owners it lies inside. With an exclusion area
// within the limit, the outside has the empty set, crossing the limit gives {limit}, and crossing
// the area's side gives {limit, area}.
bool ConstraintRegions::build(const TDelaunay& store, Progress& progress)
{
    region_.clear();
    state_.clear();
    walled_.clear();
    undecided_.clear();
    TriangleMesh mesh;
    if (!mesh.build(store, store.TriangleCount, progress))
        return false;

    // A side counts for each polygon that runs along it an odd number of
    // times: a side drawn there and back again encloses nothing.
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> walls;
    for (std::int32_t s = 1; s < store.NextLine; ++s) {
        const TLinha& l = store.Linhas[s];
        if (l.Owner == kBreakLineOwner || l.V1 == 0 || l.V2 == 0 || l.V1 == l.V2)
            continue;
        // Each run along the side toggles its owner: once is in, twice is out, three times is in
        // again. Inserting at the lower bound keeps the list sorted, which the set operations
        // below depend on.
        std::vector<std::int32_t>& owners = walls[EdgeKey(l.V1, l.V2)];
        const auto at = std::lower_bound(owners.begin(), owners.end(), l.Owner);
        if (at != owners.end() && *at == l.Owner)
            owners.erase(at);
        else
            owners.insert(at, l.Owner);
    }
    // Most sides have an end on no wall and need no look-up.
    std::vector<std::uint8_t> onWall(static_cast<std::size_t>(std::max(store.NextPoint, 1)), 0);
    for (const auto& [key, owners] : walls)
        if (!owners.empty()) {
            onWall[static_cast<std::size_t>(key >> 32)] = 1;
            onWall[static_cast<std::size_t>(key & 0xffffffffu)] = 1;
        }
    // Null means no wall, also for a side whose owners have all cancelled out. The pointer leads
    // into walls, and the links keep it, so walls must not change from here on.
    const auto wallOf = [&](std::int32_t t, int k) -> const std::vector<std::int32_t>* {
        const std::int32_t a = mesh.corner(t, k), b = mesh.corner(t, k + 1);
        if (!onWall[static_cast<std::size_t>(a)] || !onWall[static_cast<std::size_t>(b)])
            return nullptr;
        const auto w = walls.find(EdgeKey(a, b));
        return w == walls.end() || w->second.empty() ? nullptr : &w->second;
    };
    for (const auto& [key, owners] : walls)
        walled_.insert(walled_.end(), owners.begin(), owners.end());
    // An owner shows up once per side, hence the sort and unique. One whose sides all cancelled is
    // absent, so decides turns it down and the geometric test takes over.
    std::sort(walled_.begin(), walled_.end());
    walled_.erase(std::unique(walled_.begin(), walled_.end()), walled_.end());

    // Regions: triangles joined across sides that are no polygon's.
    const std::int32_t count = store.TriangleCount;
    // Index 0 is unused because triangles count from 1; -1 marks a triangle not in any region.
    region_.assign(static_cast<std::size_t>(count) + 1, -1);
    std::int32_t regions = 0;
    std::vector<std::int32_t> stack;
    for (std::int32_t t = 1; t <= count; ++t) {
        if (!mesh.present(t) || region_[static_cast<std::size_t>(t)] != -1)
            continue;
        if (t % kPollEvery == 0 && progress.poll())
            return false;
        region_[static_cast<std::size_t>(t)] = regions;
        stack.assign({t});
        while (!stack.empty()) {
            const std::int32_t u = stack.back();
            stack.pop_back();
            for (int k = 0; k < 3; ++k) {
                const std::int32_t n = mesh.neighbour(u, k);
                if (n < 0 || region_[static_cast<std::size_t>(n)] != -1 || wallOf(u, k))
                    continue;
                // Marked when pushed, not when popped, so that a triangle goes on the stack only
                // once.
                region_[static_cast<std::size_t>(n)] = regions;
                stack.push_back(n);
            }
        }
        ++regions;
    }

    // From the outside (region `regions`) across the walls, each crossing
    // turning the polygons of the side over.
    struct Link {
        std::int32_t to;
        const std::vector<std::int32_t>* owners; // nullptr: no wall
    };
    const std::int32_t outside = regions;
    std::vector<std::vector<Link>> links(static_cast<std::size_t>(regions) + 1);
    for (std::int32_t t = 1; t <= count; ++t) {
        if (!mesh.present(t))
            continue;
        const std::int32_t r = region_[static_cast<std::size_t>(t)];
        for (int k = 0; k < 3; ++k) {
            const std::int32_t n = mesh.neighbour(t, k);
            const std::vector<std::int32_t>* wall = wallOf(t, k);
            // Sides on the border of the mesh lead to the outside even where no polygon runs along
            // them; such a link passes the owners on unchanged.
            if (n < 0) {
                links[static_cast<std::size_t>(r)].push_back({outside, wall});
                links[static_cast<std::size_t>(outside)].push_back({r, wall});
            } else if (wall && t < n) {
                const std::int32_t m = region_[static_cast<std::size_t>(n)];
                links[static_cast<std::size_t>(r)].push_back({m, wall});
                links[static_cast<std::size_t>(m)].push_back({r, wall});
            }
        }
    }
    // Crossing a wall enters the polygons not yet in the set and leaves those already there: {1,
    // 2} across a wall of {2, 3} gives {1, 3}.
    const auto turned = [](const std::vector<std::int32_t>& state,
                           const std::vector<std::int32_t>* wall) {
        if (!wall)
            return state;
        std::vector<std::int32_t> out;
        std::set_symmetric_difference(state.begin(), state.end(), wall->begin(), wall->end(),
                                      std::back_inserter(out));
        return out;
    };
    state_.assign(static_cast<std::size_t>(regions) + 1, {});
    std::vector<std::uint8_t> reached(static_cast<std::size_t>(regions) + 1, 0);
    reached[static_cast<std::size_t>(outside)] = 1;
    stack.assign({outside});
    while (!stack.empty()) {
        const std::int32_t r = stack.back();
        stack.pop_back();
        for (const Link& link : links[static_cast<std::size_t>(r)]) {
            std::vector<std::int32_t> next =
                turned(state_[static_cast<std::size_t>(r)], link.owners);
            std::vector<std::int32_t>& there = state_[static_cast<std::size_t>(link.to)];
            // The first arrival fixes the region's set; every later one must agree with it. A wall
            // that ends within a region links the region to itself, so {} meets {owner} and that
            // owner becomes undecided. Only the owners that differ are noted, and the rest stay
            // decided.
            if (!reached[static_cast<std::size_t>(link.to)]) {
                reached[static_cast<std::size_t>(link.to)] = 1;
                there = std::move(next);
                stack.push_back(link.to);
            } else if (next != there) {
                std::set_symmetric_difference(next.begin(), next.end(), there.begin(), there.end(),
                                              std::back_inserter(undecided_));
            }
        }
    }
    // A region nothing leads to cannot be placed: no polygon decides it.
    for (std::int32_t r = 0; r < regions; ++r)
        if (!reached[static_cast<std::size_t>(r)])
            undecided_.insert(undecided_.end(), walled_.begin(), walled_.end());
    std::sort(undecided_.begin(), undecided_.end());
    undecided_.erase(std::unique(undecided_.begin(), undecided_.end()), undecided_.end());
    return true;
}

// Holds only after a finished build, for an owner with at least one wall and no contradiction
// between ways into a region.
bool ConstraintRegions::decides(std::int32_t owner) const
{
    return made_ && std::binary_search(walled_.begin(), walled_.end(), owner) &&
           !std::binary_search(undecided_.begin(), undecided_.end(), owner);
}

// False also stands for a triangle without a region, so the answer means something only once
// decides has accepted the owner.
bool ConstraintRegions::inside(std::int32_t t, std::int32_t owner) const
{
    const std::int32_t r =
        static_cast<std::size_t>(t) < region_.size() ? region_[static_cast<std::size_t>(t)] : -1;
    if (r < 0)
        return false;
    const std::vector<std::int32_t>& state = state_[static_cast<std::size_t>(r)];
    return std::binary_search(state.begin(), state.end(), owner);
}

void ApplyContourLimit(TDelaunay& store, const std::filesystem::path& file, Progress& progress)
{
    ConstraintRegions triangleByTriangle;
    ApplyContourLimit(store, file, progress, triangleByTriangle);
}

// Marks triangles without deleting or renumbering them, so regions built here still fit a later
// ApplyExclusionAreas. A cancel in the loop keeps the marks made so far.
void ApplyContourLimit(TDelaunay& store, const std::filesystem::path& file, Progress& progress,
                       ConstraintRegions& regions)
{
    if (!std::filesystem::exists(file))
        return;
    progress.status("Processando Limite das Curvas . . .");
    const std::vector<PolygonVertex> polygon = ReadLimitPolygon(store, file);
    if (polygon.empty())
        return;
    if (!regions.prepare(store, progress))
        return;
    const bool byEdges = regions.decides(kLimitOwner);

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
        if (byEdges) {
            if (!regions.inside(t, kLimitOwner))
                tri.Removed = 1;
            continue;
        }
        const TVertex &p1 = store.Vertex[tri.P1], &p2 = store.Vertex[tri.P2],
                      &p3 = store.Vertex[tri.P3];
        // Corners moved onto the limit lie on its border and say nothing about the side, so the
        // incenter alone decides.
        const PolygonVertex centre = Incenter(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y);
        if (!InsidePolygon(polygon, centre.X, centre.Y))
            tri.Removed = 1;
    }
}

void ApplyExclusionAreas(TDelaunay& store, const std::filesystem::path& file, Progress& progress)
{
    ConstraintRegions triangleByTriangle;
    ApplyExclusionAreas(store, file, progress, triangleByTriangle);
}

void ApplyExclusionAreas(TDelaunay& store, const std::filesystem::path& file, Progress& progress,
                         ConstraintRegions& regions)
{
    if (!std::filesystem::exists(file))
        return;
    progress.status("Processando Área de Exclusão . . .");
    const std::vector<std::vector<PolygonVertex>> polygons = ReadExclusionPolygons(store, file);
    if (!polygons.empty() && !regions.prepare(store, progress))
        return;
    for (std::size_t k = 0; k < polygons.size(); ++k) {
        // Owners count from 1 in list order: the first polygon, k = 0, asks for ExclusionOwner(1).
        const std::int32_t owner = ExclusionOwner(static_cast<std::int32_t>(k) + 1);
        // Asked for each polygon, so one area with contradictory sides falls back to geometry
        // while the others still use the regions.
        const bool byEdges = regions.decides(owner);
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
            // The fallback is stricter than the one for the limit: all three corners must be
            // covered too, so a triangle reaching out of the area stays.
            if (byEdges ? regions.inside(t, owner) : excluded(polygons[k], store, tri))
                tri.Removed = 1;
        }
    }
}

} // namespace dtm
