/*
 * Cuts the embedded header and trailer into new vectors of lines and asserts their counts, since
 * lines are addressed by fixed index and one too many or too few would shift them.
 */
#include "dxf/templates.h"

#include <cassert>

namespace dtm {

std::vector<std::string> TemplateLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a LF, end is npos, which substr takes as "up to the end".
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::vector<std::string> HeaderTemplateLines()
{
    auto lines = TemplateLines(embedded::headerTemplateText());
    assert(lines.size() == dxt::kHeaderLines && "header.dxt lost or gained a line");
    return lines;
}

std::vector<std::string> TrailerTemplateLines()
{
    auto lines = TemplateLines(embedded::trailerTemplateText());
    assert(lines.size() == dxt::kTrailerLines && "trailer.dxt lost or gained a line");
    return lines;
}

} // namespace dtm
