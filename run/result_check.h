// The program's check of its own result (dtm-batch --check).
//
// No peer checks what the program draws, so the program can look again at
// what it made, by other means than the ones that made it: the surface right
// before the curves are traced on it, the curves as they are written. Each
// check gives one line, "Verificação: <what>: ok (...)" or
// "Verificação: <what>: FALHOU (...)" with the first place it failed at.
//
// The surface: every triangle has an area; no two triangles overlap (around
// every point the triangles' corners follow each other without overlapping,
// and the border edges never cross); every hole inside the surface is
// explained by an exclusion area, the limit or a side longer than
// "Dist. Máxima:"; every constraint piece forced in (break lines and, with
// break lines, the limit's and exclusion areas' sides, as Linhas holds them)
// is a chain of edges along its whole length, or runs where no triangle is;
// no triangle lies outside the limit or inside an exclusion area. With break
// lines those polygons are the pieces forced in, and a side through a
// triangle is a fault; without, they are read from their files and trimmed
// triangle by triangle, so a triangle a side crosses is let be. The curves:
// every point of every curve lies on the surface at its level; no two curves
// cross, of one level or of two; each curve is closed or ends on the
// surface's border. Splines are taken as a CAD draws them for their
// crossings and their ends: each knot interval as a cubic in Bézier form,
// halved until within a micrometre of its chords, with no crossing counted
// within a tenth of a millimetre of a point two curves pass through; their
// level is checked at the traced or simplified points they are made from.
// Curves written as polylines are held to never crossing exactly.
#pragma once

#include "contour/curves.h"
#include "contour/spline_crossings.h" // SplineCurve
#include "contour/spline_curve.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dtm {

class Program;

// A surface triangle by its point numbers, clockwise.
struct CheckedTriangle {
    std::int32_t a = 0, b = 0, c = 0;
};

class ResultCheck {
public:
    struct Line {
        std::string what;
        bool ok = true;
        std::string detail;
    };

    // After the surface stages, before tracing changes the surface: checks it
    // and keeps its triangles for the curves.
    void checkSurface(const Program& program);
    // One level's curves as they are written: as polylines, or, given
    // `splines` (one per curve, as MakeCrossingFreeSplines decided them), as
    // control-point or fit-point splines.
    void recordLevel(long double elevation, const tCurveList& curves,
                     const std::vector<SplineCurve>* splines = nullptr, bool controlPoints = true);
    // After the drawing is written.
    void checkCurves(const Program& program);

    const std::vector<Line>& lines() const { return lines_; }
    bool failed() const;
    // "Verificação: ..." lines, one per check.
    std::vector<std::string> report() const;

private:
    struct Level {
        long double elevation;
        tCurveList curves; // as traced or simplified
        // Per curve, the spline as drawn: the Bézier control points of its
        // knot intervals, four an interval; empty where the curve is drawn as
        // its polyline.
        std::vector<std::vector<Vec2>> drawn;
    };
    struct BorderEdge {
        std::int32_t from, to;
    };
    // The elevations a triangle spans, rounded outwards: most triangles hold
    // no level, and the curve check passes them by without their corners.
    struct ElevationSpan {
        float low, high;
    };
    std::vector<CheckedTriangle> triangles_; // the surface the curves are traced on
    std::vector<ElevationSpan> spans_;       // one per triangle
    std::vector<BorderEdge> border_;         // its edges with a triangle on one side only
    std::vector<Level> levels_;
    bool surfaceTaken_ = false;
    std::vector<Line> lines_;
};

} // namespace dtm
