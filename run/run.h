// The calculation run: "Calcular" and "Cancelar" in engine terms.
//
// A program runs one calculation. "Calcular" starts it; it produces either the
// drawing dtm.dxf for the CAD side or a terrain-model file, and then closes
// the main window, whose close handler leaves RunStatus in dtm.esp. The two
// cancellation signals are the store's Cancelled and the run's CalcTerminated;
// long stages look at them at their progress steps.
#pragma once

#include <string>
#include <vector>

namespace dtm {

class Program;

enum class RunOutcome {
    Finished,   // output written, RunStatus 1
    Cancelled,  // "Cancelar" answered Yes: no new output, RunStatus 0
    Failed,     // an input/output error: no new output, RunStatus 0, error shown
    Refused,    // a setting is not a valid number: nothing written, the window stays
    NotStarted, // a run is already in progress, or ran before
};

// "Calcular". Runs the calculation on the calling thread and closes the
// window at its end (not after Refused).
RunOutcome Button2Click(Program& program);

// "Cancelar": before a run, RunStatus 0 and the window closes; after one, the
// window closes; during a run, the question "Deseja cancelar o cálculo das
// curvas ?" and on Yes both cancellation signals.
void Button1Click(Program& program);

// The pipeline: the settings read from the form (a bad number is refused
// here, before anything is written), then the drawing path (open, surface,
// text metrics, faces, contours, close, save dtm.cfg) or the export path
// (save dialog, surface, terrain model). Every exception ends as Failed, with
// its message shown.
RunOutcome RunCalculation(Program& program);

// The steps of the run, on the settings it read.

// Creates dtm.dxf's temporary file and writes the header; reads CadVersion
// from dtm.dat first when it is still 0. Throws IoError.
void OpenDrawing(Program& program);

// The surface stages: thresholds into the store, sort, triangulation. What
// they have to tell the user stays in the status bar's Notice for the rest of
// the run.
void PrepareSurface(Program& program);

// What the run has to tell the user beside its outcome, one translated line
// each: which levels are masters when the intervals do not divide (for a
// drawing), drawn vertices moved onto survey points, segments not forced in.
// None when there is nothing to tell.
std::vector<std::string> SurfaceNotices(const Program& program);

// TextHeight := DrawingScale x 0.001 x the size in millimetres when the text
// size is one of the fourteen size names (unchanged otherwise);
// TextStyleName := the text size.
void SetTextMetrics(Program& program);

// One face per surface triangle, with its number when asked.
void WriteTriangulationFaces(Program& program);

// The whole tracing step: level table, classification, every level cut,
// chained, simplified when asked and written; dtm.cur holds "eof" at its end.
void TraceContours(Program& program);

} // namespace dtm
