// The DXF group writer: one function per kind of value.
//
// A drawing is nothing but lines, each ended by CR LF: a group-code line, then
// its value line. The code lines are fixed strings whose width is not uniform
// (see `gc`); the values are literals or one of the number forms. Texts come in
// as UTF-8 and are written as code page 1252.
//
// A writer either writes a file (buffered; every failure throws IoError naming
// the file) or, built without a path, keeps everything in memory, which is how
// tests look at the groups an entity writer produced.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace dtm {

// The group-code lines the writers use, exactly as the CAD side reads them.
namespace gc {
inline constexpr std::string_view kEntity = "  0"; // entity start, section marks
inline constexpr std::string_view kText = "  1";   // text value
inline constexpr std::string_view kName = "  2";   // section name (short header)
inline constexpr std::string_view kHandle = "  5";
inline constexpr std::string_view kTextStyle = "  7";
inline constexpr std::string_view kLayer = "  8";
inline constexpr std::string_view kVariable = "  9"; // header variable (short header)
inline constexpr std::string_view kX1 = "  10";      // first point
inline constexpr std::string_view kY1 = "  20";
inline constexpr std::string_view kZ1 = "  30";
inline constexpr std::string_view kX2 = "  11"; // second point, spline fit points
inline constexpr std::string_view kY2 = "  21";
inline constexpr std::string_view kZ2 = "  31";
inline constexpr std::string_view kX3 = "  12";
inline constexpr std::string_view kY3 = "  22";
inline constexpr std::string_view kZ3 = "  32";
inline constexpr std::string_view kX4 = "  13";
inline constexpr std::string_view kY4 = "  23";
inline constexpr std::string_view kZ4 = "  33";
inline constexpr std::string_view kElevation = "  38"; // polyline elevation
inline constexpr std::string_view kTextHeight = " 40"; // TEXT height (three wide)
inline constexpr std::string_view kKnot = "  40";      // spline knot value (four wide)
inline constexpr std::string_view kWidth = "  43";     // polyline constant width
inline constexpr std::string_view kRotation = " 50";   // TEXT rotation
inline constexpr std::string_view kFlags = "  70";
inline constexpr std::string_view k71 = "  71";
inline constexpr std::string_view k72 = "  72";
inline constexpr std::string_view k73 = "  73";
inline constexpr std::string_view k74 = "  74";
inline constexpr std::string_view kVertexCount = "  90";
inline constexpr std::string_view kSubclass = "100";
inline constexpr std::string_view kOwner = "330";
inline constexpr std::string_view kXDataText = "1000";
inline constexpr std::string_view kXDataApp = "1001";
inline constexpr std::string_view kXDataControl = "1002";
} // namespace gc

class GroupWriter {
public:
    // Keeps the lines in memory (see memory()).
    GroupWriter();
    // Creates `path` anew (see createNewFile). Messages name `shownAs`: the
    // file the user knows, where `path` is a temporary one on its way there.
    explicit GroupWriter(std::filesystem::path path);
    GroupWriter(std::filesystem::path path, std::string shownAs);
    // Closes without checking; call close() to learn whether everything reached the file.
    ~GroupWriter();
    GroupWriter(const GroupWriter&) = delete;
    GroupWriter& operator=(const GroupWriter&) = delete;

    // One line of raw bytes and CR LF.
    void line(std::string_view bytes);

    // A group: the code line, then the value in its form.
    void text(std::string_view code, std::string_view utf8);
    void real(std::string_view code, long double value);     // SciReal
    void general(std::string_view code, long double value);  // General
    void integer(std::string_view code, std::int64_t value); // Integer
    void handle(std::string_view code, std::int64_t value);  // Handle

    // Writes what is buffered and closes the file; `toDisk` waits until the
    // bytes are on the disk first, for a file about to replace another.
    void close(bool toDisk = false);

    const std::filesystem::path& path() const { return path_; }
    // Everything written so far by an in-memory writer.
    const std::string& memory() const { return buffer_; }

private:
    void flush();

    std::filesystem::path path_;
    std::string shownAs_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
};

} // namespace dtm
