#include "base/error.h"
#include "base/progress.h"
#include "contour/constraint_lines.h"
#include "support/suite.h"
#include "tin/delaunay.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <tuple>

namespace dtm {
namespace {

NoProgress none;

using test::TempSuite;

std::vector<std::filesystem::path> constraintFiles(const TempSuite& suite)
{
    return {suite.path("dtm.obg"), suite.path("dtm.arr"), suite.path("dtm.exc")};
}

TEST(CountConstraintSegments, CountsEveryPolylineOfTheThreeFiles)
{
    TempSuite suite;
    EXPECT_EQ(CountConstraintSegments(constraintFiles(suite)), 0); // no files at all
    // 3 points and 2 points: 3 segments; a polyline of one point adds nothing
    // and does not disturb the one after it; trailing empty lines add nothing.
    suite.write("dtm.obg", "3\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n"
                           "1\r\n7\r\n8\r\n"
                           "2\r\n9\r\n10\r\n11\r\n12\r\n\r\n\r\n");
    suite.write("dtm.arr", "5\n0\n0\n10\n0\n10\n10\n0\n10\n0\n0\n");             // closed square: 4
    suite.write("dtm.exc", "\r\n4\r\n1\r\n1\r\n2\r\n2\r\n3\r\n3\r\n4\r\n4\r\n"); // first line empty
    EXPECT_EQ(CountConstraintSegments(constraintFiles(suite)), 3 + 4);
}

TEST(PolylineReader, ReadsRecordsWithAbsoluteCoordinates)
{
    PolylineReader reader("2\r\n660000.5\r\n7196000.25\r\n660010\r\n7196010\r\n", "dtm.arr");
    long n = 0;
    std::vector<PolylinePoint> points;
    ASSERT_TRUE(reader.next(n, points));
    EXPECT_EQ(n, 2);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].X, 660000.5L);
    EXPECT_EQ(points[0].Y, 7196000.25L);
    EXPECT_EQ(points[1].X, 660010.0L);
    EXPECT_FALSE(reader.next(n, points));
}

TEST(PolylineReader, BadRecordsNameFileAndLine)
{
    const struct {
        const char* data;
        long line;
        const char* text;
    } cases[] = {
        {"3\r\n1\r\n2\r\n3\r\n4\r\n", 1, "3"},      // the file ends inside the polyline
        {"2\r\n1\r\n2\r\n3\r\n4\r\nx\r\n", 6, "x"}, // a count that is not an integer
        {"2\r\n1\r\n2,5\r\n3\r\n4\r\n", 3, "2,5"},  // a decimal comma
    };
    for (const auto& c : cases) {
        PolylineReader reader(c.data, "dtm.obg");
        long n = 0;
        std::vector<PolylinePoint> points;
        try {
            while (reader.next(n, points)) {
            }
            ADD_FAILURE() << "no error for " << c.data;
        } catch (const IoError& e) {
            EXPECT_EQ(e.file(), "dtm.obg");
            EXPECT_EQ(e.line(), c.line) << c.data;
            EXPECT_EQ(e.text(), c.text) << c.data;
        }
    }
}

TEST(PolylineReader, BadCountsHeadersAndValuesNameTheirLine)
{
    const struct {
        const char* data;
        PolylineHeader header;
        long line;
        const char* text;
    } cases[] = {
        {"2\r\n1\r\n2\r\n3\r\n4\r\n0\r\n", PolylineHeader::Count, 6, "0"},
        {"\r\n", PolylineHeader::Count, 0, nullptr}, // an empty first line: no polylines
        {"-3\r\n1\r\n2\r\n", PolylineHeader::Count, 1, "-3"},
        {"0;105.5\r\n", PolylineHeader::CountAndElevation, 1, "0;105.5"},
        {"4\r\n1\r\n2\r\n", PolylineHeader::CountAndElevation, 1, "4"},
        {"2;abc\r\n1\r\n2\r\n3\r\n4\r\n", PolylineHeader::CountAndElevation, 1, "abc"},
        // Beyond any coordinate: a mistake, never a vertex moved onto the survey.
        {"2\r\n1\r\n1e13\r\n3\r\n4\r\n", PolylineHeader::Count, 3, "1e13"},
        {"2\r\n1\r\n2\r\n-1e308\r\n4\r\n", PolylineHeader::Count, 4, "-1e308"},
        {"2\r\n1e400\r\n2\r\n3\r\n4\r\n", PolylineHeader::Count, 2, "1e400"},
        {"2;1e13\r\n1\r\n2\r\n3\r\n4\r\n", PolylineHeader::CountAndElevation, 1, "1e13"},
    };
    for (const auto& c : cases) {
        PolylineReader reader(c.data, "dtm.obg", c.header);
        long n = 0;
        std::vector<PolylinePoint> points;
        try {
            while (reader.next(n, points)) {
            }
            EXPECT_EQ(c.text, nullptr) << "no error for " << c.data;
        } catch (const IoError& e) {
            ASSERT_NE(c.text, nullptr) << e.what();
            EXPECT_EQ(e.line(), c.line) << c.data;
            EXPECT_EQ(e.text(), c.text) << c.data;
        }
    }
}

TEST(CountConstraintSegments, ReadsElevationHeadersToo)
{
    TempSuite suite;
    suite.write("dtm.obg", "4;0\r\n1\r\n1\r\n2\r\n2\r\n3\r\n3\r\n4\r\n4\r\n"
                           "  2 ; 105.5\r\n5\r\n5\r\n6\r\n6\r\n");
    EXPECT_EQ(CountConstraintSegments(constraintFiles(suite)), 3 + 1);
}

// A store with its origin at E 660000 N 7190000 and room for a few segments and points.
std::unique_ptr<TDelaunay> smallStore()
{
    auto store = std::make_unique<TDelaunay>();
    store->AllocateArrays(20);
    store->Reset();
    store->SetOrigin(660000, 7196000);
    return store;
}

TEST(ReadConstraintLines, SegmentsOfEveryFileInOrderRelativeToTheOrigin)
{
    TempSuite suite;
    suite.write("dtm.obg", "3\r\n660001\r\n7190002\r\n660003\r\n7190004\r\n660005\r\n7190006\r\n"
                           "1\r\n660100\r\n7190100\r\n");
    suite.write("dtm.exc", "2\r\n660010\r\n7190020\r\n660030\r\n7190040\r\n");
    auto store = smallStore();
    ReadConstraintLines(*store, constraintFiles(suite)); // dtm.arr is missing
    ASSERT_EQ(store->NextLine, 4);
    const double expected[3][4] = {{1, 2, 3, 4}, {3, 4, 5, 6}, {10, 20, 30, 40}};
    for (int s = 0; s < 3; ++s) {
        const TLinha& l = store->Linhas[s + 1];
        EXPECT_EQ(l.X1, expected[s][0]) << s;
        EXPECT_EQ(l.Y1, expected[s][1]) << s;
        EXPECT_EQ(l.X2, expected[s][2]) << s;
        EXPECT_EQ(l.Y2, expected[s][3]) << s;
    }
    EXPECT_EQ(store->NextPoint, 1); // no points in this mode
}

// A break line from (0,0) at 100 m to (10,10) at 110 m, drawn a little off
// its points; a limit side from (0,10) to (10,0) crosses it at (5,5), a third
// segment from (20,0) to (20,10) crosses nothing.
TEST(PrepareConstraintLines, ACrossingBecomesAPointOfBothSegments)
{
    auto store = smallStore();
    for (const auto& [x, y, z] : {std::tuple{0, 0, 100},
                                  {10, 10, 110},
                                  {0, 10, 90},
                                  {10, 0, 95},
                                  {20, 0, 99},
                                  {20, 10, 99}})
        store->AddPoint(x, y, z);
    store->AddLine(0.2, -0.1, 9.9, 10.1);
    store->AddLine(0, 10, 10, 0);
    store->Linhas[2].Owner = kLimitOwner;
    store->AddLine(20, 0, 20, 10);
    const ConstraintPreparation report = PrepareConstraintLines(*store, none);
    EXPECT_EQ(report.AddedPoints, 1);
    EXPECT_EQ(report.MovedVertices, 2);
    EXPECT_NEAR(report.LargestMove, std::hypot(0.2, 0.1), 1e-12);
    ASSERT_EQ(store->NextPoint, 8);
    const TVertex& at = store->Vertex[7];
    EXPECT_DOUBLE_EQ(at.X, 5);
    EXPECT_DOUBLE_EQ(at.Y, 5);
    EXPECT_DOUBLE_EQ(at.Z, 105); // along the break line, not the limit
    EXPECT_EQ(at.Added, 1);
    ASSERT_EQ(store->NextLine, 6);
    // Each crossed segment ends at the new point and goes on from it; the
    // pieces keep their owner and name their points.
    const auto piece = [&](int s) {
        const TLinha& l = store->Linhas[s];
        return std::tuple{l.V1, l.V2, l.Owner};
    };
    EXPECT_EQ(piece(1), std::tuple(1, 7, kBreakLineOwner));
    EXPECT_EQ(piece(2), std::tuple(3, 7, kLimitOwner));
    EXPECT_EQ(piece(3), std::tuple(5, 6, kBreakLineOwner));
    EXPECT_EQ(piece(4), std::tuple(7, 2, kBreakLineOwner));
    EXPECT_EQ(piece(5), std::tuple(7, 4, kLimitOwner));
    EXPECT_EQ(store->Linhas[4].X2, 10.0);
}

TEST(PrepareConstraintLines, SplitsWherePointsLieOnSegmentsAndCrossingsMeetPoints)
{
    const struct {
        const char* name;
        double x, y; // a fifth point
        int added, pieces;
    } cases[] = {
        // Within a millimetre of the crossing: the crossing is that point.
        {"crossing near a point", 5, 5.0005, 0, 4},
        // Within 0.1 mm of the first segment, off the second: both split there.
        {"point on a segment", 5, 5.00005, 0, 4},
        // On the first segment away from the crossing: it is split there too.
        {"point on one segment only", 2, 2.00000001, 1, 5},
        // 2 mm off: no split at the point, a new point at the crossing.
        {"point beside a segment", 2, 2.002, 1, 4},
    };
    for (const auto& c : cases) {
        auto store = smallStore();
        for (const auto& [x, y, z] : {std::tuple{0.0, 0.0, 100.0},
                                      {10.0, 10.0, 110.0},
                                      {0.0, 10.0, 90.0},
                                      {10.0, 0.0, 95.0},
                                      {c.x, c.y, 104.0}})
            store->AddPoint(x, y, z);
        store->AddLine(0, 0, 10, 10);
        store->AddLine(0, 10, 10, 0);
        const ConstraintPreparation report = PrepareConstraintLines(*store, none);
        EXPECT_EQ(report.AddedPoints, c.added) << c.name;
        EXPECT_EQ(store->NextLine - 1, c.pieces) << c.name;
        // Every piece runs between two points, none through another.
        for (std::int32_t s = 1; s < store->NextLine; ++s) {
            const TLinha& l = store->Linhas[s];
            EXPECT_NE(l.V1, l.V2) << c.name;
            for (std::int32_t p = 1; p < store->NextPoint; ++p) {
                if (p == l.V1 || p == l.V2)
                    continue;
                const TVertex &a = store->Vertex[l.V1], &b = store->Vertex[l.V2],
                              &q = store->Vertex[p];
                const double along = ((q.X - a.X) * (b.X - a.X) + (q.Y - a.Y) * (b.Y - a.Y)) /
                                     ((b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y));
                const double off =
                    std::fabs((q.X - a.X) * (b.Y - a.Y) - (q.Y - a.Y) * (b.X - a.X)) /
                    std::hypot(b.X - a.X, b.Y - a.Y);
                EXPECT_FALSE(along > 0 && along < 1 && off < 1e-4)
                    << c.name << " " << s << " " << p;
            }
        }
    }
}

// Points a few hundredths of a millimetre apart round two short sides: a
// point near a short segment splits it only where both pieces come out
// shorter, so splitting ends (it once cut the same pieces over and over).
TEST(PrepareConstraintLines, AClusterOfPointsEndsTheSplitting)
{
    auto store = smallStore();
    const double cluster[][2] = {{0, 0},
                                 {0.00005, 0.00002},
                                 {0.00002, 0.00006},
                                 {0.00007, 0.00007},
                                 {0.00003, -0.00004},
                                 {0.0001, 0},
                                 {5, 5},
                                 {5, -5}};
    for (const auto& [x, y] : cluster)
        store->AddPoint(x, y, 100);
    store->AddLine(0, 0, 0.0001, 0);
    store->AddLine(0.00002, 0.00006, 0.00003, -0.00004);
    store->Linhas[2].Owner = kLimitOwner;
    store->AddLine(0, 0, 5, 5);
    store->AddLine(0.0001, 0, 5, -5);
    PrepareConstraintLines(*store, none);
    EXPECT_LT(store->NextLine, 20);
    for (std::int32_t s = 1; s < store->NextLine; ++s)
        EXPECT_NE(store->Linhas[s].V1, store->Linhas[s].V2) << s;
}

// Vertices go to survey points, never to a point added at a crossing, even
// where that one is nearer.
TEST(PrepareConstraintLines, VerticesGoToSurveyPointsOnly)
{
    auto store = smallStore();
    for (const auto& [x, y, z] :
         {std::tuple{0.0, 0.0, 100.0}, {10.0, 10.0, 110.0}, {0.0, 10.0, 90.0}, {10.0, 0.0, 95.0}})
        store->AddPoint(x, y, z);
    store->AddLine(0, 0, 10, 10);
    store->AddLine(0, 10, 10, 0);
    store->AddLine(5.1, 5, 20, 5); // drawn from near the crossing
    PrepareConstraintLines(*store, none);
    for (std::int32_t s = 1; s < store->NextLine; ++s) {
        const TLinha& l = store->Linhas[s];
        EXPECT_FALSE(l.Owner == kBreakLineOwner && l.X1 == 20 && l.V1 == 5) << s;
        if (l.X2 == 20 || l.X1 == 20) {
            // The far end lies on no point; its other end is the survey point
            // nearest to (5.1, 5), not the crossing at (5, 5).
            const std::int32_t drawnEnd = l.X1 == 20 ? l.V2 : l.V1;
            EXPECT_NE(drawnEnd, 5) << s;
        }
    }
}

TEST(ReadConstraintCurves, CurvesReplaceThePointsAtTheirElevation)
{
    TempSuite suite;
    // Elevation 0: four points constrain without adding points. 105.5: both
    // points of a two-point curve. 110: a straight five-point curve keeps its ends.
    suite.write("dtm.obg", "4;0\r\n660001\r\n7190001\r\n660002\r\n7190002\r\n660003\r\n7190001\r\n"
                           "660004\r\n7190002\r\n"
                           "2;105.5\r\n660010\r\n7190010\r\n660020\r\n7190010\r\n"
                           "5;110\r\n660000\r\n7190050\r\n660001\r\n7190050\r\n660002\r\n"
                           "7190050\r\n660003\r\n7190050\r\n660004\r\n7190050\r\n");
    auto store = smallStore();
    store->AddPoint(1, 1, 1); // the loaded points go
    EXPECT_EQ(ReadConstraintCurves(*store, suite.path("dtm.obg"), 0.5), 4);
    EXPECT_EQ(store->NextLine - 1, 3 + 1 + 1);
    const double points[4][3] = {{10, 10, 105.5}, {20, 10, 105.5}, {0, 50, 110}, {4, 50, 110}};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(store->Vertex[p + 1].X, points[p][0]) << p;
        EXPECT_EQ(store->Vertex[p + 1].Y, points[p][1]) << p;
        EXPECT_EQ(store->Vertex[p + 1].Z, points[p][2]) << p;
    }
    EXPECT_EQ(ReadConstraintCurves(*store, suite.path("none.obg"), 0.5), 0);
}

} // namespace
} // namespace dtm
