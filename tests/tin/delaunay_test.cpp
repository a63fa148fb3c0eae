/*
 * Exercises the storage side of TDelaunay without running a triangulation: array sizes, failed
 * requests, adding points and lines, resetting and moving the origin. A store is used in the order
 * AllocateArrays, Reset, then AddPoint or AddLine, and NextPoint and NextLine name the next free
 * slot, counting from 1. Stored coordinates are relative to OriginX and OriginY, so both have to
 * move together. Failures arrive as StoreError, and the tests fix its text as well as the state
 * left behind.
 */
#include "base/error.h"
#include "tin/delaunay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dtm {
namespace {

TEST(TDelaunay, AllocateArraysSizesAndZeroFills)
{
    TDelaunay store;
    store.AllocateArrays(10);
    // For 10 points the expected sizes fit 10 + 3 = 13 vertices, 2 * 13 + 10 = 36 triangles and 5
    // * 13 = 65 lines.
    EXPECT_EQ(store.PointCapacity, 13);
    EXPECT_EQ(store.TriangleCapacity, 36);
    ASSERT_EQ(store.Vertex.size(), 13u);
    EXPECT_EQ(store.Triangle.size(), 36u);
    EXPECT_EQ(store.Vizinhos.size(), 36u);
    EXPECT_EQ(store.LineCapacity(), 65);
    for (const TVertex& v : store.Vertex)
        EXPECT_TRUE(v.X == 0 && v.Y == 0 && v.Z == 0 && v.Skip == 0);
    EXPECT_DOUBLE_EQ(store.TotalBytesRequested, 65 * 48 + 13 * 32 + 36 * 16 + 36 * 16);
}

TEST(TDelaunay, ALaterAllocationEnlargesAllButLinhas)
{
    TDelaunay store;
    store.AllocateArrays(10);
    store.Reset();
    store.AddPoint(1, 2, 3);
    store.AllocateArrays(100);
    EXPECT_EQ(store.PointCapacity, 103);
    EXPECT_EQ(store.Vertex.size(), 103u);
    EXPECT_EQ(store.Triangle.size(), 216u);
    // Linhas keeps the 65 slots of the first call, since AddLine extends it on demand.
    EXPECT_EQ(store.LineCapacity(), 65);
    EXPECT_EQ(store.Vertex[1].X, 0); // old contents are discarded
}

TEST(TDelaunay, AFailedAllocationReportsAndLeavesAnEmptyStore)
{
    TDelaunay store;
    store.AllocateArrays(10);
    const double before = store.TotalBytesRequested;
    const std::int64_t n = 3'000'000'000; // more slots than a 32-bit index can reach
    try {
        store.AllocateArrays(n);
        FAIL() << "no error";
    } catch (const StoreError& e) {
        // Linhas exists already, so Vertex is the first array requested, at 32 bytes a slot. The
        // failed request still counts in the total, and the arrays after it add nothing.
        const double local = static_cast<double>(n + 3) * 32;
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("Falta de Memória. Vertex - ", 0), 0u) << message;
        EXPECT_NE(message.find(" - Espaço Local=93750000.09375MB - espaço Total="),
                  std::string::npos)
            << message;
        EXPECT_DOUBLE_EQ(store.TotalBytesRequested, before + local);
        EXPECT_EQ(message.substr(message.size() - 2), "MB");
    }
    EXPECT_EQ(store.PointCapacity, 0);
    EXPECT_EQ(store.NextPoint, 1);
    EXPECT_THROW(store.AddPoint(1, 1, 1), StoreError);
}

TEST(TDelaunay, LinhasIsTheFirstRequestOfAFreshStore)
{
    TDelaunay store;
    try {
        store.AllocateArrays(3'000'000'000);
        FAIL() << "no error";
    } catch (const StoreError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Falta de Memória. Linhas - ", 0), 0u) << e.what();
    }
}

TEST(TDelaunay, AddPointFillsFromSlotOneAndNeverPastTheCapacity)
{
    TDelaunay store;
    store.AllocateArrays(2); // 5 slots: 1..4 usable
    store.Reset();
    store.AddPoint(1.5, 2.5, 3.5);
    EXPECT_EQ(store.NextPoint, 2);
    EXPECT_EQ(store.Vertex[1].X, 1.5);
    EXPECT_EQ(store.Vertex[1].Z, 3.5);
    store.AddPoint(2, 2, 2);
    store.AddPoint(3, 3, 3);
    store.AddPoint(4, 4, 4);
    EXPECT_EQ(store.NextPoint, 5);
    try {
        store.AddPoint(5, 5, 5);
        FAIL() << "no error";
    } catch (const StoreError& e) {
        EXPECT_STREQ(e.what(), "Falta espaço para incluir ponto!!!");
    }
    EXPECT_EQ(store.NextPoint, 5);
}

TEST(TDelaunay, AddLineGrowsLinhasKeepingWhatItHolds)
{
    TDelaunay store;
    store.AllocateArrays(0); // 15 Linhas slots
    store.Reset();
    store.Linhas[3].V1 = 7; // a snap left from an earlier use stays
    // The 15 slots run out by the fifteenth line at the latest, so slot 3 has to come through the
    // growth, and through being filled by AddLine, with V1 intact.
    for (int s = 1; s <= 40; ++s)
        store.AddLine(s, 0, s, 1);
    EXPECT_EQ(store.NextLine, 41);
    EXPECT_GE(store.LineCapacity(), 41);
    EXPECT_EQ(store.Linhas[3].V1, 7);
    for (int s = 1; s <= 40; ++s) {
        EXPECT_EQ(store.Linhas[s].X1, s);
        EXPECT_EQ(store.Linhas[s].Ignore, 0);
    }
}

TEST(TDelaunay, ResetClearsRemovedAndTheCounters)
{
    TDelaunay store;
    store.AllocateArrays(5);
    store.TriangleCount = 3;
    for (int t = 1; t <= 4; ++t)
        store.Triangle[t].Removed = 1;
    store.NextPoint = 4;
    store.NextLine = 3;
    store.Reset();
    EXPECT_EQ(store.Triangle[1].Removed + store.Triangle[2].Removed + store.Triangle[3].Removed, 0);
    // Triangle 4 lies beyond the count of 3, so its flag survives: Reset clears flags up to
    // TriangleCount and must do so before zeroing it.
    EXPECT_EQ(store.Triangle[4].Removed, 1);
    EXPECT_EQ(store.NextPoint, 1);
    EXPECT_EQ(store.NextLine, 1);
    EXPECT_EQ(store.TriangleCount, 0);
}

TEST(TDelaunay, SetOriginTruncatesToTenThousands)
{
    // The cut goes toward zero, not down: -1234.5 gives 0 rather than -10000, so relative
    // coordinates can still be negative.
    const struct {
        long double x, y, originX, originY;
    } cases[] = {
        {34512.8L, 7196123.4L, 30000, 7190000},
        {-1234.5L, -10000.0L, 0, -10000},
        {660000.0L, 9999.999L, 660000, 0},
    };
    for (const auto& c : cases) {
        TDelaunay store;
        store.SetOrigin(c.x, c.y);
        EXPECT_EQ(store.OriginX, c.originX);
        EXPECT_EQ(store.OriginY, c.originY);
    }
}

TEST(TDelaunay, ShiftToPositiveKeepsAbsoluteCoordinates)
{
    TDelaunay store;
    store.AllocateArrays(5);
    store.Reset();
    store.SetOrigin(-1234.5L, 7196000.0L);
    // The lowest X, -1234.5, needs one step of 10000 and becomes 8765.5. The lowest Y, -25000.25,
    // needs three, which takes the origin from 7190000 to 7160000.
    store.AddPoint(-1234.5, 10, 1);
    store.AddPoint(50, -25000.25, 2);
    store.AddLine(-1000, 5, 20, -3);
    store.ShiftToPositive();
    EXPECT_EQ(store.OriginX, -10000);
    EXPECT_EQ(store.Vertex[1].X, 8765.5);
    // Lines take the same shift as points, or the two would no longer match on the ground.
    EXPECT_EQ(store.Linhas[1].X1, 9000);
    EXPECT_EQ(store.OriginY, 7160000);
    EXPECT_EQ(store.Vertex[2].Y, 4999.75);
    EXPECT_EQ(store.Linhas[1].Y2, 29997);
    for (std::int32_t p = 1; p < store.NextPoint; ++p) {
        EXPECT_GE(store.Vertex[p].X, 0);
        EXPECT_GE(store.Vertex[p].Y, 0);
    }
    EXPECT_EQ(std::fmod(static_cast<double>(store.OriginY), 10000.0), 0.0);
    // Nothing negative: nothing moves.
    const long double ox = store.OriginX;
    store.ShiftToPositive();
    EXPECT_EQ(store.OriginX, ox);
}

} // namespace
} // namespace dtm
