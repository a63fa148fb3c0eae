// The frame of the drawing dtm.dxf: header, trailer, text metrics and the
// final handle seed. The entity writers append between OpenDrawing and
// CloseDrawing through Program::drawing.Output.
//
// The drawing is written to "dtm.dxf.tmp" beside its final name. CloseDrawing
// copies it, with the handle seed patched in, to dtm2.dat and renames that
// over dtm.dxf, so the CAD side finds either the previous drawing or the
// complete new one, never a part. A cancelled or failed run leaves dtm.dxf as
// it was and removes the temporary file.
#pragma once

#include "dxf/group_writer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dtm {

class Program;
class SuiteFolder;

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

    // Closes and deletes the unfinished drawing, if one is open.
    void Abandon() noexcept;
};

// Creates the drawing and writes its header: the 14-line R12 header below CAD
// version 15, otherwise the header template with the placeholder seed, the
// three layer names (Edit8, Edit4, Edit3) and the size style name (cbb). Reads
// CadVersion from dtm.dat first when it is still 0. Throws IoError.
void OpenDrawing(Program& program);

// TextHeight := DrawingScale x 0.001 x the size in millimetres when the cbb
// text is one of the fourteen size names (unchanged otherwise);
// TextStyleName := the cbb text.
void SetTextMetrics(Program& program);

// Writes the trailer (4 lines below version 15, else the trailer template),
// closes the drawing and replaces dtm.dxf with it, HandleSeed in $HANDSEED.
// Throws IoError; dtm.dxf is then as before.
void CloseDrawing(Program& program);

// Rewrites `drawing` with the $HANDSEED placeholder replaced by `seed` in the
// Handle form, through dtm2.dat of `folder`, which is renamed over the drawing
// once it is complete. Throws IoError; `drawing` is then as before.
void PatchHandleSeed(const SuiteFolder& folder, const std::filesystem::path& drawing,
                     std::int32_t seed);

} // namespace dtm
