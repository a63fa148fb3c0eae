/*
 * Finds a size by exact name and scales it: "2_5mm" at 1000 gives 1000 x 0.001 x 2.5 = 2.5 units.
 */
#include "dxf/text_sizes.h"

namespace dtm {
namespace {

constexpr long double kMetresPerMillimetre = 0.001L;

} // namespace

std::optional<long double> TextHeightFor(std::string_view sizeName, long double drawingScale)
{
    for (const TextSize& s : kTextSizes)
        if (sizeName == s.name)
            return drawingScale * kMetresPerMillimetre * s.millimetres;
    return std::nullopt;
}

} // namespace dtm
