// The frame of the drawing dtm.dxf: header, trailer and the final handle
// seed. The entity writers append between OpenDrawing and CloseDrawing
// through DrawingFrame::Output.
//
// The drawing is written to "dtm.dxf.tmp" beside its final name. CloseDrawing
// copies it, with the handle seed patched in, to the copy file (dtm2.dat) and
// renames that over dtm.dxf, so the CAD side finds either the previous
// drawing or the complete new one, never a part. A cancelled or failed run
// leaves dtm.dxf as it was and removes the temporary file.
#pragma once

#include "dxf/group_writer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dtm {

// The value line OpenDrawing puts into $HANDSEED until the final counter is known.
inline constexpr std::string_view kHandSeedPlaceholder = "DTMDAT";

struct DrawingFrame {
    DrawingFrame();
    // Removes a drawing that was opened and never closed.
    ~DrawingFrame();
    DrawingFrame(const DrawingFrame&) = delete;
    DrawingFrame& operator=(const DrawingFrame&) = delete;

    // Code page 1252 lines, 0-based. OpenDrawing overwrites five lines of the
    // header; the edits stay until the program ends.
    std::vector<std::string> HeaderTemplate;
    std::vector<std::string> TrailerTemplate;

    // The open drawing (null before OpenDrawing and after CloseDrawing), and
    // the file it writes.
    std::unique_ptr<GroupWriter> Output;
    std::filesystem::path OutputPath;
    // Where CloseDrawing puts it, through which copy, and in which frame.
    std::filesystem::path DrawingPath;
    std::filesystem::path CopyPath;
    bool FullDrawing = true;

    // Closes and deletes the unfinished drawing, if one is open.
    void Abandon() noexcept;
};

// The names the full header carries (UTF-8).
struct DrawingNames {
    std::string triangulationLayer;
    std::string auxLayer;
    std::string masterLayer;
    std::string sizeStyle; // the text size name
};

// Creates the drawing beside `drawing` and writes its header: the 14-line R12
// header below CAD version 15, otherwise the header template with the
// placeholder seed and the names. `copy` is the file CloseDrawing goes
// through. Throws IoError.
void OpenDrawing(DrawingFrame& frame, const std::filesystem::path& drawing,
                 const std::filesystem::path& copy, std::int32_t cadVersion,
                 const DrawingNames& names);

// Writes the trailer (4 lines below version 15, else the trailer template),
// closes the drawing and replaces the drawing file with it, `handleSeed` in
// $HANDSEED. Throws IoError; the drawing file is then as before.
void CloseDrawing(DrawingFrame& frame, std::int32_t handleSeed);

// Rewrites `drawing` with the $HANDSEED placeholder replaced by `seed` in the
// Handle form, through `copy`, which is renamed over the drawing once it is
// complete. Throws IoError; `drawing` is then as before.
void PatchHandleSeed(const std::filesystem::path& drawing, const std::filesystem::path& copy,
                     std::int32_t seed);

} // namespace dtm
