/*
 * Translates classic help requests into HTML Help ones with two functions that keep no state.
 */
#include "window/help_commands.h"

namespace dtm {

HtmlHelpRequest MapHelpCommand(std::uint16_t command, std::uint32_t data)
{
    switch (command) {
    case kHelpContext:
    case kHelpContextPopup:
        return {kHhHelpContext, data};
    case kHelpQuit:
        return {kHhCloseAll, 0};
    case kHelpIndex:
        return {kHhDisplayToc, 0};
    case kHelpFinder:
        return {kHhDisplayTopic, data};
    case kHelpKey:
        return {kHhDisplayIndex, data};
    default:
        return {kHhDisplayTopic, 0};
    }
}

std::string HtmlHelpFile(const std::string& helpFile, const std::string& defaultChm)
{
    std::string name = helpFile;
    // The size test keeps size() - 3 from wrapping round on short names. The dot is not tested:
    // "a.hlp" keeps "a." and gains "chm".
    if (name.size() >= 3 && name.compare(name.size() - 3, 3, "hlp") == 0)
        name = name.substr(0, name.size() - 3) + "chm";
    return name.empty() ? defaultChm : name;
}

} // namespace dtm
