// dtm-batch: the contour calculator without a window.
//
// It loads the survey of the suite folder exactly as the window does when it
// opens, reports what the window would show, and leaves the run status in
// dtm.esp for the CAD side. Exit status: 0 when the survey loaded, 1 when
// loading failed, 2 for a bad command line.
#include "app/batch_host.h"
#include "app/program.h"
#include "dxf/number_forms.h"
#include "input/io_error.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

namespace {

const char* const kUsage =
    "Uso: dtm-batch [--folder PASTA] [--quiet] [--triangulate]\n"
    "\n"
    "Calcula as curvas de nível do levantamento deixado pelo CAD na pasta do\n"
    "sistema Lundero, sem janela.\n"
    "\n"
    "  --folder PASTA  pasta de troca com o CAD (padrão: LUNDERO_DIR, ou ~/lundero)\n"
    "  --quiet         sem barra de progresso\n"
    "  --triangulate   triangula os pontos e informa os triângulos da superfície\n"
    "  --help          mostra esta ajuda\n";

struct Options {
    std::optional<std::string> folder;
    bool quiet = false;
    bool triangulate = false;
};

// Returns nullopt after printing the reason (or the help) when the program should end.
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            exitCode = 0;
            return std::nullopt;
        }
        if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--triangulate") {
            options.triangulate = true;
        } else if (arg == "--folder" && i + 1 < argc) {
            options.folder = argv[++i];
        } else if (arg.rfind("--folder=", 0) == 0) {
            options.folder = arg.substr(std::strlen("--folder="));
        } else {
            std::fprintf(stderr, "dtm-batch: opção desconhecida ou incompleta: %s\n\n%s",
                         arg.c_str(), kUsage);
            exitCode = 2;
            return std::nullopt;
        }
    }
    return options;
}

void printReport(const dtm::Program& program)
{
    const dtm::FormState& form = program.form;
    std::printf("Pasta: %s\n", program.folder.dir().string().c_str());
    std::printf("Num. Pontos: %s\n", form.Label5.Caption.c_str());
    std::printf("%s\n", form.Label16.Caption.c_str());
    if (program.PointCount > 0)
        std::printf("Cotas: %s a %s\n", dtm::General(program.ElevationMin).c_str(),
                    dtm::General(program.ElevationMax).c_str());
    if (program.ZeroSkippedCount > 0)
        std::printf("%s\n", form.cbtc0.Caption.c_str());
    std::printf("Calcular: %s\n", form.Button2.Enabled ? "habilitado" : "desabilitado");
}

} // namespace

int main(int argc, char** argv)
{
    int exitCode = 0;
    const auto options = parseOptions(argc, argv, exitCode);
    if (!options)
        return exitCode;

    const dtm::SuiteFolder folder =
        options->folder ? dtm::SuiteFolder(*options->folder) : dtm::SuiteFolder::fromEnvironment();
    try {
        dtm::BatchHost host(options->quiet, true);
        dtm::Program program(host, folder);
        host.attach(program.form);

        const bool loaded = program.Start(false);
        host.finishProgress();
        printReport(program);
        if (loaded && options->triangulate && program.form.Button2.Enabled) {
            program.form.pb2.Visible = true;
            dtm::TriangulateWithFormSettings(program);
            host.finishProgress();
            std::printf("Triângulos: %d\n", dtm::SurfaceTriangleCount(program.store));
        }
        if (!loaded)
            program.RunStatus = 0; // nothing was calculated: no success for the CAD side
        program.WriteRunStatus();
        return loaded ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dtm-batch: %s\n", e.what());
        return 1;
    }
}
