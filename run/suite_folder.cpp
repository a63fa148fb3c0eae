#include "run/suite_folder.h"

#include <cstdlib>

namespace dtm {

SuiteFolder::SuiteFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}

SuiteFolder SuiteFolder::fromEnvironment()
{
    if (const char* env = std::getenv("LUNDERO_DIR"); env && *env)
        return SuiteFolder(env);
#ifdef _WIN32
    return SuiteFolder("c:\\lundero\\");
#else
    const char* home = std::getenv("HOME");
    return SuiteFolder(std::filesystem::path(home && *home ? home : ".") / "lundero");
#endif
}

} // namespace dtm
