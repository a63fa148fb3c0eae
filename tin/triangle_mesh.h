// Triangles with their neighbours: what a walk across the surface needs.
//
// Built from the store's triangles 1..count, Removed or not (a triangle the
// filter took out is still part of the triangulation; only a triangle with a
// repeated corner is left out). Corners are held counter-clockwise; side k
// runs from corner k to corner k + 1, and Neighbour(t, k) is the triangle
// across it, -1 on the border. Slots keep the store's triangle numbers.
#pragma once

#include "tin/delaunay.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dtm {

class Progress;

// An edge by its two point numbers, the lower first, as one key.
inline std::uint64_t EdgeKey(std::int32_t a, std::int32_t b)
{
    if (b < a)
        std::swap(a, b);
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
}

class TriangleMesh {
public:
    // False when `progress` asked to stop; the mesh is then unusable.
    bool build(const TDelaunay& store, std::int32_t count, Progress& progress);

    std::int32_t count() const { return count_; }
    bool present(std::int32_t t) const { return corners_[static_cast<std::size_t>(t)][0] != 0; }
    std::int32_t corner(std::int32_t t, int k) const
    {
        return corners_[static_cast<std::size_t>(t)][static_cast<std::size_t>(k % 3)];
    }
    std::int32_t neighbour(std::int32_t t, int k) const
    {
        return neighbours_[static_cast<std::size_t>(t)][static_cast<std::size_t>(k % 3)];
    }
    // Which corner of t is point p, -1 when none.
    int cornerIndex(std::int32_t t, std::int32_t p) const
    {
        const auto& c = corners_[static_cast<std::size_t>(t)];
        return c[0] == p ? 0 : c[1] == p ? 1 : c[2] == p ? 2 : -1;
    }
    // A triangle with corner p, 0 when p is no corner.
    std::int32_t triangleAt(std::int32_t p) const
    {
        return static_cast<std::size_t>(p) < at_.size() ? at_[static_cast<std::size_t>(p)] : 0;
    }
    // The triangles around p, in counter-clockwise order; from the border
    // when p lies on it.
    void around(std::int32_t p, std::vector<std::int32_t>& out) const;

    // Replaces triangle t (counter-clockwise corners); neighbours are set by
    // link().
    void set(std::int32_t t, std::int32_t a, std::int32_t b, std::int32_t c);
    void link(std::int32_t t, int k, std::int32_t n)
    {
        neighbours_[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)] = n;
    }
    void setTriangleAt(std::int32_t p, std::int32_t t) { at_[static_cast<std::size_t>(p)] = t; }

    // Writes the triangles back into the store, clockwise as the store keeps them.
    void store(TDelaunay& store) const;

private:
    std::int32_t count_ = 0;
    std::vector<std::array<std::int32_t, 3>> corners_;
    std::vector<std::array<std::int32_t, 3>> neighbours_;
    std::vector<std::int32_t> at_;
};

} // namespace dtm
