// Whole-file reads and writes shared by the loaders and writers.
#pragma once

#include "base/message.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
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
// so a failure never leaves a half-written file where a good one stood, nor a
// power cut an empty one. Throws IoError naming the file.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Creates `path` as a new file for writing ("wb"): never through a symbolic
// link and never into a file that is there. Whatever stands at the name (a
// temporary a killed run left, a link, but not a folder) is removed first:
// the caller holds the suite folder, so nothing else writes it. Messages name
// `shownAs`. Throws IoError.
std::FILE* createNewFile(const std::filesystem::path& path, const std::string& shownAs);

// Writes what `file` holds through to the disk, before it replaces another
// file. Throws IoError naming `shownAs`; `file` stays open either way.
void syncFile(std::FILE* file, const std::string& shownAs);

// Renames the complete `from` over `to` in one step and keeps the new name on
// the disk where the system allows it. On failure `from` is removed and the
// reason returned, to be quoted in the caller's message.
std::optional<Message> replaceFile(const std::filesystem::path& from,
                                   const std::filesystem::path& to);

// The reason the system gives for a failed file operation, quoted as it is;
// one of ours where it gives none, so that no message reads "Success".
Message systemReason(int errnoValue);
Message systemReason(const std::error_code& error);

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

// Removes the name itself if it is there and no folder: a link goes, its
// target stays. Never throws.
void removeLeftover(const std::filesystem::path& path);

} // namespace dtm
