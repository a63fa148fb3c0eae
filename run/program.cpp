/*
 * Runs the window-level actions of the program: loading or reloading a survey, answering two
 * controls, composing texts and recording the run's status. Start hands this same object to
 * PrepareStart and turns any std::exception into window state and a false result. ProgramProgress
 * puts a stage's progress on the form and lets pending input in, which is how a cancel reaches a
 * running stage. Formats are translated by the host, while the values put into them are not.
 */
#include "run/program.h"

#include "base/error.h"
#include "base/text_file.h"
#include "run/readiness.h"

namespace dtm {
namespace {

constexpr double kMinAngleAtCreation = 0;        // degrees
constexpr double kMaxDistanceAtCreation = 50000; // metres

} // namespace

// Members initialise in their declared order: FolderLock reads folder and Mode reads
// FirstArgument, so each must stay declared after the one it reads.
Program::Program(RunHost& runHost, SuiteFolder suiteFolder,
                 std::optional<std::string> firstArgument)
    : host(runHost), folder(std::move(suiteFolder)), FolderLock(folder.file(files::kLock)),
      FirstArgument(std::move(firstArgument)), Mode(parseStartMode(FirstArgument))
{
    store.MinAngle = kMinAngleAtCreation;
    store.MaxDistance = kMaxDistanceAtCreation;
    store.EliminateBorders = false;
    store.KeepSorted = false;
    // The store holds a pointer into this object, which stays good because Program cannot be
    // copied.
    store.Times = &Times;
}

void ProgramProgress::status(const std::string& text)
{
    program_.form.sb1.SimpleText = program_.StatusText(text);
    program_.host.repaint();
}

void ProgramProgress::range(int min, int max)
{
    program_.form.pb2.Min = min;
    program_.form.pb2.Max = max;
}

void ProgramProgress::position(int position)
{
    program_.form.pb2.Position = position;
}

bool ProgramProgress::poll()
{
    // Input is handled before the test, so a cancel waiting there stops the stage at this poll,
    // not the next.
    program_.host.processMessages();
    return program_.Cancelled();
}

std::string Program::StatusText(const std::string& format, const std::string& value) const
{
    return StatusText(format, {value});
}

std::string Program::StatusText(const std::string& format,
                                std::initializer_list<std::string> values) const
{
    std::vector<Message> data;
    for (const std::string& value : values)
        data.push_back(Message::data(value));
    return Text(Message(format, std::move(data)));
}

std::string Program::Text(const Message& message) const
{
    return message.text([this](const std::string& s) { return host.translate(s); });
}

std::string Program::ErrorText(const std::exception& e) const
{
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return Text(error->message());
    return e.what();
}

bool Program::Start(bool reload)
{
    // Both are reset first, so an earlier failure does not outlive a good reload.
    LoadSucceeded = false;
    CalcularBlocked.clear();
    try {
        PrepareStart(*this, reload);
        LoadSucceeded = true;
    } catch (const std::exception& e) {
        // What was read stays visible, but an incomplete survey is not
        // calculated. Anything but an Error is a fault of the program; it is
        // shown all the same rather than ending the program without dtm.esp.
        form.Label5.Caption = std::to_string(store.NextPoint - 1);
        // Must be set before ShowReadiness, which reads it to disable the button and fill the
        // notice.
        CalcularBlocked = StatusText("O levantamento não pôde ser lido: %s", ErrorText(e));
        ShowReadiness(*this);
        host.repaint();
        ShowError(e);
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
    if (FolderBusy())
        return;
    writeFileAtomically(folder.file(files::kRunStatus), std::to_string(RunStatus));
}

} // namespace dtm
