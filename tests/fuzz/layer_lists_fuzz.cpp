// dtm.lob, dtm.axc and dtm.arr as the main window lists them: the input's
// parts, cut at "====" lines, are the three files in that order; a file
// without its part is missing.
#include "fuzz/fuzz_support.h"
#include "run/layer_lists.h"
#include "run/program.h"
#include "support/recording_host.h"

using namespace dtm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::clearScratch();
    const auto parts = fuzz::splitParts(data, size);
    const std::string_view names[] = {files::kBreakLineLayers, files::kExclusionLayers,
                                      files::kLimit};
    for (std::size_t i = 0; i < parts.size() && i < std::size(names); ++i)
        fuzz::writeScratch(names[i], parts[i]);

    test::RecordingHost host;
    Program program(host, SuiteFolder(fuzz::scratchDir()));
    fuzz::expectOnlyErrors("the layer lists", [&] {
        ShowExclusionLayers(program);
        ShowLimitState(program);
        ShowBreakLineLayers(program);
    });
    return 0;
}
