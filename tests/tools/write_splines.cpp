// Writes dtm.dxf in a folder with one level of contour splines, for the test
// that opens them in an independent DXF reader.
//
//   dtm_test_write_splines FOLDER KIND
//
// KIND is the segment-kind item: 1 control points, 2 fit points. Prints the
// number of splines written.
#include "dxf/contour_writers.h"
#include "dxf/drawing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: dtm_test_write_splines FOLDER KIND\n", stderr);
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        const dtm::CurveKind kind = std::atoi(argv[2]) == 1 ? dtm::CurveKind::ControlPointSpline
                                                            : dtm::CurveKind::FitPointSpline;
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

        // The window's defaults: smoothing degree 4, labels on, 2D, the 2 mm style.
        dtm::DrawingFrame frame;
        dtm::OpenDrawing(frame, folder / "dtm.dxf", folder / "dtm2.dat", 15,
                         {"Triangulacao", "Curvas_Auxiliares", "Curvas_Mestras", "2mm"});
        std::int32_t seed = 100;
        dtm::EntityOutput to{*frame.Output, seed, 15};
        const dtm::ContourStyle style{kind, 4, false, true, 0, "2mm"};
        const dtm::ContourLevel level{720, "Curvas_Mestras", true};
        dtm::WriteContourSplines(to, style, level, curves,
                                 static_cast<std::int32_t>(curves.size()) - 1);
        dtm::CloseDrawing(frame, seed);
        std::printf("%zu\n", curves.size() - 1);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
