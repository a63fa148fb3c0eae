// Temporary: see writer_doubles.h.
#include "dxf/writer_doubles.h"

#include "app/program.h"
#include "dxf/contour_writers.h"

#include <cmath>

namespace dtm {

namespace test {
std::vector<LabelCall>& labelCalls()
{
    static std::vector<LabelCall> calls;
    return calls;
}
} // namespace test

// Refuses fewer than two points, and three points whose last lies within 0.001 of the first in
// both X and Y, a line out and back such as (0,0), (5,0), (0,0).
bool IsDrawableCurve(const std::vector<tPonto>& points)
{
    if (points.size() < 2)
        return false;
    return !(points.size() == 3 && std::fabs(points[0].X - points[2].X) < 0.001 &&
             std::fabs(points[0].Y - points[2].Y) < 0.001);
}

bool IsMasterCurveLevel(const Program& program)
{
    return program.CurLayer == program.form.Edit3.Text;
}

void WriteContourLabels(Program& program, const std::vector<tPonto>& P, std::int32_t H)
{
    // The points are stored by value, so the record outlives the call; without an Output the size
    // is 0.
    test::labelCalls().push_back(
        {P, H, program.CurLayer,
         program.drawing.Output ? program.drawing.Output->memory().size() : 0});
}

} // namespace dtm
