#include "base/file_lock.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace dtm {

#ifdef _WIN32

namespace {

// No FILE_SHARE_DELETE: a lock file removed while held would let the next
// run lock a new one beside it.
constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE openLockFile(const std::filesystem::path& path, DWORD access, DWORD disposition)
{
    // The link itself, were one planted at the name: a lock through it would
    // guard whatever it points to.
    return CreateFileW(path.c_str(), access, kShare, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

} // namespace

FileLock::FileLock(const std::filesystem::path& path)
{
    HANDLE handle = openLockFile(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (handle == INVALID_HANDLE_VALUE) // a read-only folder where an earlier run left the file
        handle = openLockFile(path, GENERIC_READ, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    OVERLAPPED at{};
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        handle_ = handle;
        state_ = State::Held;
        return;
    }
    state_ = GetLastError() == ERROR_LOCK_VIOLATION ? State::HeldElsewhere : State::Unavailable;
    CloseHandle(handle);
}

FileLock::~FileLock()
{
    if (handle_)
        CloseHandle(static_cast<HANDLE>(handle_)); // releases the lock
}

#else

namespace {

int openLockFile(const std::filesystem::path& path, int flags)
{
    return ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
}

} // namespace

FileLock::FileLock(const std::filesystem::path& path)
{
    // flock rather than fcntl: its lock belongs to the open file, so a second
    // FileLock in the same process is refused as another process's would be.
    int fd = openLockFile(path, O_RDWR | O_CREAT);
    if (fd < 0 && errno == ELOOP) {
        // A link planted at the name: a lock through it would guard whatever
        // it points to. No run ever makes one, so no holder loses its file.
        ::unlink(path.c_str());
        fd = openLockFile(path, O_RDWR | O_CREAT);
    }
    if (fd < 0) // a read-only folder where an earlier run left the file
        fd = openLockFile(path, O_RDONLY);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        state_ = State::Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    ::close(fd);
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

#endif

} // namespace dtm
