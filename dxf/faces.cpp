#include "dxf/faces.h"

#include "app/program.h"
#include "dxf/handles.h"

namespace dtm {
namespace {

constexpr int kProgressSteps = 100;
constexpr std::int32_t kFirstSubclassVersion = 15; // subclass markers from AutoCAD 2000 on

// The optional handle and the subclass markers around the layer.
void entityStart(GroupWriter& out, const Program& program, std::string_view kind,
                 std::optional<std::int32_t> handle, std::string_view layer,
                 std::string_view subclass)
{
    const bool markers = program.CadVersion >= kFirstSubclassVersion;
    out.text(gc::kEntity, kind);
    if (handle)
        out.handle(gc::kHandle, *handle);
    if (markers)
        out.text(gc::kSubclass, "AcDbEntity");
    out.text(gc::kLayer, layer);
    if (markers)
        out.text(gc::kSubclass, subclass);
}

void writeFace(Program& program, GroupWriter& out, const std::string& layer, const TTriangle& t)
{
    const TDelaunay& store = program.store;
    entityStart(out, program, "3DFACE", AdvanceHandleSeed(program, HandledItem::Face), layer,
                "AcDbFace");
    const std::string_view codes[4][3] = {{gc::kX1, gc::kY1, gc::kZ1},
                                          {gc::kX2, gc::kY2, gc::kZ2},
                                          {gc::kX3, gc::kY3, gc::kZ3},
                                          {gc::kX4, gc::kY4, gc::kZ4}};
    const std::int32_t corners[4] = {t.P1, t.P2, t.P3, t.P1}; // the fourth repeats the first
    for (int c = 0; c < 4; ++c) {
        const TVertex& v = store.Vertex[corners[c]];
        out.real(codes[c][0], store.OriginX + v.X);
        out.real(codes[c][1], store.OriginY + v.Y);
        out.real(codes[c][2], v.Z);
    }
    out.text(gc::kXDataApp, "TRIANGULACAO");
}

void writeNumber(Program& program, GroupWriter& out, std::int32_t number, const TTriangle& t)
{
    const TDelaunay& store = program.store;
    const TVertex &a = store.Vertex[t.P1], &b = store.Vertex[t.P2], &c = store.Vertex[t.P3];
    const long double cx = (store.OriginX + a.X + b.X + store.OriginX + c.X + store.OriginX) / 3;
    const long double cy = (store.OriginY + a.Y + b.Y + store.OriginY + c.Y + store.OriginY) / 3;
    entityStart(out, program, "TEXT", AdvanceHandleSeed(program, HandledItem::TriangleNumber),
                "TEXTOTRI", "AcDbText");
    out.real(gc::kX1, cx);
    out.real(gc::kY1, cy);
    out.text(gc::kZ1, "0.00");
    out.real(gc::kTextHeight, program.TextHeight);
    out.general(gc::kText, number);
    out.integer(gc::kRotation, 0);
    out.text(gc::kTextStyle, program.TextStyleName);
    if (program.CadVersion >= kFirstSubclassVersion)
        out.text(gc::kSubclass, "AcDbText");
}

} // namespace

void WriteTriangulationFaces(Program& program)
{
    GroupWriter& out = *program.drawing.Output;
    TDelaunay& store = program.store;
    FormState& form = program.form;
    const std::string layer = form.Edit8.Text;
    const bool numbers = form.cbdesnuntri.Checked;

    const std::int32_t step = store.TriangleCount / kProgressSteps;
    form.pb2.Min = 0;
    form.pb2.Max = kProgressSteps;
    form.sb1.SimpleText = program.StatusText("Desenhando Triangulação . . .");
    program.host.repaint();

    std::int32_t counter = 0, position = form.pb2.Position;
    for (std::int32_t t = 1; t <= store.TriangleCount; ++t) {
        const TTriangle& tri = store.Triangle[t];
        if (tri.Removed != 0)
            continue;
        if (++counter >= step) {
            counter = 0;
            ++position;
            program.host.processMessages();
            if (program.CalcTerminated)
                return;
            form.pb2.Position = position;
        }
        writeFace(program, out, layer, tri);
        if (numbers)
            writeNumber(program, out, t, tri);
    }
}

} // namespace dtm
