/*
 * Picks the exchange folder from the environment and clears the temporaries an interrupted run
 * left in it.
 */
#include "run/suite_folder.h"

#include "base/text_file.h"

#include <cstdlib>

namespace dtm {

SuiteFolder::SuiteFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}

SuiteFolder SuiteFolder::fromEnvironment()
{
    // A variable that is set but empty counts as unset, so the platform's default applies.
    if (const char* env = std::getenv("LUNDERO_DIR"); env && *env)
        return SuiteFolder(env);
#ifdef _WIN32
    return SuiteFolder("c:\\lundero\\");
#else
    const char* home = std::getenv("HOME");
    // With HOME missing or empty, this becomes lundero under the current directory.
    return SuiteFolder(std::filesystem::path(home && *home ? home : ".") / "lundero");
#endif
}

void RemoveLeftoverTemporaries(const SuiteFolder& folder)
{
    // The drawing's two, and the ".tmp" of every file replaced whole.
    for (const std::string_view name : {files::kDrawing, files::kRunStatus, files::kSettings,
                                        files::kPoints, files::kCurveMarker}) {
        std::filesystem::path temp = folder.file(name);
        // += extends the file name itself, dtm.dxf becoming dtm.dxf.tmp; /= would add a path
        // level.
        temp += ".tmp";
        removeLeftover(temp);
    }
    removeLeftover(folder.file(files::kDrawingCopy));
}

Message FolderBusyMessage(const SuiteFolder& folder)
{
    return Message("Já há um cálculo de curvas de nível em andamento na pasta %s: espere que ele "
                   "termine e calcule de novo.",
                   {Message::data(folder.dir().string())});
}

} // namespace dtm
