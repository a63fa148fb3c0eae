// Help requests as the help viewer wants them: the classic help commands
// mapped to HTML Help commands, and the help file name turned from ".hlp" to
// ".chm". No toolkit here; the window's help hook uses it.
#pragma once

#include <cstdint>
#include <string>

namespace dtm {

// Classic help commands.
inline constexpr std::uint16_t kHelpContext = 1, kHelpQuit = 2, kHelpIndex = 3,
                               kHelpContextPopup = 8, kHelpFinder = 11, kHelpKey = 257;
// HTML Help commands.
inline constexpr std::uint32_t kHhDisplayTopic = 0, kHhDisplayToc = 1, kHhDisplayIndex = 2,
                               kHhHelpContext = 15, kHhCloseAll = 18;

// The help context of the main window.
inline constexpr std::uint32_t kMainWindowHelpContext = 178;

struct HtmlHelpRequest {
    std::uint32_t command = kHhDisplayTopic;
    std::uint32_t data = 0;
};

HtmlHelpRequest MapHelpCommand(std::uint16_t command, std::uint32_t data);

// "x.hlp" becomes "x.chm" (the check is case-sensitive: "X.HLP" stays); an
// empty name becomes the suite's help file in `suiteFolder`.
std::string HtmlHelpFile(const std::string& helpFile, const std::string& defaultChm);

} // namespace dtm
