// Contour tracing: every level cuts the triangles of the surface into
// pieces, which are chained into curves.
#pragma once

#include "contour/curves.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dtm {

class TDelaunay;

// Room of the level table.
inline constexpr std::int64_t kMaxContourLevels = 150000;
// A load whose elevation range spans more auxiliary intervals than this
// cannot be calculated.
inline constexpr long double kMaxAuxIntervals = 10000;

// The first level: at or below elevationMin, on a multiple of the master interval.
long double LevelTableStart(long double elevationMin, long double masterInterval);

// The levels from the intervals: a start value at or below ElevationMin on a
// multiple of the master interval, then every auxiliary interval up to
// ElevationMax + 1, each rounded to three decimals. Fills levels[1..count]
// (slot 0 unused) when `levels` is given, and stops counting past `limit`.
// Both intervals must be positive. Returns the number of levels.
std::int64_t BuildLevelTable(long double elevationMin, long double elevationMax,
                             long double masterInterval, long double auxInterval,
                             std::vector<long double>* levels,
                             std::int64_t limit = kMaxContourLevels);

// The number of levels BuildLevelTable makes: counted as it counts them up
// to a little past `limit`, and by the arithmetic of the table beyond (where
// counting one by one would take ages, or never end once adding the interval
// no longer changes the value).
long double LevelCount(long double elevationMin, long double elevationMax,
                       long double masterInterval, long double auxInterval,
                       std::int64_t limit = kMaxContourLevels);

// The master test: the level is a multiple of the master interval (0.0001).
bool IsMasterLevel(long double level, long double masterInterval);

// The levels of BuildLevelTable's table that IsMasterLevel makes masters: the
// first `count` of them from elevationMin to elevationMax, whether more follow
// there, and the step from one master to the next (0 when no second master
// comes within `limit` levels). Both intervals must be positive.
struct MasterLevels {
    std::vector<long double> inRange;
    bool more = false;
    long double step = 0;
};
MasterLevels FindMasterLevels(long double elevationMin, long double elevationMax,
                              long double masterInterval, long double auxInterval,
                              std::size_t count, std::int64_t limit = kMaxContourLevels);

// Cuts the surface triangles with the level: one piece per crossed triangle,
// appended to `pieces`. The triangles must be sorted by Z. `isLast` is true
// for the last level of the table; `markBelow` marks the triangles wholly
// below the level Removed.
void CutTrianglesAtLevel(TDelaunay& store, long double level, bool isLast, bool markBelow,
                         tSegmentos& pieces);

// CutTrianglesAtLevel level after level, with the same pieces in the same
// order, visiting only the triangles still in play: one removed, or wholly
// below a level when `markBelow` marks it, is never looked at again. Make it
// after the triangles are sorted by Z.
// For every point slot, the first slot of a point at the same place (the same
// X, Y and Z). A prepared triangulation brings each triangle's corners anew;
// named by these, neighbouring triangles meet at one edge and one corner, so
// their pieces chain into whole curves.
std::vector<std::int32_t> FirstSlotsAtSamePlace(const TDelaunay& store);

class LevelCutter {
public:
    // `same` (FirstSlotsAtSamePlace, outliving the cutter) names the corners
    // where the store repeats them.
    explicit LevelCutter(TDelaunay& store, const std::vector<std::int32_t>* same = nullptr);
    // A cutter that never writes to the store, for levels cut on another
    // thread: it takes the triangles not Removed now, and where cut() would
    // mark a triangle below the level it only drops it. The pieces are the
    // same, since such a triangle meets no later level.
    static LevelCutter ReadOnly(const TDelaunay& store,
                                const std::vector<std::int32_t>* same = nullptr);
    void cut(long double level, bool isLast, bool markBelow, tSegmentos& pieces);

private:
    LevelCutter(const TDelaunay& store, bool readOnly, const std::vector<std::int32_t>* same);
    const TDelaunay& store_;
    TDelaunay* writable_;            // null for a read-only cutter
    std::vector<std::int32_t> live_; // in triangle order
    const std::vector<std::int32_t>* same_;
};

// Turns each piece so that X1 <= X2 and sorts the pieces by X1, with the
// store's quicksort (so equal keys keep the order the CAD side has seen).
void SortPiecesByX(tSegmentos& pieces);

// Chains the pieces into curves with absolute coordinates, by where the
// pieces end on the surface (K1, K2, as the cut sets them): from the lowest
// untaken piece in X order, each curve grows on from its second end until it
// closes or nothing goes on, then from its first end.
void ChainSegments(tSegmentos& pieces, long double originX, long double originY,
                   tCurveList& curves);

} // namespace dtm
