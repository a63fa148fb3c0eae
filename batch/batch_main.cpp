// dtm-batch: the contour calculator without a window.
//
// It does what the window does for one calculation: loads the survey of the
// suite folder (with the settings of dtm.cfg), reports what the window would
// show, runs the calculation and leaves the run status in dtm.esp for the CAD
// side. Exit status: 0 when the output was written (dtm.esp "1"), 1 when the
// survey could not be loaded or calculated, the run failed or was cancelled
// (dtm.esp "0"), or another run holds the folder (nothing touched), 2 for a
// bad command line, 3 when --check found a fault in the result it wrote.
#include "base/error.h"
#include "base/number_forms.h"
#include "base/text_file.h"
#include "batch/batch_host.h"
#include "run/program.h"
#include "run/run.h"
#if defined(DTM_WITH_GIS)
#include "gis/gis_contours.h"
#endif

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
// windows.h first
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace {

// Exit statuses beside 0 (done), 1 (failed), 2 (command line) and 3 (--check
// found a fault): the outcome could not be written to dtm.esp.
constexpr int kExitStatusNotWritten = 4;

const char* const kUsage =
    "Uso: dtm-batch [--folder PASTA] [--export ARQUIVO.mdt] [--pontos-duplicados continuar|parar]\n"
    "               [--quiet] [--tempos] [--check] [--linhas-obrigatorias]\n"
    "               [--gis ARQUIVO [--srs SISTEMA]]\n"
    "               [NAOTRIANGULAR|REINTERPOLAR]\n"
    "       dtm-batch [opções] Arquivo [--registros P,I,C] --importar ARQUIVO.xyz ...\n"
    "       dtm-batch [opções] Arquivo --nuvem [--colunas ORDEM] --importar ARQUIVO.txt\n"
    "\n"
    "Calcula as curvas de nível do levantamento deixado pelo CAD na pasta do\n"
    "sistema Lundero, sem janela, e grava o desenho dtm.dxf nessa pasta.\n"
    "\n"
    "  --folder PASTA         pasta de troca com o CAD (padrão: LUNDERO_DIR, ou ~/lundero)\n"
    "  --export ARQUIVO.mdt   grava o modelo digital nesse arquivo em vez do desenho\n"
    "  --pontos-duplicados continuar|parar\n"
    "                         a resposta ao relatório de pontos de mesmas coordenadas X e Y\n"
    "                         com cotas diferentes (padrão: parar, sem desenho)\n"
    "  --gis ARQUIVO          grava também as curvas do desenho para SIG, no formato da\n"
    "                         extensão (.gpkg, .shp, .geojson, ...): uma linha 3D por curva,\n"
    "                         na sua cota, com os campos elev, master, layer e closed\n"
    "                         (não vale com --export, que não desenha as curvas)\n"
    "  --srs SISTEMA          o sistema de coordenadas declarado no arquivo de --gis\n"
    "                         (EPSG:31983, por exemplo); sem ela, nenhum\n"
    "  --quiet                sem barra de progresso\n"
    "  --tempos               ao fim, o tempo de cada etapa e o pico de memória\n"
    "  --check                verifica o resultado: a superfície (sem sobreposição nem\n"
    "                         buracos, linhas de quebra como arestas, nada fora do limite\n"
    "                         nem nas áreas de exclusão) e as curvas (no seu nível, sem\n"
    "                         cruzamentos, fechadas ou terminando na borda); uma linha\n"
    "                         por verificação, e código de saída 3 se alguma falhar\n"
    "  --linhas-obrigatorias  força as linhas obrigatórias na superfície qualquer que seja o\n"
    "                         tamanho do levantamento (a partir de 50000 pontos elas ficam\n"
    "                         de fora, como na janela)\n"
    "  NAOTRIANGULAR, REINTERPOLAR\n"
    "                         a triangulação preparada pelo CAD em dtm.tri em vez dos pontos\n"
    "  Arquivo                os pontos vêm dos arquivos dados com --importar:\n"
    "  --importar ARQUIVO     um arquivo de pontos do Lundero (.xyz; a opção pode se repetir),\n"
    "                         cujos registros escolhidos substituem os pontos de dtm.dat\n"
    "  --registros P,I,C      os tipos de registro importados: P poligonal, I irradiações,\n"
    "                         C coordenadas cadastradas (padrão: P,I)\n"
    "  --nuvem                o arquivo é uma nuvem de pontos em texto (e n z), lida sem\n"
    "                         passar por dtm.dat\n"
    "  --colunas ORDEM        a ordem das colunas da nuvem: PENZD, PNEZD, ENZ ou NEZ\n"
    "                         (P número do ponto, E leste, N norte, Z cota, D descrição);\n"
    "                         uma primeira linha de títulos é pulada (padrão: e n z nos\n"
    "                         três primeiros campos)\n"
    "  --help                 mostra esta ajuda\n"
    "  --version              mostra a versão\n";

// The process's largest resident size so far, in megabytes (10^6 bytes).
double peakMemoryMegabytes()
{
#if defined(_WIN32)
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<double>(counters.PeakWorkingSetSize) / 1e6;
#else
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return static_cast<double>(usage.ru_maxrss) * 1024 / 1e6; // kilobytes on Linux
#endif
}

// One line per stage, the names padded by characters, not bytes.
void printStageTimes(const dtm::StageTimes& times)
{
    constexpr std::size_t kWidth = 32;
    const auto line = [](const std::string& name, double seconds) {
        std::size_t characters = 0;
        for (const char c : name)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        std::printf("  %s%*s %8.3f s\n", name.c_str(),
                    static_cast<int>(kWidth > characters ? kWidth - characters : 0), "", seconds);
    };
    std::printf("Tempos:\n");
    double total = 0;
    for (const auto& [name, seconds] : times.stages()) {
        line(name, seconds);
        total += seconds;
    }
    line("Total das etapas", total);
    std::printf("Pico de memória: %.0f MB\n", peakMemoryMegabytes());
}

struct Options {
    std::optional<std::string> folder;
    std::optional<std::string> exportFile;
    bool quiet = false;
    bool stageTimes = false;
    bool check = false;
    bool keepBreakLines = false;
    bool continueWithDuplicates = false;
    std::optional<std::string> startMode;
    std::vector<std::filesystem::path> importFiles;
    std::optional<std::string> recordTypes;
    bool textCloud = false;
    std::optional<std::string> columns;
    std::optional<std::string> gisFile;
    std::optional<std::string> srs;
#if defined(DTM_WITH_GIS)
    std::optional<dtm::GisTarget> gis;
#endif
};

// "P,I,C" (any of them, commas optional) into the record types; nothing when
// another character stands there.
std::optional<dtm::RecordTypes> parseRecordTypes(const std::string& text)
{
    dtm::RecordTypes types{false, false, false};
    for (const char c : text) {
        if (c == 'P')
            types.Traverse = true;
        else if (c == 'I')
            types.SideShots = true;
        else if (c == 'C')
            types.Registered = true;
        else if (c != ',')
            return std::nullopt;
    }
    return types;
}

// Returns nullopt after printing the reason (or the help) when the program should end.
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](const char* name, std::optional<std::string>& into) {
            const std::string prefix = std::string(name) + "=";
            if (arg == name && i + 1 < argc)
                into = argv[++i];
            else if (arg.rfind(prefix, 0) == 0)
                into = arg.substr(prefix.size());
            else
                return false;
            // An empty name would quietly mean the current folder.
            return !into->empty();
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            exitCode = 0;
            return std::nullopt;
        }
        if (arg == "--version") {
            std::printf("dtm-batch %s\n", DTM_VERSION_TEXT);
            exitCode = 0;
            return std::nullopt;
        }
        if (arg == "--tempos") {
            options.stageTimes = true;
        } else if (arg == "--check") {
            options.check = true;
        } else if (arg == "--linhas-obrigatorias") {
            options.keepBreakLines = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--nuvem") {
            options.textCloud = true;
        } else if (std::optional<std::string> file; value("--importar", file)) {
            options.importFiles.emplace_back(*file);
        } else if (std::optional<std::string> answer; value("--pontos-duplicados", answer)) {
            if (*answer != "continuar" && *answer != "parar") {
                std::fprintf(stderr,
                             "dtm-batch: --pontos-duplicados aceita continuar ou parar: %s\n\n%s",
                             answer->c_str(), kUsage);
                exitCode = 2;
                return std::nullopt;
            }
            options.continueWithDuplicates = *answer == "continuar";
        } else if (arg.rfind("-", 0) != 0 && !options.startMode) {
            // The start mode, as the window's first argument; a word the
            // window would run as the interactive mode is more likely a slip
            // here, and a run would overwrite the drawing.
            if (dtm::parseStartMode(arg) == dtm::StartMode::Other) {
                std::fprintf(stderr,
                             "dtm-batch: modo de início desconhecido: %s (Arquivo, NAOTRIANGULAR "
                             "ou REINTERPOLAR)\n\n%s",
                             arg.c_str(), kUsage);
                exitCode = 2;
                return std::nullopt;
            }
            options.startMode = arg;
        } else if (!value("--folder", options.folder) && !value("--export", options.exportFile) &&
                   !value("--registros", options.recordTypes) &&
                   !value("--colunas", options.columns) && !value("--gis", options.gisFile) &&
                   !value("--srs", options.srs)) {
            std::fprintf(stderr, "dtm-batch: opção desconhecida ou incompleta: %s\n\n%s",
                         arg.c_str(), kUsage);
            exitCode = 2;
            return std::nullopt;
        }
    }
    const auto refuse = [&](const std::string& why) {
        std::fprintf(stderr, "dtm-batch: %s\n\n%s", why.c_str(), kUsage);
        exitCode = 2;
        return std::nullopt;
    };
    const bool importing = dtm::parseStartMode(options.startMode) == dtm::StartMode::Arquivo;
    if (importing && options.importFiles.empty())
        return refuse("Arquivo precisa dos arquivos de pontos: --importar ARQUIVO.");
    if (!importing && (!options.importFiles.empty() || options.recordTypes || options.textCloud))
        return refuse("--importar, --registros e --nuvem só valem com Arquivo.");
    if (options.textCloud && options.importFiles.size() > 1)
        return refuse("--nuvem lê um só arquivo.");
    if (options.textCloud && options.recordTypes)
        return refuse("--registros vale para os arquivos .xyz, não para --nuvem.");
    if (options.columns && !options.textCloud)
        return refuse("--colunas vale para a nuvem de pontos: --nuvem.");
    if (options.columns && !dtm::ParseColumnOrder(*options.columns))
        return refuse("--colunas aceita PENZD, PNEZD, ENZ ou NEZ: " + *options.columns);
    if (options.recordTypes && !parseRecordTypes(*options.recordTypes))
        return refuse("--registros aceita P, I e C: " + *options.recordTypes);
    if (options.srs && !options.gisFile)
        return refuse("--srs é o sistema de coordenadas de --gis.");
    if (options.gisFile && options.exportFile)
        return refuse("--gis grava as curvas do desenho, e --export não desenha curvas: rode "
                      "uma vez com cada opção.");
    if (options.gisFile) {
#if defined(DTM_WITH_GIS)
        try {
            options.gis = dtm::CheckGisTarget(std::filesystem::path(*options.gisFile), options.srs);
        } catch (const dtm::Error& e) {
            return refuse(e.what());
        }
#else
        return refuse("--gis não está disponível nesta versão do dtm-batch (feita sem GDAL).");
#endif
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
    if (program.BreakLinesLeftOut && !form.ccb1.Checked)
        std::printf("%s\n", program
                                .StatusText("Linhas obrigatórias deixadas de fora: a partir de %s "
                                            "pontos; use --linhas-obrigatorias para mantê-las.",
                                            std::to_string(dtm::kLargeSurveyPoints))
                                .c_str());
    std::printf("Calcular: %s\n", form.Button2.Enabled ? "habilitado" : "desabilitado");
}

// Ctrl-C, and a request to end from outside (SIGTERM, SIGHUP when the
// terminal goes; the console's close, logoff and shutdown on Windows), cancel
// the load or the run as "Cancelar" answered Yes does: "0" in dtm.esp, the
// temporary gone, the previous drawing kept. One before the program exists is
// remembered for it.
std::atomic<bool> interrupted{false};
std::atomic<bool>* interruptTargets[2] = {nullptr, nullptr};

void interrupt()
{
    interrupted.store(true);
    for (std::atomic<bool>* flag : interruptTargets)
        if (flag)
            flag->store(true);
}

// Set as main returns: Windows ends the process once a close handler returns.
std::atomic<bool> finished{false};

#if defined(_WIN32)
// The console calls this on a thread of its own. Ctrl-C and Ctrl-Break cancel
// the run, which then ends the way a cancelled run does (dtm.esp "0"). On
// close, logoff and shutdown Windows ends the process when the handler
// returns (and after five seconds in any case): the handler waits for the
// cancelled run to finish first.
BOOL WINAPI onConsoleControl(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        interrupt();
        return TRUE;
    }
    if (event != CTRL_CLOSE_EVENT && event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT)
        return FALSE;
    interrupt();
    for (int waited = 0; !finished.load() && waited < 4500; waited += 50)
        Sleep(50);
    return TRUE;
}

void catchInterrupts(bool on)
{
    SetConsoleCtrlHandler(onConsoleControl, on ? TRUE : FALSE);
}
#else
extern "C" void onInterrupt(int)
{
    interrupt();
}

void catchInterrupts(bool on)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, on ? onInterrupt : SIG_DFL);
}
#endif

} // namespace

int main(int argc, char** argv)
{
    struct Finished { // the last thing main does, however it returns
        ~Finished() { finished.store(true); }
    } finishedAtTheEnd;
    int exitCode = 0;
    const auto options = parseOptions(argc, argv, exitCode);
    if (!options)
        return exitCode;

    catchInterrupts(true);
#if defined(_WIN32)
    SetConsoleOutputCP(CP_UTF8); // the messages and the file names in them are UTF-8
#endif
    const dtm::SuiteFolder folder =
        options->folder ? dtm::SuiteFolder(*options->folder) : dtm::SuiteFolder::fromEnvironment();
    std::optional<std::filesystem::path> exportFile;
    if (options->exportFile)
        exportFile = *options->exportFile;
    dtm::BatchHost host(options->quiet, true, exportFile);
    // The program holds the suite folder until main returns, the last dtm.esp
    // below included; a folder another run holds is left as it is.
    dtm::Program program(host, folder, options->startMode);
    if (program.FolderBusy()) {
        std::fprintf(stderr, "dtm-batch: %s\n", dtm::FolderBusyMessage(folder).text().c_str());
        return 1;
    }
    try {
        host.continueWithDuplicates(options->continueWithDuplicates);
        dtm::ImportChoice choice;
        choice.TextCloud = options->textCloud;
        if (options->columns)
            choice.Columns = *dtm::ParseColumnOrder(*options->columns);
        if (options->recordTypes)
            choice.Types = *parseRecordTypes(*options->recordTypes);
        host.importWith(choice, options->importFiles);
        if (options->check)
            program.Check = std::make_unique<dtm::ResultCheck>();
#if defined(DTM_WITH_GIS)
        // Made before the run, so that a folder it cannot write stops the job
        // before anything is calculated.
        std::optional<dtm::GisContours> gis;
        if (options->gis) {
            gis.emplace(*options->gis);
            program.CurveSink = &*gis;
        }
#endif
        host.attach(program.form);
        interruptTargets[0] = &program.store.Cancelled;
        interruptTargets[1] = &program.CalcTerminated;
        struct Untarget { // the flags go with the program
            ~Untarget() { interruptTargets[0] = interruptTargets[1] = nullptr; }
        } untarget;
        struct TimesAtTheEnd { // however the job ends
            const dtm::Program& program;
            bool wanted;
            ~TimesAtTheEnd()
            {
                if (wanted)
                    printStageTimes(program.Times);
            }
        } timesAtTheEnd{program, options->stageTimes};
        if (interrupted)
            program.CalcTerminated = true;
        const auto started = std::chrono::steady_clock::now();

        bool loaded = false;
        {
            const dtm::StageClock clock(&program.Times, "Leitura dos pontos");
            loaded = program.Start(false);
        }
        host.finishProgress();
        if (program.Cancelled()) {
            std::printf("Cancelado: nenhum arquivo foi gravado.\n");
            program.RunStatus = 0;
            program.WriteRunStatus();
            return 1;
        }
        if (options->keepBreakLines)
            program.form.ccb1.Checked = true;
        printReport(program);
        // Named after where the points came from: a cloud or .xyz imported,
        // the prepared triangulation, or dtm.dat.
        if (loaded && program.AutoMode && program.PointCount == 0) {
            std::fprintf(stderr, "dtm-batch: %s\n",
                         program
                             .StatusText("%s não tem nenhum triângulo.",
                                         folder.file(dtm::files::kPreparedTriangulation).string())
                             .c_str());
        } else if (loaded && program.PointCount < 3) {
            std::string source = folder.file(dtm::files::kPoints).string();
            if (program.AutoMode) {
                source = folder.file(dtm::files::kPreparedTriangulation).string();
            } else if (!options->importFiles.empty()) {
                source.clear();
                for (const std::filesystem::path& file : options->importFiles)
                    source += (source.empty() ? "" : ", ") + file.string();
            }
            std::fprintf(stderr,
                         "dtm-batch: %s tem %d ponto(s); são necessários pelo menos 3 para "
                         "calcular as curvas de nível.\n",
                         source.c_str(), program.PointCount);
        }
        if (!loaded || !program.form.Button2.Enabled) {
            program.RunStatus = 0; // nothing was calculated: no success for the CAD side
            program.WriteRunStatus();
            return 1;
        }

        if (exportFile) {
            program.form.dx2.Checked = true;
            dtm::dx2Click(program.form);
        }
        const dtm::RunOutcome outcome = dtm::Button2Click(program);
        catchInterrupts(false);
        host.finishProgress();
#if defined(DTM_WITH_GIS)
        program.CurveSink = nullptr;
        if (gis && outcome == dtm::RunOutcome::Finished && program.RunStatus == 1) {
            const dtm::StageClock clock(&program.Times, dtm::kStageOtherFormats);
            gis->commit();
            std::printf("SIG: %lld curvas, %s\n", static_cast<long long>(gis->features()),
                        gis->file().string().c_str());
        }
#endif
        if (outcome != dtm::RunOutcome::Finished)
            program.RunStatus =
                0; // without a window to correct a refused setting, the job ends here
        program.WriteRunStatus();

        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (outcome == dtm::RunOutcome::Finished) {
            // The file the save dialog's answer names, with the extension it adds.
            const auto output =
                exportFile ? host.pickSaveFile(program.form.sd1.Filter, program.form.sd1.DefaultExt)
                                 .value_or(*exportFile)
                           : folder.file(dtm::files::kDrawing);
            if (exportFile)
                std::printf("Concluído: %d pontos, %d triângulos, %s, %.2f s\n",
                            program.store.NextPoint - 1, program.SurfaceTriangles,
                            output.string().c_str(), seconds);
            else
                std::printf(
                    "Concluído: %d pontos, %d triângulos, %d níveis, %d curvas, %s, %.2f s\n",
                    program.store.NextPoint - 1, program.SurfaceTriangles,
                    program.ContourLevelCount, program.CurvesWritten, output.string().c_str(),
                    seconds);
            const dtm::CrossingFreeSplinesReport& splines = program.SplineReport;
            if (splines.crossingsFound > 0 || splines.curvesHeld > 0)
                std::printf("Splines: %lld cruzamentos desfeitos; %d curvas com pontos a mais "
                            "(%lld pontos), %d curvas desenhadas como polilinhas\n",
                            static_cast<long long>(splines.crossingsFound - splines.crossingsLeft),
                            splines.curvesHeld, static_cast<long long>(splines.extraPoints),
                            splines.curvesAsPolylines);
            if (splines.crossingsLeft > 0)
                std::printf("Splines: %lld cruzamentos das curvas traçadas ficam: a superfície "
                            "as faz cruzar\n",
                            static_cast<long long>(splines.crossingsLeft));
            for (const std::string& notice : dtm::SurfaceNotices(program))
                std::printf("%s\n", notice.c_str());
        } else if (outcome == dtm::RunOutcome::Cancelled) {
            std::printf("Cancelado: nenhum arquivo foi gravado.\n");
        }
        if (outcome != dtm::RunOutcome::Finished || program.RunStatus != 1)
            return 1;
        if (program.Check) {
            for (const std::string& line : program.Check->report())
                std::printf("%s\n", line.c_str());
            if (program.Check->failed())
                return 3;
        }
        return 0;
    } catch (const std::exception& e) {
        // The one place where whatever escaped ends: with its message and,
        // where the folder takes it, "0" for the CAD side.
        std::fprintf(stderr, "dtm-batch: %s\n", e.what());
        const auto* io = dynamic_cast<const dtm::IoError*>(&e);
        if (io && io->file() == dtm::displayName(folder.file(dtm::files::kRunStatus))) {
            // Whoever started the run must not take an earlier "1" for this one.
            std::fprintf(stderr, "dtm-batch: %s\n", dtm::kRunStatusNotWritten);
            return kExitStatusNotWritten;
        }
        try {
            dtm::writeFileAtomically(folder.file(dtm::files::kRunStatus), "0");
        } catch (const std::exception& again) {
            if (std::string_view(again.what()) != e.what()) // dtm.esp itself may be what failed
                std::fprintf(stderr, "dtm-batch: %s\n", again.what());
        }
        return 1;
    }
}
