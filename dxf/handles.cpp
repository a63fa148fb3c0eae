/*
 * Steps the caller's counter by an amount fixed per kind of item, in two parts, and returns the
 * value reached between them as the handle.
 */
#include "dxf/handles.h"

#include "dxf/entity_output.h"

#include <cassert>
#include <limits>

namespace dtm {
namespace {

struct Advance {
    int beforeHandle; // advances up to the value written
    int afterHandle;  // advances after it
    bool onlyFullHeader;
    bool writesHandle;
};

Advance advanceOf(HandledItem item)
{
    switch (item) {
    case HandledItem::Face:
    case HandledItem::TriangleNumber:
    case HandledItem::Label:
        return {1, 1, true, true};
    case HandledItem::Polyline: // once more before its "  0" line
        return {2, 1, false, true};
    case HandledItem::Spline:
        return {1, 1, false, true};
    case HandledItem::ContourLevel:
        return {1, 0, false, false};
    }
    assert(false && "every item has an advance");
    return {0, 0, false, false};
}

} // namespace

std::optional<std::int32_t> AdvanceHandleSeed(std::int32_t& seed, std::int32_t cadVersion,
                                              HandledItem item)
{
    const Advance a = advanceOf(item);
    // Tested before any addition, so a skipped item leaves no gap in the numbering.
    if (a.onlyFullHeader && !IsFullDrawing(cadVersion))
        return std::nullopt;
    // No item advances by more than 3, so this one check covers both additions.
    assert(seed <= std::numeric_limits<std::int32_t>::max() - 3 &&
           "two thousand million handles do not fit a drawing");
    // With the seed at 100, a polyline returns 102 and leaves 103; a spline after it returns 104
    // and leaves 105.
    seed += a.beforeHandle;
    const std::int32_t handle = seed;
    seed += a.afterHandle;
    if (!a.writesHandle)
        return std::nullopt;
    return handle;
}

} // namespace dtm
