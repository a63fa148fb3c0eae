// The fourteen label sizes: the names the window offers and the drawing's
// text styles carry, with their height on paper.
#pragma once

#include <optional>
#include <string_view>

namespace dtm {

struct TextSize {
    std::string_view name;
    long double millimetres;
};

inline constexpr TextSize kTextSizes[] = {{"1mm", 1}, {"1_5mm", 1.5L}, {"2mm", 2}, {"2_5mm", 2.5L},
                                          {"3mm", 3}, {"3_5mm", 3.5L}, {"4mm", 4}, {"4_5mm", 4.5L},
                                          {"5mm", 5}, {"6mm", 6},      {"7mm", 7}, {"8mm", 8},
                                          {"9mm", 9}, {"10mm", 10}};

// The label height in drawing units for a size name at a drawing scale
// denominator: scale x 0.001 x the millimetres. Nothing for a name that is not
// one of the fourteen.
std::optional<long double> TextHeightFor(std::string_view sizeName, long double drawingScale);

} // namespace dtm
