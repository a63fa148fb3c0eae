// dtm.cfg, the settings kept from one run to the next: restored into the
// form, read as a run reads them, and written back to read the same again.
#include "base/text_file.h"
#include "fuzz/fuzz_support.h"
#include "run/program.h"
#include "run/run_settings.h"
#include "run/settings.h"
#include "support/recording_host.h"

using namespace dtm;

namespace {

// The settings file a program writes after restoring the one in the scratch folder.
std::string restoredAndSaved()
{
    test::RecordingHost host;
    Program program(host, SuiteFolder(fuzz::scratchDir()));
    RestoreSettings(program);
    fuzz::expectOnlyErrors("ReadRunSettings", [&] { ReadRunSettings(program.form); });
    SaveSettings(program);
    return readWholeFile(fuzz::scratchDir() / files::kSettings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::writeScratch(files::kSettings, {reinterpret_cast<const char*>(data), size});
    fuzz::expectOnlyErrors("RestoreSettings", [] {
        const std::string once = restoredAndSaved();
        fuzz::require(restoredAndSaved() == once, "dtm.cfg does not read back as it was written");
    });
    return 0;
}
