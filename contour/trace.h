// Contour tracing: every level cuts the triangles of the surface into
// segments, which are chained into curves and handed to the curve writer.
#pragma once

#include "contour/curves.h"

#include <cstdint>
#include <vector>

namespace dtm {

class Program;
class TDelaunay;

// Room of the level table.
inline constexpr std::int64_t kMaxContourLevels = 150000;

// The first level: at or below elevationMin, on a multiple of the master interval.
long double LevelTableStart(long double elevationMin, long double masterInterval);

// The levels from the intervals: a start value at or below ElevationMin on a
// multiple of the master interval, then every auxiliary interval up to
// ElevationMax + 1, each rounded to three decimals. Fills levels[1..count]
// (slot 0 unused) when `levels` is given, and stops counting past `limit`.
// Both intervals must be positive. Returns the number of levels.
std::int64_t BuildLevelTable(long double elevationMin, long double elevationMax,
                             long double masterInterval, long double auxInterval,
                             std::vector<long double>* levels, std::int64_t limit = kMaxContourLevels);

// The master test: the level is a multiple of the master interval (0.0001).
bool IsMasterLevel(long double level, long double masterInterval);

// Cuts the surface triangles with the level: one segment per crossed triangle,
// appended to the store's Linhas (relative coordinates). The triangles must be
// sorted by Z. `isLast` is true for the last level of the table; `markBelow`
// marks the triangles wholly below the level Removed.
void CutTrianglesAtLevel(TDelaunay& store, long double level, bool isLast, bool markBelow);

// The greedy pass: sorts Linhas[1..NextLine-1] by X; each new curve starts at
// the first end of the lowest untaken segment and grows, in segment order, by
// every untaken segment with an end at its current last point (0.001).
void ChainGreedy(TDelaunay& store, tCurveList& curves);

// Joins curve pieces end to end (reversing where needed) until nothing joins;
// joined-away curves stay in the list, empty.
void JoinCurvePieces(tCurveList& curves);

// Chains Linhas[1..NextLine-1] into curves with absolute coordinates: a
// greedy pass over the segments in X order, then passes that join pieces
// until none joins.
void ChainSegments(TDelaunay& store, tCurveList& curves);

// The whole stage: level table, classification, every level cut, chained,
// simplified when asked and written; dtm.cur holds "eof" at its end.
void TraceContours(Program& program);

} // namespace dtm
