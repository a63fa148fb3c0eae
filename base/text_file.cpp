#include "base/text_file.h"

#include "base/error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace dtm {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string lastErrorText()
{
    return std::generic_category().message(errno);
}

FilePtr openForReading(const std::filesystem::path& path)
{
    errno = 0;
    FilePtr f(openFile(path, "rb"));
    if (!f)
        throw IoError::fileFailure(
            displayName(path),
            Message("não foi possível abrir o arquivo (%s).", {Message::data(lastErrorText())}));
    return f;
}

void checkRead(std::FILE* f, const std::filesystem::path& path)
{
    if (std::ferror(f))
        throw IoError::fileFailure(
            displayName(path), Message("erro de leitura (%s).", {Message::data(lastErrorText())}));
}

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
    temp += ".tmp";
    errno = 0;
    {
        FilePtr f(openFile(temp, "wb"));
        if (!f)
            throw IoError::fileFailure(displayName(path),
                                       Message("não foi possível criar o arquivo (%s).",
                                               {Message::data(lastErrorText())}));
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
        const bool flushed = std::fflush(f.get()) == 0;
        if (!written || !flushed) {
            const std::string reason = lastErrorText();
            f.reset();
            removeFile(temp);
            throw IoError::fileFailure(displayName(path),
                                       Message("erro de gravação (%s).", {Message::data(reason)}));
        }
        if (std::fclose(f.release()) != 0) {
            const std::string reason = lastErrorText();
            removeFile(temp);
            throw IoError::fileFailure(displayName(path),
                                       Message("erro de gravação (%s).", {Message::data(reason)}));
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        removeFile(temp);
        throw IoError::fileFailure(
            displayName(path),
            Message("não foi possível gravar o arquivo (%s).", {Message::data(ec.message())}));
    }
}

std::vector<std::string> splitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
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
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

} // namespace dtm
