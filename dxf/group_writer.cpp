/*
 * Turns group codes and values into CR LF lines collected in one string. The typed functions send
 * their code line and then the converted value through line(), which alone appends to that string.
 * With a file open, line() calls flush() once a mebibyte has gathered, and close() writes the
 * rest; without one, the string just grows and is itself the result.
 */
#include "dxf/group_writer.h"

#include "base/cp1252.h"
#include "base/error.h"
#include "base/number_forms.h"
#include "base/text_file.h"

#include <cerrno>

namespace dtm {
namespace {

// Large writes keep a drawing of a million faces from costing a call per line.
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

} // namespace

GroupWriter::GroupWriter() = default;

// The path is copied, not moved, because argument order is unspecified and displayName() must
// still see it whole.
GroupWriter::GroupWriter(std::filesystem::path path) : GroupWriter(path, displayName(path)) {}

GroupWriter::GroupWriter(std::filesystem::path path, std::string shownAs)
    : path_(std::move(path)), shownAs_(std::move(shownAs))
{
    file_ = createNewFile(path_, shownAs_);
    // The spare 4096 bytes let a line of that length cross the limit without a reallocation.
    buffer_.reserve(kFlushBytes + 4096);
}

GroupWriter::~GroupWriter()
{
    if (file_)
        std::fclose(file_);
}

void GroupWriter::line(std::string_view bytes)
{
    buffer_ += bytes;
    buffer_ += "\r\n";
    if (file_ && buffer_.size() >= kFlushBytes)
        flush();
}

void GroupWriter::text(std::string_view code, std::string_view utf8)
{
    line(code);
    line(cp1252::fromUtf8(utf8));
}

void GroupWriter::real(std::string_view code, long double value)
{
    line(code);
    line(SciReal(value));
}

void GroupWriter::general(std::string_view code, long double value)
{
    line(code);
    line(General(value));
}

void GroupWriter::integer(std::string_view code, std::int64_t value)
{
    line(code);
    line(Integer(value));
}

void GroupWriter::handle(std::string_view code, std::int64_t value)
{
    line(code);
    line(Handle(value));
}

void GroupWriter::flush()
{
    // Cleared so that an older error cannot be quoted if fwrite fails without setting errno.
    errno = 0;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
        throw IoError::fileFailure(shownAs_,
                                   Message("erro de gravação (%s).", {systemReason(errno)}));
    buffer_.clear();
}

void GroupWriter::close(bool toDisk)
{
    if (!file_)
        return;
    flush();
    if (toDisk)
        syncFile(file_, shownAs_);
    // Forgotten before fclose, which ends the stream even when it fails; the destructor must not
    // close it again.
    std::FILE* f = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(f) != 0)
        throw IoError::fileFailure(shownAs_,
                                   Message("erro de gravação (%s).", {systemReason(errno)}));
}

} // namespace dtm
