#pragma once
// An exclusive lock on a folder, held by one process for as long as the object lives (and let go
// by the system when the process dies, however it dies): two copies of the game on one data
// folder would each overwrite what the other stored. The lock is flock() on a lock file in the
// folder; the file itself stays, empty, and is never written.

#include <optional>
#include <string>

class FolderLock {
public:
    // Takes the lock on the file `lockPath` (created when missing). Empty when another process
    // holds it; throws std::system_error when the file cannot be opened or locked at all.
    static std::optional<FolderLock> TryTake(const std::string& lockPath);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};
