// Stand-ins for the polyline and label writers, so that the spline writer can
// be tested before those exist. Linked only into the spline tests; drop this
// and writer_doubles.cpp once the real writers are in dtm_core.
#pragma once

#include "contour/curves.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dtm::test {

struct LabelCall {
    std::vector<tPonto> points;
    std::int32_t H = 0;
    std::string layer;
    std::size_t writtenBefore = 0; // bytes in the drawing when the labels were asked for
};

// Every WriteContourLabels call since the last clear().
std::vector<LabelCall>& labelCalls();

} // namespace dtm::test
