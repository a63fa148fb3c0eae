/*
 * Feeds one level of four curves to SendDrawnCurves and records what reaches the sink, once as
 * polylines and once for each spline kind. Curves that the drawing leaves out must not arrive, so
 * the sink's list is shorter than the input and its positions differ: input 1 and 3 become 0 and
 * 1. Splines need a list of decisions made beforehand, one entry per input curve.
 */
#include "dxf/drawn_curves.h"

#include <gtest/gtest.h>

namespace dtm {
namespace {

struct Recorded {
    std::vector<Vec2> points;
    bool closed;
};

struct Recorder : DrawnCurveSink {
    std::vector<Recorded> curves;
    void curve(const ContourLevel&, const std::vector<Vec2>& points, bool closed) override
    {
        // Copies the points, so a recording stays valid after the call that delivered it.
        curves.push_back({points, closed});
    }
};

// A level of four curves: a lone point and a there-and-back, which the
// drawing leaves out, an open bend and a closed square.
const tCurveList kCurves = {
    {{{5, 5}}},
    {{{0, 0}, {10, 0}, {10, 10}}},
    {{{0, 0}, {1, 0}, {0.0005, 0}}},
    {{{20, 20}, {30, 20}, {30, 30}, {20, 30}, {20, 20}}},
};

void expectSame(const std::vector<tPonto>& traced, const std::vector<Vec2>& drawn)
{
    // Ends this helper on a mismatch and so keeps the loop within both vectors. The comparison
    // below is exact because polyline points pass through without arithmetic.
    ASSERT_EQ(drawn.size(), traced.size());
    for (std::size_t i = 0; i < traced.size(); ++i) {
        EXPECT_EQ(drawn[i].x, traced[i].X);
        EXPECT_EQ(drawn[i].y, traced[i].Y);
    }
}

TEST(SendDrawnCurves, PolylinesAsTheyAreAndOnlyTheDrawableOnes)
{
    Recorder sink;
    SendDrawnCurves(sink, ContourStyle{}, ContourLevel{800, "Curvas", false}, kCurves, 3);
    ASSERT_EQ(sink.curves.size(), 2u);
    expectSame(kCurves[1].Pontos, sink.curves[0].points);
    expectSame(kCurves[3].Pontos, sink.curves[1].points);
    EXPECT_FALSE(sink.curves[0].closed);
    // The square is closed because its last point repeats its first; that fifth point is still
    // delivered along with the flag.
    EXPECT_TRUE(sink.curves[1].closed);
}

TEST(SendDrawnCurves, SplinesAtTheDrawingsSegmentsAndHeldOnesAsPolylines)
{
    for (const CurveKind kind : {CurveKind::ControlPointSpline, CurveKind::FitPointSpline}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ContourStyle style;
        style.kind = kind;
        const SplineForm form = SplineFormFor(kind == CurveKind::ControlPointSpline, 4);
        // The square is held as its polyline, as the crossing step may decide.
        std::vector<SplineCurve> decided(kCurves.size());
        // Entries share their index with kCurves. Those at 0 and 2 stay empty, since these curves
        // are never drawn. The traced points are lengthened for the form first and only then
        // turned into spline points.
        decided[1].points = SplinePoints(LengthenedForSpline(kCurves[1].Pontos, form), form);
        decided[3].asPolyline = true;
        Recorder sink;
        SendDrawnCurves(sink, style, ContourLevel{800, "Curvas", false}, kCurves, 3, &decided);
        ASSERT_EQ(sink.curves.size(), 2u);
        const std::vector<Vec2>& bend = sink.curves[0].points;
        ASSERT_GT(bend.size(), 2u);
        // Each span adds kDrawingSplineSegments points after the one shared starting point, so the
        // count less one divides evenly.
        EXPECT_EQ((bend.size() - 1) % kDrawingSplineSegments, 0u);
        EXPECT_NEAR(bend.front().x, 0, 1e-12);
        EXPECT_NEAR(bend.front().y, 0, 1e-12);
        EXPECT_NEAR(bend.back().x, 10, 1e-12);
        EXPECT_NEAR(bend.back().y, 10, 1e-12);
        EXPECT_FALSE(sink.curves[0].closed);
        expectSame(kCurves[3].Pontos, sink.curves[1].points);
        EXPECT_TRUE(sink.curves[1].closed);
    }
}

} // namespace
} // namespace dtm
