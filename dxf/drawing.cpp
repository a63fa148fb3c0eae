#include "dxf/drawing.h"

#include "app/program.h"
#include "app/suite_folder.h"
#include "dxf/number_forms.h"
#include "dxf/templates.h"
#include "input/cp1252.h"
#include "input/exchange_points.h"
#include "input/io_error.h"
#include "input/text_file.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <system_error>

namespace dtm {
namespace {

constexpr std::int32_t kFirstFullHeaderVersion = 15; // AutoCAD 2000 and later
constexpr long double kMetresPerMillimetre = 0.001L;
constexpr std::size_t kReadChunk = std::size_t{1} << 20;

// The R12 frame below version 15.
constexpr std::string_view kShortHeader[] = {"  0",      "SECTION", "  2",    "HEADER",  "  9",
                                             "$ACADVER", "  1",     "AC1009", "  0",     "ENDSEC",
                                             "  0",      "SECTION", "  2",    "ENTITIES"};
constexpr std::string_view kShortTrailer[] = {"  0", "ENDSEC", "  0", "EOF"};

struct TextSize {
    std::string_view name;
    long double millimetres;
};
constexpr TextSize kTextSizes[] = {{"1mm", 1}, {"1_5mm", 1.5L}, {"2mm", 2}, {"2_5mm", 2.5L},
                                   {"3mm", 3}, {"3_5mm", 3.5L}, {"4mm", 4}, {"4_5mm", 4.5L},
                                   {"5mm", 5}, {"6mm", 6},      {"7mm", 7}, {"8mm", 8},
                                   {"9mm", 9}, {"10mm", 10}};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string errnoText()
{
    return std::generic_category().message(errno);
}

void removeQuietly(const std::filesystem::path& path) noexcept
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Copies the lines of `in` to `out` with the $HANDSEED value line replaced by
// the seed when it holds the placeholder. Only that line: a layer or style the
// user named "DTMDAT" keeps its name.
void copyLines(std::FILE* in, const std::filesystem::path& source, GroupWriter& out,
               std::int32_t seed)
{
    std::string previous[2]; // the two lines before the current one
    bool patched = false;
    const auto emit = [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!patched && line == kHandSeedPlaceholder && previous[0] == "  5" &&
            previous[1] == "$HANDSEED") {
            out.line(Handle(seed));
            patched = true;
            return;
        }
        out.line(line);
        previous[1] = std::move(previous[0]);
        previous[0] = line;
    };

    std::string pending; // a line split between two chunks
    std::string chunk(kReadChunk, '\0');
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), in);
        if (got == 0)
            break;
        std::string_view data(chunk.data(), got);
        for (std::size_t end; (end = data.find('\n')) != std::string_view::npos;) {
            if (pending.empty()) {
                emit(data.substr(0, end));
            } else {
                pending += data.substr(0, end);
                emit(pending);
                pending.clear();
            }
            data.remove_prefix(end + 1);
        }
        pending += data;
    }
    if (std::ferror(in))
        throw IoError::fileFailure(displayName(source), "erro de leitura (" + errnoText() + ").");
    if (!pending.empty())
        emit(pending);
}

// Writes `source`, patched, to `copy` with CR LF line ends. A copy left
// incomplete by a failure is removed.
void writePatchedCopy(const std::filesystem::path& source, const std::filesystem::path& copy,
                      std::int32_t seed)
{
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(source.c_str(), "rb"));
    if (!in)
        throw IoError::fileFailure(displayName(source),
                                   "não foi possível abrir o arquivo (" + errnoText() + ").");
    auto out = std::make_unique<GroupWriter>(copy);
    try {
        copyLines(in.get(), source, *out, seed);
        out->close();
    } catch (...) {
        out.reset(); // closed before it is removed, as Windows wants
        removeQuietly(copy);
        throw;
    }
}

// Puts the complete `copy` in place of `target` in one step.
void moveOver(const std::filesystem::path& copy, const std::filesystem::path& target)
{
    std::error_code ec;
    std::filesystem::rename(copy, target, ec);
    if (!ec)
        return;
    removeQuietly(copy);
    throw IoError::fileFailure(displayName(target),
                               "não foi possível substituir o arquivo (" + ec.message() + ").");
}

} // namespace

DrawingFrame::DrawingFrame()
    : HeaderTemplate(HeaderTemplateLines()), TrailerTemplate(TrailerTemplateLines())
{
}

DrawingFrame::~DrawingFrame()
{
    Abandon();
}

void DrawingFrame::Abandon() noexcept
{
    if (!Output)
        return;
    Output.reset();
    removeQuietly(OutputPath);
}

void OpenDrawing(Program& program)
{
    DrawingFrame& d = program.drawing;
    d.Abandon(); // a drawing of an earlier run that never closed

    // Set in both forms; the short header simply never writes it.
    d.HeaderTemplate.at(dxt::kHandSeedLine) = kHandSeedPlaceholder;

    if (program.CadVersion == 0) {
        const auto points = program.folder.file(files::kPoints);
        program.CadVersion = CadVersionFromFirstLine(readFirstLine(points), displayName(points));
    }

    d.OutputPath = program.folder.file(files::kDrawing);
    d.OutputPath += ".tmp";
    d.Output = std::make_unique<GroupWriter>(d.OutputPath);
    try {
        if (program.CadVersion < kFirstFullHeaderVersion) {
            for (const std::string_view line : kShortHeader)
                d.Output->line(line);
            return;
        }
        const FormState& form = program.form;
        d.HeaderTemplate.at(dxt::kTriangulationLayerLine) = cp1252::fromUtf8(form.Edit8.Text);
        d.HeaderTemplate.at(dxt::kAuxLayerLine) = cp1252::fromUtf8(form.Edit4.Text);
        d.HeaderTemplate.at(dxt::kMasterLayerLine) = cp1252::fromUtf8(form.Edit3.Text);
        d.HeaderTemplate.at(dxt::kSizeStyleLine) = cp1252::fromUtf8(form.cbb.Text());
        for (const std::string& line : d.HeaderTemplate)
            d.Output->line(line);
    } catch (...) {
        d.Abandon();
        throw;
    }
}

void SetTextMetrics(Program& program)
{
    const std::string size = program.form.cbb.Text();
    for (const TextSize& s : kTextSizes) {
        if (size == s.name) {
            program.TextHeight = program.DrawingScale * kMetresPerMillimetre * s.millimetres;
            break;
        }
    }
    program.TextStyleName = size;
}

void CloseDrawing(Program& program)
{
    DrawingFrame& d = program.drawing;
    assert(d.Output && "CloseDrawing follows OpenDrawing");
    const auto drawing = program.folder.file(files::kDrawing);
    const auto copy = program.folder.file(files::kDrawingCopy);
    try {
        if (program.CadVersion < kFirstFullHeaderVersion) {
            for (const std::string_view line : kShortTrailer)
                d.Output->line(line);
        } else {
            for (const std::string& line : d.TrailerTemplate)
                d.Output->line(line);
        }
        d.Output->close();
        writePatchedCopy(d.OutputPath, copy, program.HandleSeed);
        moveOver(copy, drawing);
    } catch (...) {
        d.Abandon();
        throw;
    }
    d.Abandon(); // the temporary drawing has been copied
}

void PatchHandleSeed(const SuiteFolder& folder, const std::filesystem::path& drawing,
                     std::int32_t seed)
{
    const auto copy = folder.file(files::kDrawingCopy);
    writePatchedCopy(drawing, copy, seed);
    moveOver(copy, drawing);
}

} // namespace dtm
