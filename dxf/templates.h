// The two fixed texts that frame a drawing of CAD version 15 and above.
//
// The header holds the HEADER, CLASSES, TABLES and BLOCKS sections and opens
// ENTITIES; the trailer closes ENTITIES, adds OBJECTS and ends the file. They
// carry the layers, text styles and application names the entity writers refer
// to, with fixed handles 1 to 2F, below the first entity handle (101).
//
// The texts live in dxf/templates/*.dxt and are compiled in. Each is a strict
// alternation of a group-code line and its value line; lines are addressed by
// 0-based index (the code line of group k is 2k, its value line 2k + 1) and
// are code page 1252 bytes without line ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dtm {

namespace embedded {
std::string_view headerTemplateText();
std::string_view trailerTemplateText();
} // namespace embedded

namespace dxt {
inline constexpr std::size_t kHeaderLines = 1618;
inline constexpr std::size_t kTrailerLines = 444;

// The value lines OpenDrawing overwrites.
inline constexpr std::size_t kHandSeedLine = 507;            // $HANDSEED, "2F"
inline constexpr std::size_t kTriangulationLayerLine = 1217; // LAYER 27, "TRIANGULACAO"
inline constexpr std::size_t kAuxLayerLine = 1239;           // LAYER 2B, "CURVAS_AUXILIARES"
inline constexpr std::size_t kMasterLayerLine = 1261;        // LAYER 2E, "CURVAS_MESTRAS"
inline constexpr std::size_t kSizeStyleLine = 1347;          // STYLE 23, "200"
} // namespace dxt

// The lines of an embedded text: split at LF, a CR before it dropped (a
// checkout with CR LF ends reads the same), no empty line after the last end.
std::vector<std::string> TemplateLines(std::string_view text);

std::vector<std::string> HeaderTemplateLines();
std::vector<std::string> TrailerTemplateLines();

} // namespace dtm
