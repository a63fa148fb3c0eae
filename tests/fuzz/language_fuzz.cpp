// brevik.ini, the suite's settings, of which line 17 chooses the language.
#include "fuzz/fuzz_support.h"
#include "run/language.h"

using namespace dtm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::writeScratch("brevik.ini", {reinterpret_cast<const char*>(data), size});
    fuzz::expectOnlyErrors("ReadLanguage", [&] { ReadLanguage(file); });
    return 0;
}
