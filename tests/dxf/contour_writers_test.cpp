/*
 * Runs the contour writers into memory and compares the DXF lines they leave, two lines to a
 * group. A Writer bundles the output, handle counter, style and level; the writing tests call
 * polylines() or labels() on it and then split what was written. The polyline writer adds the
 * labels of a master level itself, so one call can yield both kinds of entity, while labels()
 * drives the label writer alone. In both calls the last argument is the index of the last element,
 * not a count. Two pure helpers, the drawability check and the text angle, are tested by table.
 */
#include "dxf/contour_writers.h"

#include "base/number_forms.h"
#include "base/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dtm {
namespace {

// Level 722.5 of layer `layer` written into memory, labels on, 2D; a master
// level when the layer is "Curvas_Mestras".
struct Writer {
    GroupWriter out;
    std::int32_t HandleSeed = 100;
    // Built on the two members above, which must stay declared before it. It works on this
    // object's counter, so a test reads the new seed from HandleSeed after writing.
    EntityOutput to;
    ContourStyle style{CurveKind::Polyline, 4, false, true, 2, "2mm"};
    ContourLevel level;
    explicit Writer(const std::string& layer, std::int32_t version = 15)
        : to{out, HandleSeed, version}, level{722.5L, layer, layer == "Curvas_Mestras"}
    {
    }
    std::int32_t polylines(const tCurveList& curves, std::int32_t high)
    {
        return WriteContourPolylines(to, style, level, curves, high);
    }
    void labels(const std::vector<tPonto>& P, std::int32_t H)
    {
        WriteContourLabels(to, style, level, P, H);
    }
    std::vector<std::string> written() const { return splitLines(out.memory()); }
};

// The ends are compared axis by axis: (0.0009, -0.0009) lies about 0.00127 from the start yet
// counts as back at it, while 0.001 on one axis counts as apart.
TEST(IsDrawableCurve, Cases)
{
    const struct {
        std::vector<tPonto> pts;
        bool drawable;
    } cases[] = {
        {{}, false},
        {{{1, 1}}, false},
        {{{1, 1}, {1, 1}}, true}, // a zero-length polyline is still written
        {{{0, 0}, {5, 5}, {0.0009, -0.0009}}, false},
        {{{0, 0}, {5, 5}, {0.001, 0}}, true},
        {{{0, 0}, {5, 5}, {0, 0}, {1, 1}}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDrawableCurve(c.pts), c.drawable) << c.pts.size();
}

TEST(WriteContourPolylines, AMasterCurveWithItsLabels)
{
    Writer w("Curvas_Mestras");
    tCurveList curves = {{{{660000, 7196000}, {660010, 7196000}}}, {{{1, 1}}}};
    // The result counts the curves drawn: the second has a single point, is skipped, and leaves 1.
    EXPECT_EQ(w.polylines(curves, 1), 1);
    const auto out = w.written();
    const std::vector<std::string> polyline = {"  0",  "LWPOLYLINE",
                                               "  5",  "00066",
                                               "100",  "AcDbEntity",
                                               "  8",  "Curvas_Mestras",
                                               "100",  "AcDbPolyline",
                                               "  90", "2",
                                               "  70", "0",
                                               "  43", "0.0",
                                               "  38", "0",
                                               "  10", SciReal(660000),
                                               "  20", SciReal(7196000),
                                               "  10", SciReal(660010),
                                               "  20", SciReal(7196000),
                                               "1001", "CURVAS",
                                               "1002", "{",
                                               "1000", "722.5",
                                               "1000", "MESTRA",
                                               "1002", "}"};
    ASSERT_GE(out.size(), polyline.size());
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + polyline.size()), polyline);
    EXPECT_EQ(std::count(out.begin(), out.end(), "TEXT"), 2); // an open curve: both ends
    EXPECT_EQ(out.size(), polyline.size() + 2 * 36);
    // The polyline moves the counter by 3 and takes the number just below the new value, 102 or
    // hex 66; each label moves it by 2, so it ends at 107.
    EXPECT_EQ(w.HandleSeed, 100 + 3 + 2 * 2); // the one-point curve moved nothing
}

TEST(WriteContourPolylines, AuxiliaryAnd3DCurves)
{
    Writer w("Curvas_Auxiliares");
    w.style.curves3D = true;
    tCurveList curves = {{{{0, 0}, {10, 0}, {10, 10}}}};
    w.polylines(curves, 0);
    const auto out = w.written();
    // With curves3D on, group 38 carries the level; the 2D polyline above has 0 there.
    EXPECT_EQ(std::find(out.begin(), out.end(), "  38")[1], "722.5");
    EXPECT_EQ(std::count(out.begin(), out.end(), "MESTRA"), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), "TEXT"), 0); // labels only on master curves
}

// A direction that would put the text on its head is turned by 180 degrees: (-1, 1) points to 135
// and gives 315. Straight up, 90, becomes 270, and a direction without length gives 0.
TEST(ReadableTextAngle, NeverUpsideDown)
{
    const struct {
        long double dx, dy, angle;
    } cases[] = {
        {1, 0, 0},    {0, 1, 270},  {-1, 0, 0}, {0, -1, 270},
        {-1, 1, 315}, {-1, -1, 45}, {1, 1, 45}, {0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(ReadableTextAngle(10, 20, 10 + c.dx, 20 + c.dy)),
                    static_cast<double>(c.angle), 1e-12)
            << static_cast<double>(c.dx) << "," << static_cast<double>(c.dy);
}

TEST(WriteContourLabels, ClosedCurvesAndVersions)
{
    const struct {
        std::int32_t version;
        std::size_t linesPerLabel;
    } versions[] = {{14, 28}, {15, 36}};
    for (const auto& v : versions) {
        Writer w("Curvas_Mestras", v.version);
        // The last point is 0.0005 from the first on both axes, near enough to count as closed, so
        // no second label is written at the other end.
        const std::vector<tPonto> closed = {{0, 0}, {10, 0}, {10, 10}, {0.0005, 0.0005}};
        w.labels(closed, 3);
        const auto out = w.written();
        EXPECT_EQ(out.size(), v.linesPerLabel) << v.version; // one label for a closed curve
        EXPECT_EQ(std::find(out.begin(), out.end(), "  30")[1], "0");
        EXPECT_EQ(std::find(out.begin(), out.end(), "  1")[1], "722.5");
    }
    Writer w("Curvas_Mestras");
    const std::vector<tPonto> stops = {{0, 0}, {10, 5}, {10, 5}}; // the last two points coincide
    w.labels(stops, 2);
    const auto out = w.written();
    // The first rotation written is 0, the answer for two equal points. The opening segment from
    // (0, 0) to (10, 5) would have given about 26.6 degrees.
    EXPECT_EQ(std::find(out.begin(), out.end(), " 50")[1], SciReal(0));
}

} // namespace
} // namespace dtm
