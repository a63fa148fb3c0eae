#include "run/settings.h"

#include "base/cp1252.h"
#include "base/number_reader.h"
#include "base/text_file.h"
#include "run/program.h"

#include <array>
#include <cmath>

namespace dtm {
namespace {

constexpr int kDefaultTextSize = 2; // "2mm"

// The edits of lines 1 to 10 and the check boxes of lines 12 to 16, in file order.
constexpr std::array<TEdit FormState::*, 10> kEditLines = {
    &FormState::Edit8, &FormState::Edit9, &FormState::Edit1, &FormState::Edit3, &FormState::Edit5,
    &FormState::Edit2, &FormState::Edit4, &FormState::Edit6, &FormState::Edit7, &FormState::Edit10};
constexpr std::array<TCheckBox FormState::*, 5> kCheckLines = {
    &FormState::cb1, &FormState::cb3, &FormState::cb3d, &FormState::cbtc0, &FormState::cbeb};
constexpr std::size_t kFirstCheckLine = 12;

} // namespace

void RestoreSettings(Program& program)
{
    FormState& form = program.form;
    const auto path = program.folder.file(files::kSettings);
    const std::vector<std::string> lines = splitLines(readWholeFile(path));
    const auto line = [&](std::size_t n) {
        return n <= lines.size() ? lines[n - 1] : std::string();
    };

    for (std::size_t i = 0; i < kEditLines.size(); ++i) {
        TEdit& edit = form.*kEditLines[i];
        edit.Text = cp1252::toUtf8(line(i + 1));
        edit.Origin = displayName(path);
        edit.OriginLine = static_cast<long>(i + 1);
    }

    form.cbb.ItemIndex = kDefaultTextSize;
    for (std::size_t i = 0; i < form.cbb.Items.size(); ++i)
        if (form.cbb.Items[i] == line(11))
            form.cbb.ItemIndex = static_cast<int>(i);

    for (std::size_t i = 0; i < kCheckLines.size(); ++i)
        (form.*kCheckLines[i]).Checked = line(kFirstCheckLine + i) == "1";

    // Lines 17 and 18 came later: a file from an older version ends before
    // them, so a line that is missing or no integer stops here. An integer
    // out of range is refused alone; the line after it still counts.
    if (const auto kind = parseInteger(trimBlanks(line(17)))) {
        if (*kind >= 0 && *kind < static_cast<long>(form.rg1.Items.size()))
            form.rg1.ItemIndex = static_cast<int>(*kind);
        const auto degree = parseInteger(trimBlanks(line(18)));
        if (degree && *degree >= form.s1.MinValue && *degree <= form.s1.MaxValue)
            form.s1.Value = static_cast<double>(*degree);
    }
    cbebClick(form);
}

void SaveSettings(const Program& program)
{
    const FormState& form = program.form;
    std::string text;
    const auto add = [&](const std::string& utf8) { text += cp1252::fromUtf8(utf8) + "\r\n"; };
    for (const auto edit : kEditLines)
        add((form.*edit).Text);
    add(form.cbb.Text());
    for (const auto box : kCheckLines)
        add((form.*box).Checked ? "1" : "0");
    add(std::to_string(form.rg1.ItemIndex));
    add(std::to_string(static_cast<long>(std::trunc(form.s1.Value))));
    writeFileAtomically(program.folder.file(files::kSettings), text);
}

} // namespace dtm
