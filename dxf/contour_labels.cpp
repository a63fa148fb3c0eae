/*
 * Writes the elevation text of a contour curve at its last point and, when the curve is open, at
 * its first point too. WriteContourLabels picks the end segments, ReadableTextAngle turns each
 * into a rotation, and writeLabel emits one TEXT entity with it.
 */
#include "dxf/contour_writers.h"

#include <cmath>

namespace dtm {
namespace {

constexpr long double kPi = 3.1415926535897932385L;
constexpr long double kClosedTolerance = 0.001L; // metres
void writeLabel(EntityOutput& to, const ContourStyle& style, const ContourLevel& level,
                const tPonto& at, long double angle)
{
    GroupWriter& out = to.out;
    const long double elevation = level.elevation;
    const bool markers = to.full();
    out.text(gc::kEntity, "TEXT");
    if (const auto handle = to.advance(HandledItem::Label))
        out.handle(gc::kHandle, *handle);
    if (markers)
        out.text(gc::kSubclass, "AcDbEntity");
    out.text(gc::kLayer, level.layer);
    if (markers)
        out.text(gc::kSubclass, "AcDbText");
    out.real(gc::kX1, at.X);
    out.real(gc::kY1, at.Y);
    if (style.curves3D)
        out.general(gc::kZ1, elevation);
    else
        out.text(gc::kZ1, "0");
    out.real(gc::kTextHeight, style.textHeight);
    out.general(gc::kText, elevation);
    out.real(gc::kRotation, angle);
    out.text(gc::kTextStyle, style.textStyle);
    // A TEXT entity carries the AcDbText marker twice, the second time after its text groups, so
    // this is not a repeat to tidy away.
    if (markers)
        out.text(gc::kSubclass, "AcDbText");
    WriteCurveData(out, elevation, level.master);
}

} // namespace

long double ReadableTextAngle(long double xa, long double ya, long double xb, long double yb)
{
    const long double dx = xb - xa, dy = yb - ya;
    // The acute angle between the segment and the Y axis; the branches below place it in its
    // quadrant. Testing dy first avoids dividing by zero.
    long double r = dy != 0 ? std::fabs(std::atan(dx / dy) / kPi * 180) : 0;
    if (dx == 0 && dy < 0)
        r = 270;
    else if (dx == 0 && dy > 0)
        r = 90;
    else if (dy == 0 && dx > 0)
        r = 0;
    else if (dy == 0 && dx < 0)
        r = 180;
    else if (dx < 0 && dy > 0)
        r = r + 90;
    else if (dx < 0 && dy < 0)
        r = 270 - r;
    else if (dx > 0 && dy < 0)
        r = r + 270;
    else if (dx > 0 && dy > 0)
        r = 90 - r;
    else
        r = 0; // a segment of no length
    // Never upside down.
    if (r >= 90 && r < 180)
        r += 180;
    // Cannot undo the fold above, whose results start at 270. For dx = -1, dy = 1, r goes 45, 135,
    // 315; a vertical segment ends at 270 in either direction.
    if (r >= 180 && r < 270)
        r -= 180;
    return r;
}

void WriteContourLabels(EntityOutput& to, const ContourStyle& style, const ContourLevel& level,
                        const std::vector<tPonto>& P, std::int32_t H)
{
    // Needs H >= 1, since P[H - 1] and P[1] are read unchecked.
    writeLabel(to, style, level, P[H], ReadableTextAngle(P[H - 1].X, P[H - 1].Y, P[H].X, P[H].Y));
    if (std::fabs(static_cast<long double>(P[0].Y) - P[H].Y) < kClosedTolerance &&
        std::fabs(static_cast<long double>(P[0].X) - P[H].X) < kClosedTolerance)
        return; // closed: one label is enough
    writeLabel(to, style, level, P[0], ReadableTextAngle(P[0].X, P[0].Y, P[1].X, P[1].Y));
}

} // namespace dtm
