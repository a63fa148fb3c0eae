// Where the entity writers put what they write.
//
// A drawing for CAD version 15 (AutoCAD 2000) or later is the full one: the
// header template, a handle on every entity and subclass markers. Below that
// the short R12 frame is written, and faces and texts go without handles.
#pragma once

#include "dxf/group_writer.h"
#include "dxf/handles.h"

#include <cstdint>
#include <optional>

namespace dtm {

inline constexpr std::int32_t kFirstFullDrawingVersion = 15;

inline bool IsFullDrawing(std::int32_t cadVersion)
{
    return cadVersion >= kFirstFullDrawingVersion;
}

// The open drawing, the program's handle counter and the CAD version the
// drawing is written for.
struct EntityOutput {
    GroupWriter& out;
    std::int32_t& handleSeed;
    std::int32_t cadVersion;

    bool full() const { return IsFullDrawing(cadVersion); }
    // See AdvanceHandleSeed.
    std::optional<std::int32_t> advance(HandledItem item)
    {
        return AdvanceHandleSeed(handleSeed, cadVersion, item);
    }
};

} // namespace dtm
