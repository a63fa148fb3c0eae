/*
 * Pins down how the handle counter moves for each kind of item, first one step at a time by table,
 * then over a mixed run. AdvanceHandleSeed changes the seed in place and returns the handle to
 * write, or nothing when the item has none. The drawing later stores the final seed as the next
 * free handle, so it must lie above all handles given out.
 */
#include "dxf/handles.h"

#include <gtest/gtest.h>

namespace dtm {
namespace {

// Most items take seed + 1 and leave seed + 2. A polyline skips one more: from 101 it takes 103
// and leaves 104. A contour level only uses up a number. In R12, faces and texts leave the counter
// alone, but levels and curves still move it.
TEST(HandleSeed, EachItemAdvancesAsTheDrawingNeeds)
{
    constexpr std::optional<std::int32_t> none;
    const struct {
        const char* name;
        HandledItem item;
        std::int32_t cadVersion;
        std::int32_t seed;
        std::optional<std::int32_t> handle;
        std::int32_t seedAfter;
    } cases[] = {
        {"first face of a drawing", HandledItem::Face, 15, 100, 101, 102},
        {"triangle number", HandledItem::TriangleNumber, 15, 102, 103, 104},
        {"label", HandledItem::Label, 15, 100, 101, 102},
        {"polyline after its level", HandledItem::Polyline, 15, 101, 103, 104},
        {"spline", HandledItem::Spline, 15, 500000, 500001, 500002},
        {"contour level", HandledItem::ContourLevel, 15, 100, none, 101},
        {"R12 face has no handle", HandledItem::Face, 14, 100, none, 100},
        {"R12 triangle number", HandledItem::TriangleNumber, 14, 100, none, 100},
        {"R12 label", HandledItem::Label, 14, 100, none, 100},
        {"R12 polyline still counts", HandledItem::Polyline, 14, 101, 103, 104},
        {"R12 spline still counts", HandledItem::Spline, 14, 100, 101, 102},
        {"R12 contour level", HandledItem::ContourLevel, 14, 100, none, 101},
    };
    for (const auto& c : cases) {
        std::int32_t seed = c.seed;
        EXPECT_EQ(AdvanceHandleSeed(seed, c.cadVersion, c.item), c.handle) << c.name;
        EXPECT_EQ(seed, c.seedAfter) << c.name;
    }
}

TEST(HandleSeed, HandlesStayBelowTheFinalCounterAndNeverRepeat)
{
    std::int32_t seed = 100;
    std::vector<std::int32_t> handles;
    const HandledItem run[] = {HandledItem::Face,         HandledItem::Face,
                               HandledItem::ContourLevel, HandledItem::Polyline,
                               HandledItem::Label,        HandledItem::ContourLevel,
                               HandledItem::Spline,       HandledItem::TriangleNumber};
    for (HandledItem item : run)
        if (const auto h = AdvanceHandleSeed(seed, 15, item))
            handles.push_back(*h);
    // Eight items give six handles, as the two levels have none: 101, 103, 107, 109, 112 and 114,
    // with the seed ending at 115.
    ASSERT_EQ(handles.size(), 6u);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        EXPECT_LT(handles[i], seed);
        if (i > 0) {
            EXPECT_GT(handles[i], handles[i - 1]);
        }
    }
}

} // namespace
} // namespace dtm
