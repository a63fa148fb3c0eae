#include "base/error.h"
#include "contour/constraint_lines.h"
#include "support/suite.h"

#include <gtest/gtest.h>

namespace dtm {
namespace {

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

TEST(PlainPolylineReader, ReadsRecordsWithAbsoluteCoordinates)
{
    PlainPolylineReader reader("2\r\n660000.5\r\n7196000.25\r\n660010\r\n7196010\r\n", "dtm.arr");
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

TEST(PlainPolylineReader, BadRecordsNameFileAndLine)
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
        PlainPolylineReader reader(c.data, "dtm.obg");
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

} // namespace
} // namespace dtm
