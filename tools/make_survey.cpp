// Writes a suite folder with a dtm.dat of plausible terrain: two hills, a
// valley with a stream running north-east, a flat terrace (a levelled yard)
// and gentle regional slope, around E 660000 N 7196000 (UTM, metres).
//
//   dtm-make-survey --points N [--seed S] [--shape area|strip|grid] [--zeros K]
//                   [--constraints] [--breaklines B] [--limit-vertices L] --out DIR
//
// --shape strip makes a road survey instead: a corridor 60 m wide and 20 km
// long running north-south, rising and falling along its length; --shape grid
// a regular grid of 1 m over the same ground as the default area (the
// lattice a drone's gridded model gives: every square's four points on one
// circle). The polylines below belong to the default area.
// The same inputs give the same file on any machine: the generator has its own
// random numbers and writes coordinates rounded to millimetres, with CR LF line
// ends as the CAD side does. --zeros adds K points of elevation 0 (points the
// CAD side could not give a height). --constraints adds what the CAD side
// hands over besides the points: a break line along the stream bed (dtm.obg),
// a limit around the surveyed ground (dtm.arr), a building on the yard as an
// exclusion area (dtm.exc) and the layer lists of both (dtm.lob, dtm.axc).
// For measurements, --breaklines B adds about B segments of terrace lines
// running across the ground, and --limit-vertices L makes the limit an
// ellipse of L vertices; both imply --constraints.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct SplitMix64 {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
};

constexpr double kEast0 = 660000, kNorth0 = 7196000; // south-west corner
constexpr double kWidth = 1200, kHeight = 900;       // metres

double bump(double x, double y, double cx, double cy, double r, double h)
{
    const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r);
    return h * std::exp(-d2);
}

double elevation(double x, double y)
{
    double z = 820 + 0.02 * x + 0.035 * y; // regional slope
    z += bump(x, y, 300, 600, 180, 55);    // main hill
    z += bump(x, y, 900, 250, 140, 38);    // second hill
    // Valley: a trough along the line from (0, 120) to (1200, 780).
    const double t = ((x - 0) * 1200 + (y - 120) * 660) / (1200.0 * 1200 + 660.0 * 660);
    const double px = 1200 * t, py = 120 + 660 * t;
    const double d = std::hypot(x - px, y - py);
    z -= 25 * std::exp(-(d * d) / (2 * 60.0 * 60.0));
    // Terrace: a levelled yard in the south-east, blended at its edge.
    const double yard = 838.5;
    const double dx = std::max(0.0, std::fabs(x - 1000) - 90),
                 dy = std::max(0.0, std::fabs(y - 720) - 60);
    const double w = std::exp(-(dx * dx + dy * dy) / (2 * 15.0 * 15.0));
    z = w * yard + (1 - w) * z;
    z += 0.15 * std::sin(x / 17.0) * std::cos(y / 23.0); // micro relief
    return z;
}

constexpr double kStripWidth = 60, kStripLength = 20000; // metres

// A corridor along a valley side: long rises and falls, a cross slope, and
// the same micro relief.
double stripElevation(double x, double y)
{
    return 820 + 0.004 * y + 35 * std::sin(y / 1300.0) + 6 * std::sin(y / 170.0) + 0.08 * x +
           0.15 * std::sin(x / 17.0) * std::cos(y / 23.0);
}

std::string mm(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v); // the C locale: the tool never calls setlocale
    return buf;
}

struct Vertex {
    double x, y; // metres from the south-west corner
};

// One polyline record of a plain polyline file: the count, then easting and
// northing lines.
std::string polyline(const std::vector<Vertex>& vertices)
{
    std::string text = std::to_string(vertices.size()) + "\r\n";
    for (const Vertex& v : vertices)
        text += mm(kEast0 + v.x) + "\r\n" + mm(kNorth0 + v.y) + "\r\n";
    return text;
}

bool writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

bool writeConstraints(const std::filesystem::path& out, long breakSegments, long limitVertices)
{
    // The stream bed: the valley's axis, with a gentle meander.
    std::vector<Vertex> stream;
    for (int k = 0; k <= 40; ++k) {
        const double t = 0.05 + 0.9 * k / 40.0;
        stream.push_back({1200 * t + 12 * std::sin(t * 19), 120 + 660 * t - 20 * std::sin(t * 19)});
    }
    std::string breakLines = polyline(stream);
    // Terrace lines west to east, 15 m a segment, 30 m apart.
    constexpr double kSegment = 15, kSpacing = 30;
    const long perLine = static_cast<long>((kWidth - 100) / kSegment);
    for (long done = 0, row = 0; done < breakSegments && perLine > 0; ++row) {
        const double y =
            20 + kSpacing * static_cast<double>(row % 29) + 7 * static_cast<double>(row / 29);
        std::vector<Vertex> terrace;
        for (long k = 0; k <= perLine && done + k <= breakSegments; ++k)
            terrace.push_back({50 + kSegment * static_cast<double>(k), y + 3 * std::sin(k / 3.0)});
        done += static_cast<long>(terrace.size()) - 1;
        breakLines += polyline(terrace);
    }
    // The limit: the surveyed ground less a margin, closed on its first vertex.
    std::vector<Vertex> limit = {{40, 30},   {600, 15}, {1160, 50}, {1185, 450}, {1150, 870},
                                 {620, 885}, {60, 860}, {20, 430},  {40, 30}};
    if (limitVertices >= 3) {
        limit.clear();
        for (long k = 0; k < limitVertices; ++k) {
            const double a =
                2 * 3.14159265358979 * static_cast<double>(k) / static_cast<double>(limitVertices);
            limit.push_back({600 + 570 * std::cos(a), 450 + 430 * std::sin(a)});
        }
        limit.push_back(limit.front());
    }
    // A building of 40 m by 25 m on the levelled yard, closed.
    const std::vector<Vertex> building = {
        {980, 705}, {1020, 705}, {1020, 730}, {980, 730}, {980, 705}};
    return writeFile(out / "dtm.obg", breakLines) && writeFile(out / "dtm.arr", polyline(limit)) &&
           writeFile(out / "dtm.exc", polyline(building)) &&
           writeFile(out / "dtm.lob", "1\r\nTALVEGUE\r\n") &&
           writeFile(out / "dtm.axc", "1\r\nEDIFICACAO\r\n");
}

} // namespace

int main(int argc, char** argv)
{
    long points = 0, zeros = 0;
    std::uint64_t seed = 1;
    std::filesystem::path out;
    bool constraints = false;
    long breakSegments = 0, limitVertices = 0;
    std::string shape = "area";
    for (int i = 1; i < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--constraints") {
            constraints = true;
            --i;
            continue;
        }
        if (i + 1 >= argc)
            break;
        if (opt == "--points")
            points = std::atol(argv[i + 1]);
        else if (opt == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (opt == "--zeros")
            zeros = std::atol(argv[i + 1]);
        else if (opt == "--breaklines")
            breakSegments = std::atol(argv[i + 1]), constraints = true;
        else if (opt == "--limit-vertices")
            limitVertices = std::atol(argv[i + 1]), constraints = true;
        else if (opt == "--out")
            out = argv[i + 1];
        else if (opt == "--shape")
            shape = argv[i + 1];
    }
    if (points <= 0 || out.empty() || (shape != "area" && shape != "strip" && shape != "grid")) {
        std::fputs("Uso: dtm-make-survey --points N [--seed S] [--shape area|strip|grid]\n"
                   "                       [--zeros K] [--constraints] [--breaklines B]\n"
                   "                       [--limit-vertices L] --out PASTA\n",
                   stderr);
        return 2;
    }
    std::filesystem::create_directories(out);
    std::ofstream f(out / "dtm.dat", std::ios::binary);
    f << "15\r\n1000\r\n";
    SplitMix64 rng{seed};
    const long total = points + zeros;
    const long stride = zeros > 0 ? total / zeros : total + 1; // zero points spread evenly
    long zerosWritten = 0;
    const long gridSide = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(total))));
    for (long i = 0; i < total; ++i) {
        double x = 0, y = 0;
        if (shape == "grid") {
            x = static_cast<double>(i % gridSide);
            y = static_cast<double>(i / gridSide);
        } else if (shape == "strip") {
            x = rng.uniform() * kStripWidth;
            y = rng.uniform() * kStripLength;
        } else {
            x = rng.uniform() * kWidth;
            y = rng.uniform() * kHeight;
        }
        const bool zero =
            zerosWritten < zeros && (i % stride == stride - 1 || total - i <= zeros - zerosWritten);
        zerosWritten += zero ? 1 : 0;
        const double z = zero ? 0.0 : shape == "strip" ? stripElevation(x, y) : elevation(x, y);
        f << mm(kEast0 + x) << ' ' << mm(kNorth0 + y) << ' ' << mm(z) << "\r\n";
    }
    if (!f) {
        std::fprintf(stderr, "dtm-make-survey: não foi possível gravar %s\n",
                     (out / "dtm.dat").string().c_str());
        return 1;
    }
    if (constraints && !writeConstraints(out, breakSegments, limitVertices)) {
        std::fprintf(stderr, "dtm-make-survey: não foi possível gravar as polilinhas em %s\n",
                     out.string().c_str());
        return 1;
    }
    return 0;
}
