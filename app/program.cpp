/*
 * Holds the state of one run and brings it from loading to the status left for the CAD side. The
 * constructor ties the store to the form and the host, Start loads the survey through
 * PrepareStart, and WriteRunStatus puts RunStatus in the suite folder.
 */
#include "app/program.h"

#include "input/io_error.h"
#include "input/text_file.h"

namespace dtm {
namespace {

constexpr double kMinAngleAtCreation = 0;        // degrees
constexpr double kMaxDistanceAtCreation = 50000; // metres

} // namespace

// The store keeps pointers into this object's own form, so a Program moved elsewhere in memory
// would leave them aimed at the old one.
Program::Program(RunHost& runHost, SuiteFolder suiteFolder, std::optional<std::string> firstArgument)
    : host(runHost), folder(std::move(suiteFolder)), FirstArgument(std::move(firstArgument)),
      Mode(parseStartMode(FirstArgument))
{
    store.MinAngle = kMinAngleAtCreation;
    store.MaxDistance = kMaxDistanceAtCreation;
    store.EliminateBorders = false;
    store.KeepSorted = false;
    store.ProgressBar = &form.pb2;
    store.StatusBar = &form.sb1;
    store.Host = &host;
}

std::string Program::StatusText(const std::string& format, const std::string& value) const
{
    std::string text = StatusText(format);
    // Just the first "%s" is filled; a text without one comes back unchanged.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

bool Program::Start(bool reload)
{
    // Cleared first, so a reload that throws does not keep the success of an earlier load.
    LoadSucceeded = false;
    try {
        PrepareStart(*this, reload);
        LoadSucceeded = true;
    } catch (const Error& e) {
        // What was read stays visible, but an incomplete survey is not calculated.
        form.Label5.Caption = std::to_string(store.NextPoint - 1);
        form.Button2.Enabled = false;
        host.repaint();
        ShowMessage(e.what());
    }
    return LoadSucceeded;
}

void Program::Button4Click()
{
    form.dxcbSimpCurvas.Visible = true;
    form.dxcbSimpCurvas.Checked = true;
    form.sePrecision.Visible = true;
    form.Button4.Visible = false;
    SimplifyButtonUsed = true;
    form.ccb1.Checked = false;
}

void Program::cbtc0Click()
{
    host.processMessages();
    Start(true);
}

void Program::WriteRunStatus() const
{
    writeFileAtomically(folder.file(files::kRunStatus), std::to_string(RunStatus));
}

} // namespace dtm
