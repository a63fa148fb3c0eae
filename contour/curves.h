// Contour curves as tracing hands them to simplification and the writers.
//
// A level's triangles are first cut into pieces: one segment per crossed
// triangle, in coordinates relative to the store's origin, in a list of the
// level's own. Chaining joins them into curves: a curve is a sequence of
// absolute points (origin already added), in drawing order. A level's curves
// travel as a list; curves emptied while chaining stay in the list with no
// points, and every consumer skips curves with fewer than two points. A curve
// carries neither elevation nor layer: the writers get those with the level.
#pragma once

#include <cstdint>
#include <vector>

namespace dtm {

struct tPonto {
    double X = 0;
    double Y = 0;
};

struct tPontos {
    std::vector<tPonto> Pontos;
};

using tCurveList = std::vector<tPontos>;

// A piece of a contour: where one level crosses one triangle.
struct tSegmento {
    double X1 = 0, Y1 = 0;
    double X2 = 0, Y2 = 0;
    std::uint8_t Taken = 0; // 1 once chained into a curve
    // Where each end lies on the surface, as tracing cut it: a corner's point
    // number, or an edge as (lower point << 32 | higher point); 0 = unknown.
    // Pieces of neighbouring triangles meet where these are equal.
    std::uint64_t K1 = 0, K2 = 0;
};

// The pieces of one level, 0-based.
using tSegmentos = std::vector<tSegmento>;

} // namespace dtm
