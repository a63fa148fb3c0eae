// Contour curves as tracing hands them to simplification and the writers.
//
// A curve is a sequence of absolute points (origin already added), in drawing
// order. A level's curves travel as a list; curves emptied while chaining stay
// in the list with no points, and every consumer skips curves with fewer than
// two points. A curve carries neither elevation nor layer: those are the
// program's ContourLevels[LevelIndex] and CurLayer while the level is written.
#pragma once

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

} // namespace dtm
