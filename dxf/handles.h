// The entity-handle counter (the program's HandleSeed).
//
// It starts at 100 after a load (500000 in the prepared-triangulation modes)
// and only ever grows while the program runs. Each item below advances it by a
// fixed amount; an entity takes the value reached part-way as its handle, so
// every handle written stays below the final counter, which CloseDrawing puts
// into $HANDSEED. The header template's own handles end at 2F.
//
//   item              handle written        advance   only when
//   face              seed + 1              2         CadVersion >= 15
//   triangle number   seed + 1              2         CadVersion >= 15
//   polyline          seed + 2              3         always
//   spline            seed + 1              2         always
//   label             seed + 1              2         CadVersion >= 15
//   contour level     none                  1         the level traced a segment
#pragma once

#include <cstdint>
#include <optional>

namespace dtm {

enum class HandledItem { Face, TriangleNumber, Polyline, Spline, Label, ContourLevel };

// Advances the counter for one item and returns the handle it writes, or
// nothing when it writes none (a contour level; faces and texts below CAD
// version 15, which also leave the counter where it was).
std::optional<std::int32_t> AdvanceHandleSeed(std::int32_t& seed, std::int32_t cadVersion,
                                              HandledItem item);

} // namespace dtm
