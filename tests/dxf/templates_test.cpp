/*
 * Guards the fixed text that surrounds the entities of a drawing newer than R12. Header and
 * trailer are lists of lines in code and value pairs, and a few value lines are replaced by index
 * when a drawing is opened, so one line too many or too few would put a name in the wrong record.
 * The tests therefore fix the counts, the replaced lines with their neighbours, both ends of each
 * template and the column widths. The splitter that turns template text into lines is tested last.
 */
#include "dxf/templates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace dtm {
namespace {

TEST(Templates, LineCountsAndReplacedLines)
{
    const auto header = HeaderTemplateLines();
    const auto trailer = TrailerTemplateLines();
    ASSERT_EQ(header.size(), 1618u);
    ASSERT_EQ(trailer.size(), 444u);

    // Each replaced value line with the two lines that identify it.
    const struct {
        std::size_t line;
        const char* before;
        const char* value;
    } replaced[] = {
        {dxt::kHandSeedLine, "$HANDSEED", "2F"},
        {dxt::kTriangulationLayerLine, "27", "TRIANGULACAO"},
        {dxt::kAuxLayerLine, "2B", "CURVAS_AUXILIARES"},
        {dxt::kMasterLayerLine, "2E", "CURVAS_MESTRAS"},
        {dxt::kSizeStyleLine, "23", "200"},
    };
    // Indexes count from 0, so codes stand at even and values at odd places; all five are odd. The
    // literal numbers catch a constant that moves together with the template.
    EXPECT_EQ(dxt::kHandSeedLine, 507u);
    EXPECT_EQ(dxt::kTriangulationLayerLine, 1217u);
    EXPECT_EQ(dxt::kAuxLayerLine, 1239u);
    EXPECT_EQ(dxt::kMasterLayerLine, 1261u);
    EXPECT_EQ(dxt::kSizeStyleLine, 1347u);
    for (const auto& r : replaced) {
        EXPECT_EQ(header[r.line], r.value) << r.line;
        // $HANDSEED sits two lines up; a record's handle (group 5) eight lines up.
        const std::size_t back = r.line == dxt::kHandSeedLine ? 2 : 8;
        EXPECT_EQ(header[r.line - back], r.before) << r.line;
    }
}

TEST(Templates, FrameTheEntitiesSection)
{
    const auto header = HeaderTemplateLines();
    const auto trailer = TrailerTemplateLines();
    const std::vector<std::string> headStart = {"  0", "SECTION",  "  2", "HEADER",
                                                "  9", "$ACADVER", "  1", "AC1015"};
    // The header stops inside the open ENTITIES section and the trailer begins by closing it, so
    // entities can be written between the two without further framing.
    const std::vector<std::string> headEnd = {"  0", "SECTION", "  2", "ENTITIES"};
    const std::vector<std::string> trailStart = {"  0",     "ENDSEC", "  0",
                                                 "SECTION", "  2",    "OBJECTS"};
    const std::vector<std::string> trailEnd = {"  0", "ENDSEC", "  0", "EOF"};
    EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 8), headStart);
    EXPECT_EQ(std::vector<std::string>(header.end() - 4, header.end()), headEnd);
    EXPECT_EQ(std::vector<std::string>(trailer.begin(), trailer.begin() + 6), trailStart);
    EXPECT_EQ(std::vector<std::string>(trailer.end() - 4, trailer.end()), trailEnd);
}

// The form rules a transcription slip would break: code lines three wide,
// integer values of the flag-like codes six wide (code 90: nine), no trailing
// blanks anywhere.
TEST(Templates, EveryLineHasItsExactForm)
{
    const std::set<int> sixWide = {62, 65, 67, 70, 71,  72,  73,  74,  75,
                                   76, 77, 78, 79, 280, 281, 290, 370, 380};
    for (const auto& [name, lines] : {std::pair{"header", HeaderTemplateLines()},
                                      std::pair{"trailer", TrailerTemplateLines()}}) {
        // Codes and values alternate; an odd count would make the loop read past the end and take
        // values for codes.
        ASSERT_EQ(lines.size() % 2, 0u) << name;
        for (std::size_t i = 0; i < lines.size(); i += 2) {
            const std::string& code = lines[i];
            const std::string& value = lines[i + 1];
            SCOPED_TRACE(std::string(name) + " line " + std::to_string(i));
            ASSERT_EQ(code.size(), 3u);
            const int c = std::atoi(code.c_str());
            // Rebuilds the code from its number: 5 must read as two blanks and a 5, and 100 has no
            // blank. Entity groups from the writer use other widths, such as "  10", so this rule
            // holds for the templates alone.
            EXPECT_EQ(code, std::string(3 - std::to_string(c).size(), ' ') + std::to_string(c));
            EXPECT_TRUE(value.empty() || value.back() != ' ');
            // Zero means that no width is required for this code.
            const std::size_t width = sixWide.count(c) ? 6 : c == 90 ? 9 : 0;
            if (width) {
                const std::string digits = value.substr(value.find_first_not_of(' '));
                EXPECT_EQ(value.size(), width) << "'" << value << "'";
                // Converting to a number and back shows that the value is a plain integer, without
                // leading zeros or stray characters.
                EXPECT_EQ(digits, std::to_string(std::atoi(digits.c_str())));
            }
        }
    }
    const auto header = HeaderTemplateLines();
    EXPECT_EQ(header[9], "$ACADMAINTVER");
    EXPECT_EQ(header[11], "     6");
}

TEST(Templates, ClassGroup90IsNineWide)
{
    const auto header = HeaderTemplateLines();
    std::size_t lwpolyline = 0;
    while (lwpolyline < header.size() && header[lwpolyline] != "LWPOLYLINE")
        ++lwpolyline;
    // Makes sure the name was found and that the lines read below exist.
    ASSERT_LT(lwpolyline + 7, header.size());
    EXPECT_EQ(header[lwpolyline + 5], " 90");
    // Four blanks and five digits make up the nine columns.
    EXPECT_EQ(header[lwpolyline + 6], "    32768");
}

TEST(TemplateLines, AcceptsCrLfAndAMissingLastLineEnd)
{
    EXPECT_EQ(TemplateLines("  0\r\nEOF\r\n"), (std::vector<std::string>{"  0", "EOF"}));
    // The blank line inside is kept, since it is an empty value and dropping it would break the
    // pairing. A line end at the very end adds no extra line.
    EXPECT_EQ(TemplateLines("  1\n\n  0\nEOF"),
              (std::vector<std::string>{"  1", "", "  0", "EOF"}));
    EXPECT_TRUE(TemplateLines("").empty());
}

} // namespace
} // namespace dtm
