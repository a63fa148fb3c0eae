// Writes dtm.dxf in a suite folder with one level of contour splines, for the
// test that opens them in an independent DXF reader.
//
//   dtm_test_write_splines FOLDER KIND
//
// KIND is the rg1 item: 1 control points, 2 fit points. Prints the number of
// splines written.
#include "app/batch_host.h"
#include "app/program.h"
#include "dxf/contour_writers.h"
#include "dxf/drawing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: dtm_test_write_splines FOLDER KIND\n", stderr);
        return 2;
    }
    try {
        dtm::BatchHost host(true, true);
        dtm::Program program(host, dtm::SuiteFolder(argv[1]));
        program.CadVersion = 15;
        program.form.rg1.ItemIndex = std::atoi(argv[2]);
        program.CurveMode = "SPLINE";
        program.ContourLevels = {0, 720};
        program.ContourLevelCount = 1;
        program.LevelIndex = 1;
        program.CurLayer = program.form.Edit3.Text;

        dtm::tCurveList curves = {
            {{{660000, 7196000}, {660010, 7196010}, {660020, 7196000}}},
            {{{660000, 7196100},
              {660040, 7196100},
              {660040, 7196140},
              {660000, 7196140},
              {660000, 7196100}}},
            {{{660100, 7196000}, {660105, 7196004}}},
            {{{660200, 7196000}, {660203, 7196008}, {660205, 7196001}}},
            {},
        };
        dtm::tCurveList::value_type wave;
        for (int k = 0; k <= 60; ++k)
            wave.Pontos.push_back(
                {660300 + 2.0 * k, 7196000 + 8 * std::sin(k / 6.0) + (k % 7 == 0)});
        curves.push_back(wave);

        dtm::OpenDrawing(program);
        dtm::SetTextMetrics(program);
        dtm::WriteContourSplines(program, curves, static_cast<std::int32_t>(curves.size()) - 1);
        dtm::CloseDrawing(program);
        std::printf("%zu\n", curves.size() - 1);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
