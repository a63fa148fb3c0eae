#include "run/layer_lists.h"

#include "base/cp1252.h"
#include "base/number_reader.h"
#include "base/text_file.h"
#include "run/program.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

namespace dtm {
namespace {

// The lines of an optional list file; nothing when it does not exist.
std::optional<std::vector<std::string>> listFile(const Program& program, std::string_view name)
{
    const auto path = program.folder.file(name);
    if (!std::filesystem::exists(path))
        return std::nullopt;
    return splitLines(readWholeFile(path));
}

// A quantity line as a rounded number; 0 when it is not one.
std::int32_t quantity(const std::string& line)
{
    const auto v = parseNumber(trimBlanks(line));
    if (!v || !(std::fabs(*v) < std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int32_t>(std::nearbyint(*v));
}

// Line 1 is the quantity; the layer names follow. They are the drawing's
// names, shown as read in every language: never looked up as texts.
void fill(TListBox& list, const std::vector<std::string>& lines)
{
    for (std::size_t i = 1; i < lines.size(); ++i)
        list.Items.push_back(cp1252::toUtf8(lines[i]));
}

} // namespace

void ShowExclusionLayers(Program& program)
{
    FormState& form = program.form;
    program.ExclusionLayerCount = 0;
    form.ListBox2.Items.clear();
    form.Label18.Caption = program.StatusText("Qtde: 0");
    if (const auto lines = listFile(program, files::kExclusionLayers)) {
        const std::string first = lines->empty() ? "" : (*lines)[0];
        form.Label18.Caption = program.StatusText("Qtde: %s", cp1252::toUtf8(first));
        program.ExclusionLayerCount = quantity(first);
        fill(form.ListBox2, *lines);
    }
    if (form.ListBox2.Items.empty())
        form.ListBox2.Items.push_back(program.StatusText(kNoLayer));
}

void ShowLimitState(Program& program)
{
    constexpr std::size_t kLinesOfALimit = 3; // more lines than this: a polygon is there
    program.LimitPresent = 0;
    program.form.Label19.Caption = program.StatusText("Sem Limite");
    const auto lines = listFile(program, files::kLimit);
    if (lines && lines->size() > kLinesOfALimit) {
        program.form.Label19.Caption = program.StatusText("Com Limite");
        program.LimitPresent = 1;
    }
}

void ShowBreakLineLayers(Program& program)
{
    FormState& form = program.form;
    form.ListBox1.Items.clear();
    std::int64_t count = std::int64_t{program.ExclusionLayerCount} + program.LimitPresent;
    if (const auto lines = listFile(program, files::kBreakLineLayers)) {
        count += quantity(lines->empty() ? "" : (*lines)[0]);
        fill(form.ListBox1, *lines);
    }
    // The quantities are the files' own; two near the 32-bit limit must not overflow their sum.
    program.LayerCount = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        count, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    form.Label17.Caption = program.StatusText("Qtde: ") + std::to_string(program.LayerCount);
    if (form.ListBox1.Items.empty())
        form.ListBox1.Items.push_back(program.StatusText(kNoLayer));
}

} // namespace dtm
