// The whole calculation on small surveys made from the input.
//
// The bytes choose a survey of up to 150 points: grids, points on
// one line, repeated points with the same or another elevation, points a hair
// apart, huge and tiny coordinates and spacings, elevations of 0; perhaps
// break lines, a limit and exclusion areas, or contour curves selected in the
// drawing; the switches of the window; and the start mode (points, export of
// the terrain model, or a prepared triangulation). They are written into a
// suite folder, and the start routine and "Calcular" run on it as dtm-batch
// runs them. The intervals keep the level count small, so that a run takes
// milliseconds.
//
// An error the program shows is fine when it is a dtm::Error; the message box
// is where the run's last-resort catch ends, so the host looks at the
// exception being handled there.
#include "base/text_file.h"
#include "fuzz/fuzz_support.h"
#include "run/program.h"
#include "run/result_check.h"
#include "run/run.h"
#include "support/recording_host.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace dtm;

namespace {

constexpr int kMaxPoints = 150;
constexpr int kMaxLevels = 30;  // plus up to 10 for the master interval below the lowest point
constexpr int kMaxGridSide = 9; // corners of a prepared triangulation

struct Position {
    double e = 0, n = 0;
};
struct SurveyPoint {
    Position at;
    double z = 0;
};

std::string number(double v)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

// Shows the messages; one shown from a catch block must be the program's own error.
class JudgingHost : public test::RecordingHost {
public:
    void showMessage(const std::string& text) override
    {
        if (std::current_exception())
            fuzz::judgeCurrentException(text.c_str());
        RecordingHost::showMessage(text);
    }
};

class SurveyMaker {
public:
    SurveyMaker(const std::uint8_t* data, std::size_t size) : in_(data, size) {}

    void makePoints()
    {
        // Far from the origin, and beyond the largest coordinate a surface
        // may have. Near that limit a double keeps too few digits for the
        // crossing-free splines, which then take seconds for a hundred
        // points: no survey lies there.
        static constexpr std::array<Position, 6> kBases = {
            {{0, 0}, {660000, 7196000}, {-25000, -4000}, {7e6, 7e6}, {3e9, -2e9}, {5e13, 5e13}}};
        static constexpr std::array<double, 7> kSpacings = {1e-4, 1e-3, 0.01, 1, 10, 1000, 1e6};
        static constexpr std::array<double, 6> kElevations = {0, 800, -50, 1e5, 1e9, 1e-3};
        static constexpr std::array<double, 5> kElevationSteps = {0, 1e-6, 0.01, 1, 10};
        base_ = pick(kBases);
        spacing_ = pick(kSpacings);
        const double zBase = pick(kElevations);
        const double zStep = pick(kElevationSteps);
        // Points anywhere at all leave most surveys beyond what can be
        // calculated: one survey in eight may have them.
        wild_ = in_.ConsumeIntegralInRange(0, 7) == 0;
        const bool wild = wild_;
        const int width = in_.ConsumeIntegralInRange(1, 20);
        const int count = in_.ConsumeIntegralInRange(0, kMaxPoints);
        for (int k = 0; k < count && in_.remaining_bytes() > 0; ++k) {
            SurveyPoint p;
            p.z = zBase + zStep * in_.ConsumeIntegralInRange(-20, 20);
            const int kind = in_.ConsumeIntegralInRange(0, 15);
            if (kind <= 4 || points_.empty()) { // scattered
                p.at = near(base_, in_.ConsumeIntegralInRange(-100, 100),
                            in_.ConsumeIntegralInRange(-100, 100));
            } else if (kind <= 7) { // on a grid
                p.at = near(base_, static_cast<int>(points_.size()) % width,
                            static_cast<int>(points_.size()) / width);
            } else if (kind <= 9) { // repeated, with its elevation or another
                const SurveyPoint& earlier = anyPoint();
                p.at = earlier.at;
                if (in_.ConsumeBool())
                    p.z = earlier.z;
            } else if (kind <= 11) { // on the line through two points
                const Position a = anyPoint().at, b = anyPoint().at;
                const double t = in_.ConsumeIntegralInRange(-8, 24) / 16.0;
                p.at = {a.e + t * (b.e - a.e), a.n + t * (b.n - a.n)};
            } else if (kind == 12) { // a hair from another point
                const Position a = anyPoint().at;
                const double hair = spacing_ * std::ldexp(1.0, -in_.ConsumeIntegralInRange(10, 52));
                p.at = {a.e + hair, a.n + (in_.ConsumeBool() ? hair : 0)};
            } else if (kind <= 14) { // elevation 0
                p.at = near(base_, in_.ConsumeIntegralInRange(-100, 100),
                            in_.ConsumeIntegralInRange(-100, 100));
                p.z = 0;
            } else if (wild) { // anywhere at all
                p.at = {in_.ConsumeFloatingPoint<double>(), in_.ConsumeFloatingPoint<double>()};
                if (in_.ConsumeBool())
                    p.z = in_.ConsumeFloatingPoint<double>();
            } else {
                p.at = near(base_, in_.ConsumeIntegralInRange(-100, 100),
                            in_.ConsumeIntegralInRange(-100, 100));
            }
            points_.push_back(p);
        }
        surface_ = points_;
    }

    // Points placed a metre or ten apart near coordinates surveys have: where
    // the program's tolerances (a millimetre to chain the pieces of a curve, a
    // tenth of one for the same point) are small beside the triangles and the
    // survey spans no more than a few kilometres, its self-check must find
    // nothing.
    bool atSurveyScale() const
    {
        return !wild_ && spacing_ >= 1 && spacing_ <= 10 && std::fabs(base_.e) <= 1e7 &&
               std::fabs(base_.n) <= 1e7;
    }

    std::string exchangeFile()
    {
        static constexpr std::array<const char*, 4> kVersions = {"12", "14", "15", "2000"};
        static constexpr std::array<const char*, 3> kScales = {"500", "1000", "2000.5"};
        std::string text = std::string(pick(kVersions)) + "\r\n" + pick(kScales) + "\r\n";
        for (const SurveyPoint& p : points_)
            text += number(p.at.e) + " " + number(p.at.n) + " " + number(p.z) + "\r\n";
        return text;
    }

    // Polylines through survey points or anywhere near them; polygons are closed.
    std::string polylineFile(int records, int minVertices, bool closed, bool withElevation)
    {
        std::string text;
        for (int r = 0; r < records; ++r) {
            std::vector<Position> vertices;
            const int n = in_.ConsumeIntegralInRange(minVertices, minVertices + 5);
            for (int k = 0; k < n; ++k)
                vertices.push_back(!points_.empty() && in_.ConsumeBool()
                                       ? anyPoint().at
                                       : near(base_, in_.ConsumeIntegralInRange(-110, 110),
                                              in_.ConsumeIntegralInRange(-110, 110)));
            if (closed)
                vertices.push_back(vertices.front());
            text += std::to_string(vertices.size());
            if (withElevation)
                text += ";" + number(elevationOfSomePoint());
            text += "\r\n";
            for (const Position& v : vertices)
                text += number(v.e) + "\r\n" + number(v.n) + "\r\n";
        }
        return text;
    }

    // Triangles over a grid of up to 9 x 9 corners, each cell cut along
    // either diagonal, and a few of any shape that overlap them: the CAD side
    // hands over a surface, seldom a tangle. The corners' elevations are
    // those of the survey, which they then replace.
    std::string preparedTriangulation()
    {
        // Its scale is taken as written, unlike that of dtm.dat.
        static constexpr std::array<const char*, 5> kScales = {"1000", "0", "-500", "1e30",
                                                               "1e4000"};
        const int columns = in_.ConsumeIntegralInRange(1, kMaxGridSide),
                  rows = in_.ConsumeIntegralInRange(1, kMaxGridSide);
        std::vector<SurveyPoint> corners;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                corners.push_back({near(base_, i, j), elevationOfSomePoint()});
        const auto at = [&](int i, int j) {
            return corners[static_cast<std::size_t>(j * columns + i)];
        };
        std::vector<std::array<SurveyPoint, 3>> triangles;
        for (int j = 0; j + 1 < rows; ++j)
            for (int i = 0; i + 1 < columns; ++i) {
                if (in_.ConsumeIntegralInRange(0, 15) == 0)
                    continue; // a hole
                if (in_.ConsumeBool()) {
                    triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                    triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
                } else {
                    triangles.push_back({at(i, j), at(i + 1, j), at(i, j + 1)});
                    triangles.push_back({at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
                }
            }
        const int tangled = in_.ConsumeIntegralInRange(0, 3);
        for (int t = 0; t < tangled; ++t) {
            // A corner of the grid, or any survey point, however far.
            const auto any = [&] {
                return !points_.empty() && in_.ConsumeBool()
                           ? anyPoint()
                           : corners[in_.ConsumeIntegralInRange<std::size_t>(0,
                                                                             corners.size() - 1)];
            };
            triangles.push_back({any(), any(), any()});
        }
        surface_ = corners;
        for (const auto& triangle : triangles)
            surface_.insert(surface_.end(), triangle.begin(), triangle.end());

        std::string text = std::string("15\r\n") + pick(kScales) + "\r\n";
        if (in_.ConsumeBool()) {
            text += "1\r\n-9999\r\n";
        } else {
            const int listed = in_.ConsumeIntegralInRange(0, 6);
            text += std::to_string(listed) + "\r\n";
            for (int k = 0; k < listed; ++k)
                text += number(elevationOfSomePoint()) + "    COTA\r\n";
        }
        text += std::to_string(triangles.size() + in_.ConsumeIntegralInRange(0, 2)) + "\r\n";
        for (const auto& triangle : triangles)
            for (const SurveyPoint& p : triangle)
                text += number(p.at.e) + "\r\n" + number(p.at.n) + "\r\n" + number(p.z) + "\r\n";
        return text + "FIM\r\n";
    }

    // The 18 lines of dtm.cfg. The level table runs from a multiple of the
    // master interval at or below the lowest elevation to 1 m above the
    // highest: the intervals keep it within 40 levels.
    std::string settingsFile()
    {
        double zMin = 0, zMax = 0;
        if (!surface_.empty()) {
            const auto [lo, hi] = std::minmax_element(
                surface_.begin(), surface_.end(),
                [](const SurveyPoint& a, const SurveyPoint& b) { return a.z < b.z; });
            zMin = lo->z;
            zMax = hi->z;
        }
        // Where the whole survey spans a few centimetres, every curve lies
        // within the millimetres in which splines count as crossing, and
        // keeping thirty levels of them apart takes seconds: a few levels
        // show the same.
        const int levels = in_.ConsumeIntegralInRange(1, spacing_ < 0.01 ? 4 : kMaxLevels);
        double aux = (zMax - zMin + 1) / levels;
        if (!(aux > 0) || !std::isfinite(aux))
            aux = 1;
        const double master = aux * in_.ConsumeIntegralInRange(1, 10);
        const std::array<std::string, 5> distances = {"500000", number(spacing_ * 1.5),
                                                      number(spacing_ * 0.5), "0", "-1"};
        static constexpr std::array<const char*, 4> kAngles = {"5", "0", "30", "89"};
        static constexpr std::array<const char*, 4> kSizes = {"2mm", "1_5mm", "10mm", "12mm"};
        const auto flag = [&] { return in_.ConsumeBool() ? "1" : "0"; };
        std::string text;
        for (const std::string& line :
             {std::string("MDT"), std::string("252"), number(master), std::string("MESTRA"),
              std::string("32"), number(aux), std::string("AUX"), std::string("42"),
              pick(distances), std::string(pick(kAngles)), std::string(pick(kSizes)),
              std::string(flag()), std::string(flag()), std::string(flag()), std::string(flag()),
              std::string(flag()), std::to_string(in_.ConsumeIntegralInRange(0, 2)),
              std::to_string(in_.ConsumeIntegralInRange(1, 6))})
            text += line + "\r\n";
        return text;
    }

    FuzzedDataProvider& in() { return in_; }

private:
    template <class T, std::size_t N> const T& pick(const std::array<T, N>& choices)
    {
        return choices[in_.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
    }
    Position near(Position base, int i, int j) const
    {
        return {base.e + spacing_ * i, base.n + spacing_ * j};
    }
    const SurveyPoint& anyPoint()
    {
        return points_[in_.ConsumeIntegralInRange<std::size_t>(0, points_.size() - 1)];
    }
    double elevationOfSomePoint() { return points_.empty() ? 800 : anyPoint().z; }

    FuzzedDataProvider in_;
    std::vector<SurveyPoint> points_;
    std::vector<SurveyPoint>
        surface_; // what the run contours: the points, or the triangles' corners
    Position base_;
    double spacing_ = 1;
    bool wild_ = false;
};

bool endsWith(const std::string& text, std::string_view end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::clearScratch();
    SurveyMaker survey(data, size);
    FuzzedDataProvider& in = survey.in();

    enum Mode { Points, Export, NaoTriangular, Reinterpolar };
    const int modeChoice = in.ConsumeIntegralInRange(0, 7);
    const Mode mode = modeChoice <= 4   ? Points
                      : modeChoice == 5 ? Export
                      : modeChoice == 6 ? NaoTriangular
                                        : Reinterpolar;
    survey.makePoints();
    fuzz::writeScratch(files::kPoints, survey.exchangeFile());
    if (mode == NaoTriangular || mode == Reinterpolar)
        fuzz::writeScratch(files::kPreparedTriangulation, survey.preparedTriangulation());
    fuzz::writeScratch(files::kSettings, survey.settingsFile());

    const bool selectedCurves = in.ConsumeIntegralInRange(0, 7) == 0;
    if (selectedCurves) {
        fuzz::writeScratch(files::kBreakLineLayers, "1\r\nCURVAS SELECIONADAS >\r\n");
        fuzz::writeScratch(files::kBreakLines,
                           survey.polylineFile(in.ConsumeIntegralInRange(1, 4), 1, false, true));
    } else if (in.ConsumeBool()) {
        fuzz::writeScratch(files::kBreakLineLayers, "1\r\nTALVEGUE\r\n");
        fuzz::writeScratch(files::kBreakLines,
                           survey.polylineFile(in.ConsumeIntegralInRange(1, 3), 2, false, false));
    }
    if (in.ConsumeBool())
        fuzz::writeScratch(files::kLimit, survey.polylineFile(1, 3, true, false));
    if (in.ConsumeBool()) {
        fuzz::writeScratch(files::kExclusionLayers, "1\r\nEDIFICACAO\r\n");
        fuzz::writeScratch(files::kExclusionAreas,
                           survey.polylineFile(in.ConsumeIntegralInRange(1, 2), 3, true, false));
    }

    // To see the survey of a reproducer: DTM_FUZZ_SURVEY=folder fuzz_pipeline reproducer
    if (const char* keep = std::getenv("DTM_FUZZ_SURVEY"))
        std::filesystem::copy(fuzz::scratchDir(), keep,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);

    JudgingHost host;
    host.duplicateAnswer = in.ConsumeBool();
    std::optional<std::string> firstArgument;
    if (mode == NaoTriangular)
        firstArgument = "NAOTRIANGULAR";
    else if (mode == Reinterpolar)
        firstArgument = "REINTERPOLAR";
    Program program(host, SuiteFolder(fuzz::scratchDir()), firstArgument);
    if (in.ConsumeBool())
        program.TwoCoreTracingFrom = 0;
    // The processing switches, which dtm.cfg does not keep.
    program.form.ccb1.Checked = in.ConsumeBool();
    program.form.ccb2.Checked = in.ConsumeBool();
    program.form.ccai.Checked = in.ConsumeBool();
    program.form.cbdesnuntri.Checked = in.ConsumeBool();
    program.Check = std::make_unique<ResultCheck>();
    if (std::getenv("DTM_FUZZ_SURVEY"))
        std::fprintf(stderr,
                     "LINHAS OBRIGATÓRIAS %d, ÁREAS DE EXCLUSAO %d, LIMITE DAS CURVAS %d, "
                     "duplicates %s, two-core tracing %s\n",
                     program.form.ccb1.Checked, program.form.ccb2.Checked,
                     program.form.ccai.Checked, host.duplicateAnswer ? "SIM" : "NÃO",
                     program.TwoCoreTracingFrom == 0 ? "on" : "as usual");

    if (!program.Start(false) || !program.form.Button2.Enabled)
        return 0;
    if (mode == Export) {
        host.saveFile = fuzz::scratchDir() / "modelo.mdt";
        program.form.dx2.Checked = true;
        dx2Click(program.form);
    }
    const RunOutcome outcome = Button2Click(program);

    if (outcome == RunOutcome::Refused || outcome == RunOutcome::NotStarted)
        return 0;
    fuzz::require(readWholeFile(fuzz::scratchDir() / files::kCurveMarker) == "eof\r\n",
                  "a run ended without \"eof\" in dtm.cur");
    if (outcome == RunOutcome::Finished && program.Settings.DrawToCad)
        fuzz::require(
            endsWith(readWholeFile(fuzz::scratchDir() / files::kDrawing), "  0\r\nEOF\r\n"),
            "a finished run left a drawing without its end");
    fuzz::require(!std::filesystem::exists(fuzz::scratchDir() / "dtm.dxf.tmp"),
                  "a run left its temporary drawing behind");
    // The program's own check of what it drew must pass, with
    // DTM_FUZZ_STRICT=1 for surveys from points at the scale of surveys, with
    // DTM_FUZZ_STRICT=all for every survey from points. Not by default: what
    // it finds are open questions of the tolerances (clusters of constraint
    // points a centimetre across), not faults to stop a build for.
    const char* strict = std::getenv("DTM_FUZZ_STRICT");
    if (outcome == RunOutcome::Finished && mode == Points && strict &&
        (survey.atSurveyScale() || std::string_view(strict) == "all"))
        for (const ResultCheck::Line& line : program.Check->lines())
            fuzz::require(line.ok,
                          ("the self-check failed: " + line.what + ": " + line.detail).c_str());
    return 0;
}
