// A lock on a file that one process holds at a time, as a suite folder's
// runs take turns. The system releases it when its holder ends, however it
// ends, so a killed run never leaves the folder locked; the file stays.
#pragma once

#include <filesystem>

namespace dtm {

class FileLock {
public:
    enum class State {
        Held,          // this object holds it
        HeldElsewhere, // another holder has it: another process, or another FileLock here
        Unavailable,   // the file cannot be created or opened (a read-only or missing folder)
    };

    // Takes the lock on `path` (created if missing) when it is free; never
    // waits and never throws.
    explicit FileLock(const std::filesystem::path& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    State state_ = State::Unavailable;
};

} // namespace dtm
