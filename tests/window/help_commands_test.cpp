/*
 * Pins two translations for HTML Help: old command numbers to a new command and its data, with 178
 * passed in, and the help file's name with a default beside it.
 */
#include "window/help_commands.h"

#include <gtest/gtest.h>

namespace dtm {
namespace {

TEST(HelpCommands, TheCommandTable)
{
    const struct {
        std::uint16_t command;
        std::uint32_t htmlCommand, data;
    } cases[] = {
        {1, 15, 178}, {2, 18, 0},    {3, 1, 0}, {8, 15, 178},
        {11, 0, 178}, {257, 2, 178}, {4, 0, 0}, {999, 0, 0},
    };
    for (const auto& c : cases) {
        const HtmlHelpRequest r = MapHelpCommand(c.command, 178);
        EXPECT_EQ(r.command, c.htmlCommand) << c.command;
        EXPECT_EQ(r.data, c.data) << c.command;
    }
}

TEST(HelpCommands, TheHelpFile)
{
    EXPECT_EQ(HtmlHelpFile("c:\\\\lundero\\\\lundero.hlp", "d.chm"),
              "c:\\\\lundero\\\\lundero.chm");
    EXPECT_EQ(HtmlHelpFile("LUNDERO.HLP", "d.chm"), "LUNDERO.HLP"); // case-sensitive
    // The default replaces an empty name; names without a lower-case .hlp ending pass through.
    EXPECT_EQ(HtmlHelpFile("", "d.chm"), "d.chm");
    EXPECT_EQ(HtmlHelpFile("manual.pdf", "d.chm"), "manual.pdf");
}

} // namespace
} // namespace dtm
