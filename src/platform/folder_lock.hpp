// An advisory lock on a folder: flock on the folder itself, so that runs
// sharing one work folder take turns with its work file.  The lock is
// released when the holder releases it or ends, however it ends.
#pragma once

#include <string_view>

namespace quorix::platform {

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Waits until this process holds the lock of core_folder (the current
    // folder when empty).  False, without waiting, when the folder cannot
    // be opened or locked; the holder then goes on without the lock.
    bool acquire(std::string_view core_folder);
    void release();

    bool held() const { return fd_ >= 0; }
    // The descriptor that holds the lock, -1 when none; closing it releases.
    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
};

}  // namespace quorix::platform
