/*
 * Writes the triangulation as 3DFACE entities, each followed by a TEXT with the triangle's number
 * when the style asks for it. WriteTriangulationFaces walks the store, skips removed triangles and
 * polls for cancellation; writeFace and writeNumber share entityStart for the groups both entities
 * open with. Vertices are stored relative to the store's origin in X and Y, so both writers add it
 * back.
 */
#include "dxf/faces.h"

#include "base/progress.h"
#include "tin/delaunay.h"

namespace dtm {
namespace {

constexpr int kProgressSteps = 100;

// The optional handle and the subclass markers around the layer.
void entityStart(EntityOutput& to, std::string_view kind, std::optional<std::int32_t> handle,
                 std::string_view layer, std::string_view subclass)
{
    // Handle and markers are decided separately: the caller passes whatever advance returned,
    // while the markers follow the CAD version.
    GroupWriter& out = to.out;
    const bool markers = to.full();
    out.text(gc::kEntity, kind);
    if (handle)
        out.handle(gc::kHandle, *handle);
    if (markers)
        out.text(gc::kSubclass, "AcDbEntity");
    out.text(gc::kLayer, layer);
    if (markers)
        out.text(gc::kSubclass, subclass);
}

void writeFace(EntityOutput& to, const TDelaunay& store, const std::string& layer,
               const TTriangle& t)
{
    GroupWriter& out = to.out;
    entityStart(to, "3DFACE", to.advance(HandledItem::Face), layer, "AcDbFace");
    const std::string_view codes[4][3] = {{gc::kX1, gc::kY1, gc::kZ1},
                                          {gc::kX2, gc::kY2, gc::kZ2},
                                          {gc::kX3, gc::kY3, gc::kZ3},
                                          {gc::kX4, gc::kY4, gc::kZ4}};
    // A 3DFACE has four corners; repeating the first one makes it a triangle.
    const std::int32_t corners[4] = {t.P1, t.P2, t.P3, t.P1}; // the fourth repeats the first
    for (int c = 0; c < 4; ++c) {
        const TVertex& v = store.Vertex[corners[c]];
        out.real(codes[c][0], store.OriginX + v.X);
        out.real(codes[c][1], store.OriginY + v.Y);
        // Z is written as stored: the origin shifts X and Y only.
        out.real(codes[c][2], v.Z);
    }
    out.text(gc::kXDataApp, "TRIANGULACAO");
}

void writeNumber(EntityOutput& to, const TDelaunay& store, const FaceStyle& style,
                 std::int32_t number, const TTriangle& t)
{
    GroupWriter& out = to.out;
    const TVertex &a = store.Vertex[t.P1], &b = store.Vertex[t.P2], &c = store.Vertex[t.P3];
    // The origin is added once per vertex, so dividing by 3 leaves it in whole: with OriginX 1000
    // and X values 0, 3 and 6, the sum 3009 gives 1003.
    const long double cx = (store.OriginX + a.X + b.X + store.OriginX + c.X + store.OriginX) / 3;
    const long double cy = (store.OriginY + a.Y + b.Y + store.OriginY + c.Y + store.OriginY) / 3;
    entityStart(to, "TEXT", to.advance(HandledItem::TriangleNumber), "TEXTOTRI", "AcDbText");
    out.real(gc::kX1, cx);
    out.real(gc::kY1, cy);
    out.text(gc::kZ1, "0.00");
    out.real(gc::kTextHeight, style.textHeight);
    out.general(gc::kText, number);
    out.integer(gc::kRotation, 0);
    out.text(gc::kTextStyle, style.textStyle);
    if (to.full())
        out.text(gc::kSubclass, "AcDbText");
}

} // namespace

bool WriteTriangulationFaces(EntityOutput& to, const TDelaunay& store, const FaceStyle& style,
                             Progress& progress)
{
    // Kept triangles between two progress checks: 1000 triangles give 10. Below 100 triangles it
    // is 0, and every kept triangle then makes a check.
    const std::int32_t step = store.TriangleCount / kProgressSteps;
    progress.range(0, kProgressSteps);
    progress.status("Desenhando Triangulação . . .");

    std::int32_t counter = 0, position = 0;
    // Triangles count from 1. The index is also the number drawn, so removed triangles leave gaps
    // in the numbering.
    for (std::int32_t t = 1; t <= store.TriangleCount; ++t) {
        const TTriangle& tri = store.Triangle[t];
        if (tri.Removed != 0)
            continue;
        if (++counter >= step) {
            counter = 0;
            ++position;
            // Polled before the triangle is written, so a cancelled run stops between entities;
            // those already written stay in the output.
            if (progress.poll())
                return false;
            progress.position(position);
        }
        writeFace(to, store, style.layer, tri);
        if (style.numbers)
            writeNumber(to, store, style, t, tri);
    }
    return true;
}

} // namespace dtm
