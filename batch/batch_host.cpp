/*
 * Answers a run's dialogs from choices stored beforehand and draws its progress as one stderr line
 * rewritten in place. Nothing here waits for input, so the answers must be set before the run
 * asks. Load progress and message processing both end in repaint(), which keeps the text on screen
 * in lastLine_. Messages and questions first call finishProgress(), so their text doesn't land on
 * the bar.
 */
#include "batch/batch_host.h"

#include <algorithm>

#include <unistd.h>

namespace dtm {
namespace {

constexpr int kBarWidth = 30; // characters

} // namespace

BatchHost::BatchHost(bool quiet, bool answerYes, std::optional<std::filesystem::path> exportFile)
    : showProgress_(!quiet && isatty(fileno(stderr))), answerYes_(answerYes),
      exportFile_(std::move(exportFile))
{
}

std::optional<std::filesystem::path> BatchHost::pickSaveFile(const std::string&,
                                                             const std::string& defaultExtension)
{
    // Works on a copy, so a later call gives the same answer: "out" with "mdt" gives "out.mdt"
    // each time, while "out.v2" keeps its own extension.
    if (exportFile_ && !exportFile_->has_extension())
        return std::filesystem::path(*exportFile_).replace_extension(defaultExtension);
    return exportFile_;
}

std::vector<std::filesystem::path> BatchHost::pickOpenFiles(const std::string&, bool several)
{
    if (!several && importFiles_.size() > 1)
        return {importFiles_.front()};
    return importFiles_;
}

void BatchHost::showLoadProgress(int position, int maximum)
{
    loadPosition_ = position;
    loadMaximum_ = maximum;
    repaint();
}

void BatchHost::hideLoadProgress()
{
    // A zero maximum hands the bar back to the form's pb2 at the next repaint; nothing is redrawn
    // here.
    loadPosition_ = loadMaximum_ = 0;
}

void BatchHost::processMessages()
{
    repaint();
}

void BatchHost::repaint()
{
    if (!showProgress_ || !form_)
        return;
    const FormState& form = *form_;
    std::string line;
    const bool loading = loadMaximum_ > 0;
    const int min = loading ? 0 : form.pb2.Min;
    const int max = loading ? loadMaximum_ : form.pb2.Max;
    const int position = loading ? loadPosition_ : form.pb2.Position;
    // An empty range draws no bar, which also keeps the divisions below from dividing by zero.
    if ((loading || form.pb2.Visible) && max > min) {
        const int span = max - min;
        const int done = std::clamp(position - min, 0, span);
        // Rounds down: position 45 of 0 to 200 fills 45 * 30 / 200 = 6 characters and shows 22%.
        const int filled = done * kBarWidth / span;
        line.reserve(kBarWidth + 8);
        line += '[';
        line.append(static_cast<std::size_t>(filled), '#');
        line.append(static_cast<std::size_t>(kBarWidth - filled), ' ');
        line += "] ";
        line += std::to_string(done * 100 / span);
        line += "% ";
    }
    line += form.sb1.SimpleText;
    if (line == lastLine_)
        return;
    // Erasing to the end of the line keeps a shorter text from leaving the tail of a longer one.
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
    lastLine_ = line;
}

void BatchHost::finishProgress()
{
    if (!lastLine_.empty()) {
        std::fputc('\n', stderr);
        // Forgetting the text makes the next repaint draw again, even if nothing changed.
        lastLine_.clear();
    }
}

void BatchHost::showMessage(const std::string& text)
{
    finishProgress();
    std::fprintf(stderr, "%s\n", text.c_str());
}

bool BatchHost::askYesNo(const std::string& caption, const std::string& text)
{
    finishProgress();
    std::fprintf(stderr, "%s: %s %s\n", caption.c_str(), text.c_str(), answerYes_ ? "Sim" : "Não");
    return answerYes_;
}

bool BatchHost::showDuplicateReport(const DuplicateReport& report)
{
    finishProgress();
    // Takes a copy, leaving the report as it is; a bare '\r' would make the terminal overwrite the
    // line.
    const auto lines = [](std::string text) {
        for (char& c : text)
            if (c == '\r')
                c = '\n';
        return text;
    };
    std::fprintf(stderr, "Detalhes de Pontos Duplicados\n%s\n", lines(report.Heading).c_str());
    for (const std::string& line : report.Lines)
        std::fprintf(stderr, "%s\n", line.c_str());
    std::fprintf(stderr, "%s %s\n", lines(report.Question).c_str(),
                 duplicatesYes_ ? "SIM (--pontos-duplicados continuar)"
                                : "NÃO (--pontos-duplicados continuar para seguir)");
    return duplicatesYes_;
}

} // namespace dtm
