// The suite folder, where the CAD side and the program exchange their files.
#pragma once

#include "base/message.h"

#include <filesystem>
#include <string_view>

namespace dtm {

// The fixed file names of the suite folder.
namespace files {
inline constexpr std::string_view kPoints = "dtm.dat";
inline constexpr std::string_view kSettings = "dtm.cfg";
inline constexpr std::string_view kRunStatus = "dtm.esp";
inline constexpr std::string_view kBreakLineLayers = "dtm.lob";
inline constexpr std::string_view kExclusionLayers = "dtm.axc";
inline constexpr std::string_view kLimit = "dtm.arr";
inline constexpr std::string_view kBreakLines = "dtm.obg";
inline constexpr std::string_view kExclusionAreas = "dtm.exc";
inline constexpr std::string_view kPreparedTriangulation = "dtm.tri";
inline constexpr std::string_view kCurveMarker = "dtm.cur";
inline constexpr std::string_view kDrawing = "dtm.dxf";
inline constexpr std::string_view kDrawingCopy = "dtm2.dat";
// Held by the run working in the folder (see FileLock).
inline constexpr std::string_view kLock = "dtm.lock";
inline constexpr std::string_view kSuiteSettings = "brevik.ini";
inline constexpr std::string_view kHelp = "lundero.chm";
} // namespace files

class SuiteFolder {
public:
    explicit SuiteFolder(std::filesystem::path dir);

    // LUNDERO_DIR when set; otherwise c:\lundero\ on Windows, ~/lundero/ elsewhere.
    static SuiteFolder fromEnvironment();

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path file(std::string_view name) const { return dir_ / name; }

private:
    std::filesystem::path dir_;
};

// Removes the temporary files a run ended on its way (killed, or the power
// gone) may have left; never throws. Only the run that holds the folder may.
void RemoveLeftoverTemporaries(const SuiteFolder& folder);

// What a run says when another one holds the folder.
Message FolderBusyMessage(const SuiteFolder& folder);

} // namespace dtm
