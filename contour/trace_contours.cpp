// The tracing stage of a run: levels, classification, then level by level
// cut, chain, simplify and write.
#include "app/program.h"
#include "contour/simplify.h"
#include "contour/trace.h"
#include "dxf/contour_writers.h"
#include "dxf/group_writer.h"
#include "dxf/handles.h"
#include "input/number_reader.h"

namespace dtm {
namespace {

long double editNumber(const TEdit& edit)
{
    return parseNumber(trimBlanks(edit.Text)).value_or(0);
}

} // namespace

// Works on the program's shared store: at each level the cut leaves its pieces there, the chaining
// turns them into curves, and these are simplified on request and written before the next level
// starts.
void TraceContours(Program& program)
{
    TDelaunay& store = program.store;
    FormState& form = program.form;
    GroupWriter marker(program.folder.file(files::kCurveMarker));

    if (program.LevelsFromIntervals) {
        // The run has checked both intervals and the size of the table.
        BuildLevelTable(program.ElevationMin, program.ElevationMax, editNumber(form.Edit1),
                        editNumber(form.Edit2), &program.ContourLevels);
        program.ContourLevelCount = static_cast<std::int32_t>(program.ContourLevels.size()) - 1;
        program.AutoMode = false;
    }
    const long double master = editNumber(form.Edit1);

    form.pb2.Max = program.ContourLevelCount;
    form.sb1.SimpleText = program.StatusText("Classificando Modelo Digital . . .");
    program.host.repaint();
    // The cut stops at the first triangle whose lowest corner is above the level, so unsorted
    // triangles would lose pieces.
    store.SortTrianglesByZ(1, store.TriangleCount);
    form.sb1.SimpleText = program.StatusText("Desenhando Curvas de Nível . . .");
    program.host.repaint();

    tCurveList curves;
    for (std::int32_t k = 1; k <= program.ContourLevelCount; ++k) {
        program.LevelIndex = k;
        const long double level = program.ContourLevels[k];
        store.NextLine = 1;
        form.pb2.Position = k;
        program.host.processMessages();
        // Handling messages may set CalcTerminated; leaving the loop, not the function, still lets
        // the marker be finished.
        if (program.CalcTerminated)
            break;

        // With a master interval of 5, level 10 goes to the layer in Edit3 and level 11 to the one
        // in Edit4.
        if (!program.AutoMode) {
            program.CurLayer = IsMasterLevel(level, master) ? form.Edit3.Text : form.Edit4.Text;
        } else {
            const std::string& name = program.ContourLevelNames[k];
            program.CurLayer = trimBlanks(name).empty() ? form.Edit4.Text : name;
        }

        // Marking drops a triangle for all later levels, which holds only while levels rise, as
        // those of the interval table do; in AutoMode nothing is marked.
        CutTrianglesAtLevel(store, level, level == program.ContourLevels[program.ContourLevelCount],
                            !program.AutoMode);
        // NextLine still at 1 means that no triangle made a piece, so the level advances no
        // handles and writes nothing.
        if (store.NextLine <= 1)
            continue;
        ChainSegments(store, curves);
        AdvanceHandleSeed(program, HandledItem::ContourLevel);
        const auto high = static_cast<std::int32_t>(curves.size()) - 1;
        if (program.SimplifyButtonUsed)
            SimplifyLevelCurves(program, curves, high);
        if (form.rg1.ItemIndex == 0)
            WriteContourPolylines(program, curves, high);
        else
            WriteContourSplines(program, curves, high);
    }
    marker.line("eof");
    marker.close();
}

} // namespace dtm
