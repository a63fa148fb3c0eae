/*
 * Reads files whole or in part and replaces files so that the old contents stand until the new
 * ones are complete. A write goes through a temporary file beside the target: createNewFile makes
 * it, syncFile pushes its bytes to the disk, it is closed, and replaceFile renames it over the
 * target; this order must hold. Reasons in error texts come from systemReason, which depends on
 * the error code being read before another call can change it.
 */
#include "base/text_file.h"

#include "base/error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace dtm {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr openForReading(const std::filesystem::path& path)
{
    // Cleared first, so that a failure which sets no errno is reported as having no known reason
    // rather than with a stale one.
    errno = 0;
    FilePtr f(openFile(path, "rb"));
    if (!f)
        throw IoError::fileFailure(
            displayName(path),
            Message("não foi possível abrir o arquivo (%s).", {systemReason(errno)}));
    return f;
}

// fread and fgetc stop alike at the end of the file and on an error; this check after the reading
// tells them apart.
void checkRead(std::FILE* f, const std::filesystem::path& path)
{
    if (std::ferror(f))
        throw IoError::fileFailure(displayName(path),
                                   Message("erro de leitura (%s).", {systemReason(errno)}));
}

IoError writeFailure(const std::string& shownAs, Message reason)
{
    return IoError::fileFailure(shownAs, Message("erro de gravação (%s).", {std::move(reason)}));
}

#ifdef _WIN32
std::error_code lastWindowsError()
{
    return {static_cast<int>(GetLastError()), std::system_category()};
}

HANDLE createExclusive(const std::filesystem::path& path)
{
    // CREATE_NEW fails on any name that is there, a link included.
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#else
int createExclusive(const std::filesystem::path& path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// Puts the rename itself on the disk; where a folder cannot be synced, the
// system writes it in its own time.
void syncFolder(const std::filesystem::path& dir)
{
    // A bare file name such as "out.txt" has an empty parent path, which stands for the current
    // folder.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
#endif

} // namespace

std::string displayName(const std::filesystem::path& path)
{
    return path.string();
}

std::string readWholeFile(const std::filesystem::path& path)
{
    const FilePtr f = openForReading(path);
    // Read straight into the result; a file that grows meanwhile is read to its end.
    std::string bytes;
    std::error_code sizeUnknown;
    auto expected = std::filesystem::file_size(path, sizeUnknown);
    if (sizeUnknown)
        expected = 0;
    std::size_t used = 0;
    // The extra byte lets an unchanged file finish in one read: 10 bytes into room for 11 come up
    // short, which marks the end. When the size is unknown the room starts at 1 and doubles.
    bytes.resize(static_cast<std::size_t>(expected) + 1);
    for (;;) {
        used += std::fread(bytes.data() + used, 1, bytes.size() - used, f.get());
        if (used < bytes.size())
            break;
        bytes.resize(bytes.size() * 2);
    }
    bytes.resize(used);
    checkRead(f.get(), path);
    return bytes;
}

std::string readFirstLine(const std::filesystem::path& path)
{
    const FilePtr f = openForReading(path);
    std::string line;
    // c is an int because a byte 0xFF held in a char could compare equal to EOF and end the line
    // early.
    for (int c; (c = std::fgetc(f.get())) != EOF && c != '\n';)
        line += static_cast<char>(c);
    checkRead(f.get(), path);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string readFileStart(const std::filesystem::path& path, std::size_t maxBytes)
{
    const FilePtr f = openForReading(path);
    std::string bytes(maxBytes, '\0');
    bytes.resize(std::fread(bytes.data(), 1, maxBytes, f.get()));
    checkRead(f.get(), path);
    return bytes;
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::path temp = path;
    // Appended to the full name ("a.txt" becomes "a.txt.tmp"), which keeps both names in one
    // folder, as a rename in one step needs a single file system.
    temp += ".tmp";
    const std::string shownAs = displayName(path);
    {
        FilePtr f(createNewFile(temp, shownAs));
        try {
            errno = 0;
            if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
                throw writeFailure(shownAs, systemReason(errno));
            syncFile(f.get(), shownAs);
        } catch (...) {
            // Closed before the removal, because Windows does not delete a file held open without
            // delete sharing.
            f.reset();
            removeFile(temp);
            throw;
        }
        errno = 0;
        // release() gives up ownership so that the stream is not closed twice. Closing can itself
        // report a write failure, and errno is saved because removeFile may change it.
        if (std::fclose(f.release()) != 0) {
            const int error = errno;
            removeFile(temp);
            throw writeFailure(shownAs, systemReason(error));
        }
    }
    if (const auto reason = replaceFile(temp, path))
        throw IoError::fileFailure(shownAs,
                                   Message("não foi possível gravar o arquivo (%s).", {*reason}));
}

std::FILE* createNewFile(const std::filesystem::path& path, const std::string& shownAs)
{
#ifdef _WIN32
    HANDLE handle = createExclusive(path);
    if (handle == INVALID_HANDLE_VALUE &&
        (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS)) {
        removeLeftover(path);
        handle = createExclusive(path);
    }
    // Ownership moves from the handle to the descriptor to the stream, so each failure below
    // closes just the outermost one obtained.
    std::error_code error;
    if (handle == INVALID_HANDLE_VALUE)
        error = lastWindowsError();
    else if (const int fd =
                 _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
             fd < 0) {
        error = std::error_code(errno, std::generic_category());
        CloseHandle(handle);
    } else if (std::FILE* f = _fdopen(fd, "wb")) {
        return f;
    } else {
        error = std::error_code(errno, std::generic_category());
        _close(fd);
    }
    if (handle != INVALID_HANDLE_VALUE)
        removeLeftover(path);
#else
    int fd = createExclusive(path);
    // One retry after clearing the name; if the name is still taken, for instance by a folder, the
    // second attempt's error is thrown.
    if (fd < 0 && errno == EEXIST) {
        removeLeftover(path);
        fd = createExclusive(path);
    }
    std::error_code error(errno, std::generic_category());
    if (fd >= 0) {
        if (std::FILE* f = ::fdopen(fd, "wb"))
            return f;
        error = std::error_code(errno, std::generic_category());
        ::close(fd);
        removeLeftover(path);
    }
#endif
    throw IoError::fileFailure(
        shownAs, Message("não foi possível criar o arquivo (%s).", {systemReason(error)}));
}

void syncFile(std::FILE* file, const std::string& shownAs)
{
    // The C library's own buffer must be emptied first; the disk sync below covers only bytes the
    // system already has.
    errno = 0;
    if (std::fflush(file) != 0)
        throw writeFailure(shownAs, systemReason(errno));
#ifdef _WIN32
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))))
        throw writeFailure(shownAs, systemReason(lastWindowsError()));
#else
    // A file system that cannot sync (some network and virtual ones) says so
    // with these; the bytes then reach the disk as that system keeps them.
    if (::fsync(::fileno(file)) != 0 && errno != EINVAL && errno != ENOTSUP &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        throw writeFailure(shownAs, systemReason(errno));
#endif
}

std::optional<Message> replaceFile(const std::filesystem::path& from,
                                   const std::filesystem::path& to)
{
    std::error_code error;
#ifdef _WIN32
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = lastWindowsError();
#else
    if (::rename(from.c_str(), to.c_str()) != 0)
        error = std::error_code(errno, std::generic_category());
    else
        syncFolder(to.parent_path());
#endif
    if (!error)
        return std::nullopt;
    removeFile(from);
    // A failed rename onto a folder gets a plainer reason than the system's; an error in this test
    // itself is ignored.
    std::error_code ignored;
    if (std::filesystem::is_directory(to, ignored))
        return Message("é uma pasta");
    return systemReason(error);
}

Message systemReason(int errnoValue)
{
    return systemReason(std::error_code(errnoValue, std::generic_category()));
}

Message systemReason(const std::error_code& error)
{
    // Error value 0, left where a caller cleared errno and the failing call set nothing, lands
    // here instead of reading as a success.
    if (!error)
        return Message("o sistema não deu o motivo");
    return Message::data(error.message());
}

std::vector<std::string> splitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // "a\r\n\nb" gives "a", "" and "b"; without a line feed, end is npos and the rest is taken
        // as the last line.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

long countLines(std::string_view bytes)
{
    const long breaks = static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n'));
    // "a\nb" and "a\nb\n" both count 2, the number of lines splitLines returns.
    return breaks + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

std::FILE* openFile(const std::filesystem::path& path, const char* mode)
{
#ifdef _WIN32
    const std::wstring wide(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wide.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

void removeFile(const std::filesystem::path& path)
{
    // Failures are dropped, so cleanup on an error path cannot replace the error being reported.
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

void removeLeftover(const std::filesystem::path& path)
{
    // Neither call follows a link or removes a folder.
#ifdef _WIN32
    DeleteFileW(path.c_str());
#else
    ::unlink(path.c_str());
#endif
}

} // namespace dtm
