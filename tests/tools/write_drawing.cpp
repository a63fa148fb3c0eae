// Writes dtm.dxf for a suite folder the way a run does up to the contours:
// load, triangulate, open, text metrics, faces, close. For the tests that open
// our drawings in independent DXF readers.
//
//   dtm_test_write_drawing FOLDER VERSION [--numbers]
//
// Prints the number of faces written.
#include "batch/batch_host.h"
#include "dxf/drawing.h"
#include "dxf/faces.h"
#include "run/program.h"
#include "run/run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: dtm_test_write_drawing FOLDER VERSION [--numbers]\n", stderr);
        return 2;
    }
    try {
        dtm::BatchHost host(true, true);
        dtm::Program program(host, dtm::SuiteFolder(argv[1]));
        if (!program.Start(false))
            return 1;
        program.CadVersion = std::atoi(argv[2]);
        program.form.cbdesnuntri.Checked = argc > 3 && std::strcmp(argv[3], "--numbers") == 0;
        program.Settings = dtm::ReadRunSettings(program.form);
        dtm::PrepareSurface(program);
        dtm::OpenDrawing(program);
        dtm::SetTextMetrics(program);
        dtm::WriteTriangulationFaces(program);
        dtm::CloseDrawing(program.drawing, program.HandleSeed);
        std::printf("%d\n", dtm::SurfaceTriangleCount(program.store));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
