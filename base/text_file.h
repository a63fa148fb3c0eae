// Whole-file reads and writes shared by the loaders and writers.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dtm {

// The file's bytes; throws IoError naming the file when it cannot be read.
std::string readWholeFile(const std::filesystem::path& path);

// The first line of the file without its line end (LF or CR LF), read without
// loading the rest; "" for an empty file. Throws IoError naming the file.
std::string readFirstLine(const std::filesystem::path& path);

// At most the first `maxBytes` of the file. Throws IoError naming the file.
std::string readFileStart(const std::filesystem::path& path, std::size_t maxBytes);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`,
// so a failure never leaves a half-written file where a good one stood.
// Throws IoError naming the file.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Lines as a text-file reader sees them: every line end counts one line, and a
// last line without a line end counts too. An empty file has no lines.
long countLines(std::string_view bytes);

// The lines of a text file as a line reader sees them: without their CR LF or
// LF, and no empty line after a final line end. Bytes stay code page 1252.
std::vector<std::string> splitLines(std::string_view bytes);

// The file name as it appears in messages (UTF-8).
std::string displayName(const std::filesystem::path& path);

// std::fopen for a path of any characters: on Windows a path is wide, and
// opening it by a narrow name would lose what the code page cannot hold.
// Files are always opened in binary mode ("rb", "wb"), so line ends are
// written as the program writes them.
std::FILE* openFile(const std::filesystem::path& path, const char* mode);

// Removes the file if it is there; never throws.
void removeFile(const std::filesystem::path& path);

} // namespace dtm
