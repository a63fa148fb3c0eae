#include "dxf/drawing.h"

#include "base/cp1252.h"
#include "base/error.h"
#include "base/number_forms.h"
#include "base/text_file.h"
#include "dxf/entity_output.h"
#include "dxf/templates.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <system_error>

namespace dtm {
namespace {

constexpr std::size_t kReadChunk = std::size_t{1} << 20;

// The R12 frame below version 15.
constexpr std::string_view kShortHeader[] = {"  0",      "SECTION", "  2",    "HEADER",  "  9",
                                             "$ACADVER", "  1",     "AC1009", "  0",     "ENDSEC",
                                             "  0",      "SECTION", "  2",    "ENTITIES"};
constexpr std::string_view kShortTrailer[] = {"  0", "ENDSEC", "  0", "EOF"};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

void removeQuietly(const std::filesystem::path& path) noexcept
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Copies the lines of `in` to `out` with the $HANDSEED value line replaced by
// the seed when it holds the placeholder. Only that line: a layer or style the
// user named "DTMDAT" keeps its name.
void copyLines(std::FILE* in, const std::string& shownAs, GroupWriter& out, std::int32_t seed)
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
        throw IoError::fileFailure(shownAs,
                                   Message("erro de leitura (%s).", {systemReason(errno)}));
    if (!pending.empty())
        emit(pending);
}

// Writes `source`, patched, to `copy` with CR LF line ends. A copy left
// incomplete by a failure is removed. Messages name `shownAs`, the drawing
// the user knows, rather than the temporary files on its way.
void writePatchedCopy(const std::filesystem::path& source, const std::filesystem::path& copy,
                      std::int32_t seed, const std::string& shownAs)
{
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> in(openFile(source, "rb"));
    if (!in)
        throw IoError::fileFailure(
            shownAs, Message("não foi possível abrir o arquivo (%s).", {systemReason(errno)}));
    auto out = std::make_unique<GroupWriter>(copy, shownAs);
    try {
        copyLines(in.get(), shownAs, *out, seed);
        out->close(true);
    } catch (...) {
        out.reset(); // closed before it is removed, as Windows wants
        removeQuietly(copy);
        throw;
    }
}

// Puts the complete `copy` in place of `target` in one step.
void moveOver(const std::filesystem::path& copy, const std::filesystem::path& target)
{
    if (const auto reason = replaceFile(copy, target))
        throw IoError::fileFailure(
            displayName(target), Message("não foi possível substituir o arquivo (%s).", {*reason}));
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

void OpenDrawing(DrawingFrame& frame, const std::filesystem::path& drawing,
                 const std::filesystem::path& copy, std::int32_t cadVersion,
                 const DrawingNames& names)
{
    DrawingFrame& d = frame;
    d.Abandon(); // a drawing of an earlier run that never closed

    // Set in both forms; the short header simply never writes it.
    d.HeaderTemplate.at(dxt::kHandSeedLine) = kHandSeedPlaceholder;

    d.DrawingPath = drawing;
    d.CopyPath = copy;
    d.FullDrawing = IsFullDrawing(cadVersion);
    d.OutputPath = drawing;
    d.OutputPath += ".tmp";
    d.Output = std::make_unique<GroupWriter>(d.OutputPath, displayName(drawing));
    try {
        if (!d.FullDrawing) {
            for (const std::string_view line : kShortHeader)
                d.Output->line(line);
            return;
        }
        d.HeaderTemplate.at(dxt::kTriangulationLayerLine) =
            cp1252::fromUtf8(names.triangulationLayer);
        d.HeaderTemplate.at(dxt::kAuxLayerLine) = cp1252::fromUtf8(names.auxLayer);
        d.HeaderTemplate.at(dxt::kMasterLayerLine) = cp1252::fromUtf8(names.masterLayer);
        d.HeaderTemplate.at(dxt::kSizeStyleLine) = cp1252::fromUtf8(names.sizeStyle);
        for (const std::string& line : d.HeaderTemplate)
            d.Output->line(line);
    } catch (...) {
        d.Abandon();
        throw;
    }
}

void CloseDrawing(DrawingFrame& frame, std::int32_t handleSeed)
{
    DrawingFrame& d = frame;
    assert(d.Output && "CloseDrawing follows OpenDrawing");
    try {
        if (!d.FullDrawing) {
            for (const std::string_view line : kShortTrailer)
                d.Output->line(line);
        } else {
            for (const std::string& line : d.TrailerTemplate)
                d.Output->line(line);
        }
        d.Output->close();
        writePatchedCopy(d.OutputPath, d.CopyPath, handleSeed, displayName(d.DrawingPath));
        moveOver(d.CopyPath, d.DrawingPath);
    } catch (...) {
        d.Abandon();
        throw;
    }
    d.Abandon(); // the temporary drawing has been copied
}

void PatchHandleSeed(const std::filesystem::path& drawing, const std::filesystem::path& copy,
                     std::int32_t seed)
{
    writePatchedCopy(drawing, copy, seed, displayName(drawing));
    moveOver(copy, drawing);
}

} // namespace dtm
