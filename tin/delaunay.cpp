/*
 * Sizes, fills and shifts the store's arrays, and sends each request for array memory through one
 * routine that counts the bytes and turns a failure into StoreError. AllocateArrays creates the
 * blocks and Reset empties them by rewinding the counters. AddPoint and AddLine then append at
 * NextPoint and NextLine. Points never grow by themselves: ReservePoints must make room first,
 * whereas AddLine enlarges Linhas when it is full. The shifts move points, segments and origin
 * together, so absolute positions stay the same.
 */
#include "tin/delaunay.h"

#include "base/error.h"
#include "base/number_forms.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <new>
#include <system_error>
#include <type_traits>

namespace dtm {
namespace {

constexpr long double kOriginStep = 10000.0L; // the origin is a multiple of this, in metres

// "+ 0" turns the -0 of small negative values into 0.
long double originFor(long double v)
{
    // trunc rounds towards zero: 7423500 gives 7420000, but -2500 gives 0, which lies above the
    // value; shiftAxis corrects for that.
    return std::trunc(v / kOriginStep) * kOriginStep + 0.0L;
}

} // namespace

TDelaunay::TDelaunay() = default;

// The new block is complete before it is swapped in, so on failure `array` keeps its contents. The
// request is added to TotalBytesRequested even when it fails. Other source files can use only the
// element types instantiated below.
template <class T>
void TDelaunay::allocate(ZeroFilledArray<T>& array, std::int64_t count, const char* word)
{
    const double bytes = static_cast<double>(count) * static_cast<double>(sizeof(T));
    TotalBytesRequested += bytes;
    try {
        // Slots are numbered with 32-bit integers, so a larger count is reported as lack of
        // memory.
        if (count > std::numeric_limits<std::int32_t>::max())
            throw std::bad_alloc();
        ZeroFilledArray<T> fresh(static_cast<std::size_t>(count));
        array.swap(fresh);
    } catch (const std::bad_alloc&) {
        throw StoreError(
            Message("Falta de Memória. %s - %s - Espaço Local=%sMB - espaço Total=%sMB",
                    {Message::data(word), Message::data(std::generic_category().message(ENOMEM)),
                     Message::data(General(bytes / 1024)),
                     Message::data(General(TotalBytesRequested / 1024))}));
    }
}

// The work arrays of the triangulation are allocated and counted the same way.
template void TDelaunay::allocate(ZeroFilledArray<TCircle>&, std::int64_t, const char*);
template void TDelaunay::allocate(ZeroFilledArray<std::int32_t>&, std::int64_t, const char*);
template void TDelaunay::allocate(ZeroFilledArray<std::uint8_t>&, std::int64_t, const char*);

// Break lines append triangles beyond the two per point slot the store is sized
// for; doubling keeps the copies few.
void TDelaunay::reserveTriangleSlot(std::int64_t slot)
{
    if (slot < TriangleCapacity)
        return;
    // With 100 slots, asking for slot 100 gives 200; asking for slot 250 gives 251.
    const std::int64_t grown = std::max<std::int64_t>(slot + 1, 2 * std::int64_t{TriangleCapacity});
    const auto enlarge = [this](auto& array, std::int64_t count, const char* word) {
        std::remove_reference_t<decltype(array)> fresh;
        allocate(fresh, count, word);
        std::copy(array.begin(), array.end(), fresh.begin());
        array = std::move(fresh);
    };
    enlarge(Triangle, grown, "Triangle");
    enlarge(Vizinhos, grown, "Vizinhos");
    // Raised only after both arrays have grown: if Vizinhos fails, the old capacity still holds
    // for both.
    TriangleCapacity = static_cast<std::int32_t>(grown);
}

void TDelaunay::ReservePoints(std::int32_t count)
{
    // The new points end at slot NextPoint + count - 1; the 4 is spare room.
    const std::int64_t needed = std::int64_t{NextPoint} + count + 4;
    if (needed <= PointCapacity)
        return;
    const std::int64_t grown = std::max<std::int64_t>(needed, 2 * std::int64_t{PointCapacity});
    ZeroFilledArray<TVertex> fresh;
    allocate(fresh, grown, "Vertex");
    std::copy(Vertex.begin(), Vertex.end(), fresh.begin());
    Vertex = std::move(fresh);
    PointCapacity = static_cast<std::int32_t>(grown);
    // Two triangles a point, as AllocateArrays sizes them.
    reserveTriangleSlot(2 * grown + 9);
}

// For n = 1000 this gives 1003 point slots, 2016 triangle slots and, on first use, 5015 segment
// slots. Stored points and triangles are lost, but counters that still fit keep their values;
// Reset rewinds them.
void TDelaunay::AllocateArrays(std::int64_t n)
{
    const std::int64_t points = n + 3;
    const std::int64_t triangles = 2 * points + 10;
    if (Linhas.empty())
        allocate(Linhas, 5 * points, "Linhas");
    // Drop the old blocks first, so the new ones need not fit beside them.
    Vertex = {};
    Triangle = {};
    Vizinhos = {};
    PointCapacity = TriangleCapacity = 0;
    try {
        allocate(Vertex, points, "Vertex");
        allocate(Triangle, triangles, "Triangle");
        allocate(Vizinhos, triangles, "Vizinhos");
    } catch (const StoreError&) {
        // An empty store can take no writes.
        Vertex = {};
        Triangle = {};
        Vizinhos = {};
        // NextLine stays, because Linhas is not touched by this failure.
        NextPoint = 1;
        TriangleCount = 0;
        throw;
    }
    PointCapacity = static_cast<std::int32_t>(points);
    TriangleCapacity = static_cast<std::int32_t>(triangles);
    // Points and triangles beyond the new capacity no longer exist.
    if (NextPoint > PointCapacity)
        NextPoint = 1;
    if (TriangleCount >= TriangleCapacity)
        TriangleCount = 0;
}

void TDelaunay::Reset()
{
    // Also right for a store without arrays: capacity 0 gives -1 and the loop does not run.
    const std::int32_t last = std::min<std::int32_t>(TriangleCount, TriangleCapacity - 1);
    for (std::int32_t t = 1; t <= last; ++t)
        Triangle[t].Removed = 0;
    NextPoint = 1;
    NextLine = 1;
    TriangleCount = 0;
}

// Sets the origin only; coordinates already stored are not moved, unlike in ShiftX and ShiftY.
void TDelaunay::SetOrigin(long double x, long double y)
{
    OriginX = originFor(x);
    OriginY = originFor(y);
}

void TDelaunay::AddPoint(double x, double y, double z)
{
    // The last slot, PointCapacity - 1, can still be filled, so a store sized for n points takes n
    // + 2.
    if (NextPoint + 1 > PointCapacity)
        throw StoreError("Falta espaço para incluir ponto!!!");
    Vertex[NextPoint] = TVertex{x, y, z, 0};
    ++NextPoint;
}

void TDelaunay::AddLine(double x1, double y1, double x2, double y2)
{
    if (NextLine >= LineCapacity()) {
        // An empty Linhas starts with 16 slots, since doubling 0 would give none.
        const std::int64_t grown =
            std::max<std::int64_t>(16, 2 * static_cast<std::int64_t>(LineCapacity()));
        ZeroFilledArray<TLinha> kept = std::move(Linhas);
        try {
            allocate(Linhas, grown, "Linhas");
        } catch (...) {
            Linhas = std::move(kept); // the segments already stored stay
            throw;
        }
        std::copy(kept.begin(), kept.end(), Linhas.begin());
    }
    TLinha& l = Linhas[NextLine];
    l.X1 = x1;
    l.Y1 = y1;
    l.X2 = x2;
    l.Y2 = y2;
    l.Owner = kBreakLineOwner;
    l.Ignore = 0;
    ++NextLine;
}

void TDelaunay::ShiftToPositive()
{
    // With no points the minimum stays at 9e99 and nothing shifts. Segments are moved along but do
    // not count towards the minimum.
    double minX = 9e99;
    double minY = 9e99;
    for (std::int32_t p = 1; p < NextPoint; ++p) {
        minX = std::min(minX, Vertex[p].X);
        minY = std::min(minY, Vertex[p].Y);
    }
    if (minX < 0)
        ShiftX(minX);
    if (minY < 0)
        ShiftY(minY);
}

// Origin 7420000 and minimum -12500 give a new origin of 7400000 and a delta of 20000, so the
// minimum becomes 7500.
void TDelaunay::shiftAxis(double minimum, long double& origin, double TVertex::*coord,
                          double TLinha::*end1, double TLinha::*end2)
{
    long double newOrigin = originFor(origin + minimum);
    long double delta = origin - newOrigin;
    // Happens when origin + minimum is negative: origin 0 and minimum -2500 give delta 0, so one
    // more step makes the origin -10000 and the minimum 7500. One step is enough, as trunc is off
    // by less than one.
    if (minimum + delta < 0) {
        delta += kOriginStep;
        newOrigin -= kOriginStep;
    }
    const auto d = static_cast<double>(delta);
    for (std::int32_t p = 1; p < NextPoint; ++p)
        Vertex[p].*coord += d;
    for (std::int32_t s = 1; s < NextLine; ++s) {
        Linhas[s].*end1 += d;
        Linhas[s].*end2 += d;
    }
    origin = newOrigin;
}

void TDelaunay::ShiftX(double minimum)
{
    shiftAxis(minimum, OriginX, &TVertex::X, &TLinha::X1, &TLinha::X2);
}

void TDelaunay::ShiftY(double minimum)
{
    shiftAxis(minimum, OriginY, &TVertex::Y, &TLinha::Y1, &TLinha::Y2);
}

void TDelaunay::checkPointRange(std::int32_t lo, std::int32_t hi, const char* operation) const
{
    // An empty range (lo > hi) passes whatever its bounds. The limit is the capacity, not
    // NextPoint, so unused slots are accepted.
    if (lo <= hi && (lo < 1 || hi >= PointCapacity))
        throw InternalError(std::string(operation) + ": point range " + std::to_string(lo) + ".." +
                            std::to_string(hi) + " lies outside the store.");
}

void TDelaunay::checkTriangleRange(std::int32_t lo, std::int32_t hi, const char* operation) const
{
    if (lo <= hi && (lo < 1 || hi >= TriangleCapacity))
        throw InternalError(std::string(operation) + ": triangle range " + std::to_string(lo) +
                            ".." + std::to_string(hi) + " lies outside the store.");
}

} // namespace dtm
