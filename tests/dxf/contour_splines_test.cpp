/*
 * Checks the SPLINE entities that WriteContourSplines produces by writing small hand-made curves
 * to memory and comparing the text, either whole or by group code. A Splines object holds the
 * output, the handle counter, the style and the level. A test changes the style or level first,
 * then calls write, and finally reads written, often through values. Output and handles accumulate
 * on one object, so the table-driven tests build a fresh one for each case. Expected counts depend
 * on curve kind, smoothing degree and segment shape together, so a change to one rule can shift
 * several tests.
 */
#include "dxf/contour_writers.h"

#include "base/number_forms.h"
#include "base/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dtm {
namespace {

constexpr CurveKind kControlPoints = CurveKind::ControlPointSpline,
                    kFitPoints = CurveKind::FitPointSpline;

tPontos curve(std::vector<tPonto> points)
{
    return {std::move(points)};
}

// Level 720 of the auxiliary layer written in memory, with the window's
// defaults: control points, smoothing degree 4, 2D, labels on.
struct Splines {
    GroupWriter out;
    // With the seed at 100 the first spline gets handle 00065, hexadecimal for 101, and leaves the
    // seed at 102.
    std::int32_t HandleSeed = 100;
    // Works on the two members above, so the tests can read the text and the advanced seed after a
    // call. Members are initialised in declaration order, so keep this one after them.
    EntityOutput to{out, HandleSeed, 15};
    ContourStyle style{kControlPoints, 4, false, true, 0, "2mm"};
    ContourLevel level{720, "Curvas_Auxiliares", false};

    explicit Splines(CurveKind kind = kControlPoints, int degree = 4)
    {
        style.kind = kind;
        style.smoothingDegree = degree;
    }
    // Takes the curves by value so that a test can pass a braced list.
    std::int32_t write(tCurveList curves)
    {
        // The last argument is the highest index, not a count: an empty list gives -1, which
        // writes nothing.
        return WriteContourSplines(to, style, level, curves,
                                   static_cast<std::int32_t>(curves.size()) - 1);
    }
    std::vector<std::string> written() const { return splitLines(out.memory()); }
};

// The values following every occurrence of a group code line.
std::vector<std::string> values(const std::vector<std::string>& w, std::string_view code)
{
    std::vector<std::string> out;
    // Lines come in pairs, code then value. Stepping by two keeps a value that happens to look
    // like a code from matching. Codes are compared with their padding, so "  10" and " 50" must
    // be spelt exactly as written.
    for (std::size_t k = 0; k + 1 < w.size(); k += 2)
        if (w[k] == code)
            out.push_back(w[k + 1]);
    return out;
}

TEST(WriteContourSplines, ControlPointsOfTheWorkedExample)
{
    // Degree 4 cuts each segment into three pieces. The three points become 1 + 1 + (2 + 1) + (1 +
    // 2 + 1 + 1) + 1 = 11 control points, and a cubic spline needs four knots more than that,
    // hence the 15 in group 72.
    Splines x;
    x.write({curve({{0, 0}, {10, 10}, {20, 0}})});
    const std::vector<std::string> expected = {
        "  0", "SPLINE", "  5", "00065", "330", "2", "100", "AcDbEntity", "  8",
        "Curvas_Auxiliares", "100", "AcDbSpline", "  70", "     8", "  71", "     3", "  72", "15",
        "  73", "    11", "  74", "0", "  40", "0", "  40", "0", "  40", "0", "  40", "0", "  40",
        "1", "  40", "1", "  40", "2", "  40", "2", "  40", "3", "  40", "3", "  40", "4", "  40",
        "5", "  40", "5", "  40", "5", "  40", "5",
        // The doubled start, two thirds of the first segment, the corner,
        // then the last segment with its 5 % and 95 % points, the doubled end.
        "  10", " 0.00000000000000E+0000", "  20", " 0.00000000000000E+0000", "  30", "0.00",
        "  10", " 0.00000000000000E+0000", "  20", " 0.00000000000000E+0000", "  30", "0.00",
        "  10", " 3.33333333333333E+0000", "  20", " 3.33333333333333E+0000", "  30", "0.00",
        "  10", " 6.66666666666667E+0000", "  20", " 6.66666666666667E+0000", "  30", "0.00",
        "  10", " 1.00000000000000E+0001", "  20", " 1.00000000000000E+0001", "  30", "0.00",
        "  10", " 1.05000000000000E+0001", "  20", " 9.50000000000000E+0000", "  30", "0.00",
        "  10", " 1.33333333333333E+0001", "  20", " 6.66666666666667E+0000", "  30", "0.00",
        "  10", " 1.66666666666667E+0001", "  20", " 3.33333333333333E+0000", "  30", "0.00",
        "  10", " 1.95000000000000E+0001", "  20", " 5.00000000000000E-0001", "  30", "0.00",
        "  10", " 2.00000000000000E+0001", "  20", " 0.00000000000000E+0000", "  30", "0.00",
        "  10", " 2.00000000000000E+0001", "  20", " 0.00000000000000E+0000", "  30", "0.00",
        "1001", "CURVAS", "1002", "{", "1000", "720", "1002", "}"};
    EXPECT_EQ(x.written(), expected);
    EXPECT_EQ(x.HandleSeed, 102);
}

TEST(WriteContourSplines, FitPointsOfTheWorkedExampleIn3D)
{
    // Same curve as the control-point example, so the two outputs can be compared. Here each
    // segment adds 5 %, 1/3, 2/3, 95 % and its end: 1 + 5 + 5 = 11 fit points.
    Splines x(kFitPoints);
    x.style.curves3D = true;
    x.write({curve({{0, 0}, {10, 10}, {20, 0}})});
    const auto w = x.written();
    // No lengthening and no knots; both segments are end segments, so both
    // get the 5 % and 95 % points.
    EXPECT_EQ(values(w, "  72"), std::vector<std::string>{"0"});
    EXPECT_EQ(values(w, "  73"), std::vector<std::string>{"0"});
    EXPECT_EQ(values(w, "  74"), std::vector<std::string>{"11"});
    EXPECT_TRUE(values(w, "  40").empty());
    EXPECT_TRUE(values(w, "  10").empty());
    const std::vector<std::string> xs = {SciReal(0),         SciReal(0.5L),      SciReal(10.0L / 3),
                                         SciReal(20.0L / 3), SciReal(9.5L),      SciReal(10),
                                         SciReal(10.5L),     SciReal(40.0L / 3), SciReal(50.0L / 3),
                                         SciReal(19.5L),     SciReal(20)};
    EXPECT_EQ(values(w, "  11"), xs);
    // On the first segment Y equals X, so the fifth point, at 95 %, has Y 9.5.
    EXPECT_EQ(values(w, "  21")[4], SciReal(9.5L));
    // In 3D each point carries the level as its elevation; in 2D the height is written as 0.00.
    EXPECT_EQ(values(w, "  31"), std::vector<std::string>(11, " 7.20000000000000E+0002"));
}

TEST(WriteContourSplines, ClosedFlagFromTheEndsAsDelivered)
{
    // The tolerance is strict and applies to each axis separately. An end at (0.0009, -0.0009) is
    // about 0.00127 away in a straight line and still closes the curve, while exactly 0.001 in one
    // axis leaves it open.
    const struct {
        const char* name;
        tPonto last;
        const char* flag;
    } cases[] = {
        {"same point", {0, 0}, "     1"},
        {"within 0.001 in both axes", {0.0009, -0.0009}, "     1"},
        {"0.001 away in X", {0.001, 0}, "     8"},
        {"0.001 away in Y", {0, -0.001}, "     8"},
    };
    for (const CurveKind kind : {kControlPoints, kFitPoints})
        for (const auto& c : cases) {
            Splines x(kind);
            x.write({curve({{0, 0}, {10, 0}, {10, 10}, {0, 10}, c.last})});
            EXPECT_EQ(values(x.written(), "  70"), std::vector<std::string>{c.flag})
                << c.name << ", kind " << static_cast<int>(kind);
        }
}

TEST(WriteContourSplines, ShortCurvesGetTheirEndsDoubledForControlPoints)
{
    // A cubic spline needs at least four control points. Doubling both ends turns two points into
    // four and three into five; four are enough as they stand. Knots follow as points plus four:
    // 8, 9 and 8. Fit points need neither.
    const struct {
        CurveKind kind;
        std::vector<tPonto> points;
        std::vector<long double> xs;
        std::vector<std::string> knots;
    } cases[] = {
        {kControlPoints, {{1, 2}, {5, 9}}, {1, 1, 5, 5}, {"0", "0", "0", "0", "1", "1", "1", "1"}},
        {kControlPoints,
         {{1, 2}, {5, 9}, {7, 3}},
         {1, 1, 5, 7, 7},
         {"0", "0", "0", "0", "1", "2", "2", "2", "2"}},
        {kControlPoints,
         {{1, 2}, {5, 9}, {7, 3}, {8, 8}},
         {1, 5, 7, 8},
         {"0", "0", "0", "0", "1", "1", "1", "1"}},
        {kFitPoints, {{1, 2}, {5, 9}}, {1, 5}, {}},
    };
    for (const auto& c : cases) {
        Splines x(c.kind, 6); // no resampling: the points are the curve's own
        x.write({curve(c.points)});
        const auto w = x.written();
        std::vector<std::string> xs;
        for (const long double v : c.xs)
            xs.push_back(SciReal(v));
        EXPECT_EQ(values(w, c.kind == kControlPoints ? "  10" : "  11"), xs)
            << c.points.size() << " points, kind " << static_cast<int>(c.kind);
        EXPECT_EQ(values(w, "  40"), c.knots)
            << c.points.size() << " points, kind " << static_cast<int>(c.kind);
        if (c.kind == kControlPoints) {
            EXPECT_EQ(values(w, "  72"), std::vector<std::string>{std::to_string(c.knots.size())});
            // The count is padded to six characters; five spaces are right only while it has a
            // single digit.
            EXPECT_EQ(values(w, "  73")[0], std::string(5, ' ') + std::to_string(c.xs.size()));
        }
    }
}

TEST(WriteContourSplines, PointsPerSegmentBySmoothingAndShape)
{
    // A zigzag whose middle segment BC is 5 times shorter than its neighbours.
    const std::vector<tPonto> zigzag = {{0, 0}, {10, 10}, {12, 8}, {22, 18}, {32, 8}};
    const std::vector<tPonto> vee = {{0, 0}, {10, 10}, {20, 0}};
    // Degrees 1, 4, 5 and 6 give six, three, two and one pieces per segment. Resampling is decided
    // segment by segment: in the nearly vertical case the first segment adds only its end, while
    // the second adds five inner points, the 5 % and 95 % points and its end, so 3 + 7 = 10.
    const struct {
        const char* name;
        CurveKind kind;
        int degree;
        std::vector<tPonto> points;
        std::int64_t count;
    } cases[] = {
        // 1 + 1 + (5 + 1) + (1 + 5 + 1 + 1) + 1: six pieces per segment.
        {"degree 1", kControlPoints, 1, vee, 17},
        {"degree 6: the points alone", kControlPoints, 6, vee, 5},
        {"horizontal: never resampled", kControlPoints, 1, {{0, 5}, {10, 5}, {30, 5}, {40, 5}}, 4},
        {"nearly vertical: never resampled", kFitPoints, 1, {{0, 0}, {0.0005, 10}, {5, 20}}, 3 + 7},
        // Interior segments: ratio 0.2 is below the fit threshold 0.25 only.
        {"uneven zigzag, control points", kControlPoints, 5, zigzag, 1 + 2 + 2 + 4 + 4},
        {"uneven zigzag, fit points", kFitPoints, 5, zigzag, 1 + 4 + 4 + 4 + 4},
    };
    for (const auto& c : cases) {
        Splines x(c.kind, c.degree);
        x.write({curve(c.points)});
        const auto w = x.written();
        const std::string code = c.kind == kControlPoints ? "  10" : "  11";
        EXPECT_EQ(static_cast<std::int64_t>(values(w, code).size()), c.count) << c.name;
        // The count declared in the header must match the points that follow, so both are checked
        // against the same number.
        const std::string counted =
            c.kind == kControlPoints ? values(w, "  73")[0] : values(w, "  74")[0];
        EXPECT_EQ(std::stoll(counted), c.count) << c.name;
    }
}

TEST(WriteContourSplines, SkipsCurvesThatCannotBeDrawn)
{
    Splines x;
    // Three points whose ends meet within the closing tolerance enclose nothing and are dropped.
    // The same shape ending 0.001 away is kept, and so is a two-point curve with equal ends.
    x.write({curve({}), curve({{5, 5}}),
             curve({{0, 0}, {10, 10}, {0.0005, -0.0005}}), // there and back
             curve({{0, 0}, {10, 10}, {0.001, 0}}),
             curve({{3, 3}, {3, 3}})}); // zero length, still drawn
    const auto w = x.written();
    EXPECT_EQ(values(w, "  5"), (std::vector<std::string>{"00065", "00067"}));
    // Only two of the five curves are written, each advancing the seed by two; skipped curves use
    // no handle.
    EXPECT_EQ(x.HandleSeed, 104);

    // Only curves[0..high] are written.
    Splines y;
    tCurveList curves = {curve({{0, 0}, {1, 1}}), curve({{0, 0}, {2, 2}})};
    EXPECT_EQ(WriteContourSplines(y.to, y.style, y.level, curves, 0), 1);
    EXPECT_EQ(WriteContourSplines(y.to, y.style, y.level, curves, -1), 0);
    // One handle in all shows that the call with -1 added nothing to the first call's output.
    EXPECT_EQ(values(y.written(), "  5").size(), 1u);
}

TEST(WriteContourSplines, MasterCurvesCarryTheirMarkAndLabels)
{
    const struct {
        const char* name;
        const char* layer;
        bool label;
        bool master, labelled;
    } cases[] = {
        {"master, labelled", "Curvas_Mestras", true, true, true},
        {"master, not labelled", "Curvas_Mestras", false, true, false},
        {"auxiliary", "Curvas_Auxiliares", true, false, false},
    };
    for (const auto& c : cases) {
        Splines x;
        x.level.layer = c.layer;
        x.level.master = c.master;
        x.style.labelMasterCurves = c.label;
        const std::vector<tPonto> shortCurve = {{0, 0}, {10, 5}};
        const std::vector<tPonto> closed = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
        // The empty curve in the middle must add neither a spline nor labels, nor stop the closed
        // curve after it from being written.
        x.write({curve(shortCurve), curve({}), curve(closed)});
        const auto w = x.written();
        const auto texts = std::count(w.begin(), w.end(), "TEXT");
        EXPECT_EQ(texts, c.labelled ? 3 : 0) << c.name; // an open curve two, a closed one one
        const auto mestra = std::count(w.begin(), w.end(), "MESTRA");
        // The mark appears once in each spline and once in each label: 2 + 3 = 5 with labels, 2
        // without, none on the auxiliary level.
        EXPECT_EQ(mestra, c.master ? 2 + texts : 0) << c.name;
        // The checks below index around the first TEXT, which exists only when labels were
        // written.
        if (!c.labelled)
            continue;
        // The labels follow their spline's extended data directly...
        const auto firstText = std::find(w.begin(), w.end(), "TEXT");
        // The line just before TEXT is its group code, so the closing brace pair of the spline's
        // extended data sits two and three lines back.
        EXPECT_EQ(*(firstText - 3), "1002");
        EXPECT_EQ(*(firstText - 2), "}");
        // ...and turn along the curve as traced, not along its doubled ends.
        EXPECT_EQ(std::find(firstText, w.end(), " 50")[1], SciReal(ReadableTextAngle(0, 0, 10, 5)));
        // The two-point curve is written as (0,0), (0,0), (10,5), (10,5). An angle taken from its
        // doubled start would come from a zero-length segment, so a zero here would betray that.
        EXPECT_NE(std::find(firstText, w.end(), " 50")[1], SciReal(0));
    }
}

} // namespace
} // namespace dtm
