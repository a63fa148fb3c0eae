// The reference the bench holds dtm-batch to: CGAL's constrained Delaunay
// triangulation of a suite folder's points (dtm.dat), break lines (dtm.obg),
// limit (dtm.arr) and exclusion areas (dtm.exc), read and built in one
// process, as a whole process is timed. The polygons' vertices are taken as
// drawn, not moved onto points: the work is the same.
//
//   dtm-cgal-reference FOLDER
// prints "pontos N, segmentos S, triângulos T".
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
// Break lines of a survey may cross one another (a terrace across a stream):
// the tag lets CGAL insert their crossing points.
using Triangulation =
    CGAL::Constrained_Delaunay_triangulation_2<Kernel, CGAL::Default, CGAL::Exact_predicates_tag>;
using Point = Kernel::Point_2;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("Uso: dtm-cgal-reference PASTA\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    std::ifstream dat(folder + "/dtm.dat");
    if (!dat) {
        std::fprintf(stderr, "dtm-cgal-reference: não foi possível ler %s/dtm.dat\n", argv[1]);
        return 1;
    }
    std::string line;
    std::getline(dat, line); // version
    std::getline(dat, line); // scale
    std::vector<Point> points;
    double e = 0, n = 0, z = 0;
    while (dat >> e >> n >> z)
        points.emplace_back(e, n);

    Triangulation triangulation;
    triangulation.insert(points.begin(), points.end());

    std::size_t segments = 0;
    const auto constrain = [&](const std::vector<Point>& polyline) {
        for (std::size_t k = 1; k < polyline.size(); ++k)
            if (polyline[k] != polyline[k - 1]) {
                triangulation.insert_constraint(polyline[k - 1], polyline[k]);
                ++segments;
            }
    };
    std::vector<Point> polyline;
    for (const char* name : {"/dtm.obg", "/dtm.exc"}) {
        std::ifstream file(folder + name);
        long count = 0;
        while (file >> count) {
            polyline.clear();
            for (long k = 0; k < count && file >> e >> n; ++k)
                polyline.emplace_back(e, n);
            constrain(polyline);
        }
    }
    std::ifstream arr(folder + "/dtm.arr");
    long count = 0;
    polyline.clear();
    if (arr >> count)
        while (arr >> e >> n)
            polyline.emplace_back(e, n);
    constrain(polyline);
    std::printf("pontos %zu, segmentos %zu, triângulos %zu\n", points.size(), segments,
                static_cast<std::size_t>(triangulation.number_of_faces()));
    return 0;
}
