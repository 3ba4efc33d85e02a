/*
 * Wraps POSIX file calls so that failures surface as exceptions carrying the system's error, with
 * Descriptor closing the file on each way out. The two atomic writers share ReplaceWith, which
 * fills a temporary file beside the target, renames it over the target and then syncs the folder
 * if asked. RemoveAbandonedTemporaries relies on the names built there: they carry the writer's
 * process id, which tells leftovers from files still in use. Changes end with PersistChange where
 * the browser needs a write-back. The only shared state is a test hook and a name counter, both
 * atomic because writes may run on several threads.
 */
#include "platform/io/Files.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserStorage.h"
#endif

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace {

// In the browser a change lives in memory until it is written back to the page's storage.
void PersistChange() {
#ifdef __EMSCRIPTEN__
    BrowserStorage::Persist();
#endif
}

std::atomic<Files::BeforeRenameHook> beforeRenameHook{nullptr};
std::atomic<unsigned> tempCounter{0};

// The error is a parameter because it does not always come from errno: closeNow() returns its own,
// and the file type checks pass EINVAL.
[[noreturn]] void ThrowErrno(int error, const std::string& what, const std::string& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path);
}

// Owns a POSIX descriptor so that every exit path closes it.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now and reports the error, which for some file systems is where a write fails.
    int closeNow() {
        const int fd = fd_;
        // Cleared before closing, so the destructor cannot close the number a second time, when
        // another thread may already have been given it for a different file.
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// The mode counts only with O_CREAT, and the process umask may narrow it. An open interrupted by a
// signal is tried again.
int OpenOrThrow(const std::string& path, int flags, const char* what, mode_t mode = 0644) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        ThrowErrno(errno, what, path);
    }
    return fd;
}

void WriteFully(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may accept only part of the data. With 10000 bytes and a first result of 4096,
        // the next call starts at offset 4096 with 5904 left.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno(errno, "cannot write", path);
        }
        done += static_cast<std::size_t>(n);
    }
}

// Reads to the end, throwing std::length_error as soon as more than `maxBytes` arrived.
std::vector<std::uint8_t> ReadUpTo(int fd, const std::string& path, std::size_t maxBytes) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno(errno, "cannot read", path);
        }
        if (n == 0) {
            break;
        }
        // The size held never exceeds maxBytes, so this subtraction cannot wrap, whereas adding n
        // to the size could. With a limit of 20000, a first chunk of 16384 leaves 3616, and a
        // second of 4000 throws before it is stored.
        if (static_cast<std::size_t>(n) > maxBytes - bytes.size()) {
            throw std::length_error(path + " is larger than " + std::to_string(maxBytes) + " bytes");
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

void SyncOrThrow(int fd, const std::string& path) {
    if (::fsync(fd) != 0) {
        ThrowErrno(errno, "cannot sync", path);
    }
}

std::string FolderOf(const std::string& path) {
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare "board.bin" has no parent and gives ".", while "data/board.bin" gives "data".
    return parent.empty() ? std::string(".") : parent.string();
}

// Makes the rename itself durable; a folder that cannot be opened or synced (some file systems)
// does not undo a replacement that already happened, so this is best effort.
void SyncFolderOf(const std::string& path) { Files::SyncFolder(FolderOf(path)); }

constexpr std::string_view TempMarker = ".tmp-";

std::string TempNameFor(const std::string& path) {
    // Gives, for example, "board.bin.tmp-4711-0". Staying in the target's folder keeps the rename
    // within one file system, and the counter separates writes of the same path within one
    // process. WriterOf must be able to parse this form.
    return path + std::string(TempMarker) + std::to_string(::getpid()) + "-" + std::to_string(tempCounter++);
}

// The process id in a temporary file's name ("<file>.tmp-<pid>-<n>"), or 0 for any other name.
pid_t WriterOf(const std::string& fileName) {
    // The last marker counts, so a file whose own name contains ".tmp-" is still read correctly.
    const std::size_t marker = fileName.rfind(TempMarker);
    if (marker == std::string::npos) {
        return 0;
    }
    const std::size_t start = marker + TempMarker.size();
    const std::size_t dash = fileName.find('-', start);
    // Refuses names with no dash, no process id or nothing after the dash, such as "a.tmp-12",
    // "a.tmp--3" and "a.tmp-12-".
    if (dash == std::string::npos || dash == start || dash + 1 == fileName.size()) {
        return 0;
    }
    long long pid = 0;
    for (std::size_t i = start; i < dash; ++i) {
        // The bound is tested before each digit is added, so the largest result is 100000000 * 10
        // + 9 = 1000000009, which fits a 32-bit pid_t.
        if (fileName[i] < '0' || fileName[i] > '9' || pid > 100000000) {
            return 0;
        }
        pid = pid * 10 + (fileName[i] - '0');
    }
    return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only checks that the process exists. Any error but ESRCH, such as
// EPERM for another user's process, counts as running, so in doubt the file is kept.
bool IsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

void WriteTempFile(const std::string& tempPath, std::span<const std::uint8_t> bytes, bool sync, mode_t mode) {
    // O_EXCL makes the call fail on an existing name instead of writing into that file.
    Descriptor file(OpenOrThrow(tempPath, O_WRONLY | O_CREAT | O_EXCL, "cannot create", mode));
    WriteFully(file.get(), bytes, tempPath);
    // The content must reach the disk before the caller renames the file; otherwise a power cut
    // could leave the final name on incomplete data.
    if (sync) {
        SyncOrThrow(file.get(), tempPath);
    }
    if (const int error = file.closeNow(); error != 0) {
        ThrowErrno(error, "cannot close", tempPath);
    }
}

} // namespace

bool Files::Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool Files::ExistsOrThrow(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        return true;
    }
    // stat follows symlinks, so a link whose target is gone also counts as missing.
    if (errno == ENOENT) {
        return false;
    }
    ThrowErrno(errno, "cannot look up", path);
}

std::uintmax_t Files::Length(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        ThrowErrno(errno, "cannot stat", path);
    }
    if (!S_ISREG(info.st_mode)) {
        ThrowErrno(EINVAL, "not a regular file:", path);
    }
    return static_cast<std::uintmax_t>(info.st_size);
}

std::vector<std::uint8_t> Files::ReadAll(const std::string& path) {
    Descriptor file(OpenOrThrow(path, O_RDONLY, "cannot open"));
    return ReadUpTo(file.get(), path, std::numeric_limits<std::size_t>::max());
}

std::vector<std::uint8_t> Files::ReadAll(const std::string& path, std::size_t maxBytes) {
    // Non-blocking open: a pipe without a writer would block here for good; it is refused below.
    Descriptor file(OpenOrThrow(path, O_RDONLY | O_NONBLOCK, "cannot open"));
    struct stat info {};
    // Asks about the opened descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(file.get(), &info) != 0) {
        ThrowErrno(errno, "cannot stat", path);
    }
    if (!S_ISREG(info.st_mode)) {
        ThrowErrno(EINVAL, "not a regular file:", path);
    }
    return ReadUpTo(file.get(), path, maxBytes);
}

void Files::WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes, bool sync) {
    ReplaceWith(path, bytes, sync, 0644);
}

void Files::WritePrivateAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    // Always synced; the mode is given at creation, so the content is at no time readable under
    // wider permissions.
    ReplaceWith(path, bytes, true, 0600);
}

void Files::ReplaceWith(const std::string& path, std::span<const std::uint8_t> bytes, bool sync, unsigned mode) {
    const std::string tempPath = TempNameFor(path);
    try {
        WriteTempFile(tempPath, bytes, sync, static_cast<mode_t>(mode));
        if (const auto hook = beforeRenameHook.load()) {
            hook(tempPath);
        }
        // Until this succeeds the old file is untouched, and any throw above lands in the handler
        // that deletes the temporary. The folder sync stays outside the try block because by then
        // the replacement has happened.
        if (::rename(tempPath.c_str(), path.c_str()) != 0) {
            ThrowErrno(errno, "cannot replace", path);
        }
    } catch (...) {
        ::unlink(tempPath.c_str());
        throw;
    }
    if (sync) {
        SyncFolderOf(path);
    }
    PersistChange();
}

void Files::WriteNew(const std::string& path, std::span<const std::uint8_t> bytes, bool sync) {
    try {
        WriteTempFile(path, bytes, sync, 0644);
    } catch (const std::system_error& e) {
        // If the name was already taken, the file is not ours and must not be deleted. After any
        // other error it is at most our own partial file.
        if (e.code() != std::errc::file_exists) {
            ::unlink(path.c_str());
        }
        throw;
    }
}

void Files::SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ::fsync(fd);
    ::close(fd);
}

void Files::RemoveEmptyFolder(const std::string& path) {
    // A folder that still holds something makes rmdir fail, so this throws rather than losing
    // files.
    if (::rmdir(path.c_str()) != 0 && errno != ENOENT) {
        ThrowErrno(errno, "cannot remove the folder", path);
    }
}

void Files::PersistChanges() { PersistChange(); }

std::size_t Files::RemoveAbandonedTemporaries(const std::string& folder) {
    std::size_t removed = 0;
    std::error_code error;
    // The error_code forms do not throw: a missing folder gives 0, and a failure while advancing
    // ends the loop with the count so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const pid_t writer = WriterOf(it->path().filename().string());
        // The test for a positive id must come first, since kill() with 0 addresses the caller's
        // whole process group.
        if (writer > 0 && !IsRunning(writer) && it->is_regular_file(error) && ::unlink(it->path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

void Files::RenameDurably(const std::string& from, const std::string& to, bool sync) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        ThrowErrno(errno, "cannot rename " + from + " to", to);
    }
    if (sync) {
        SyncFolderOf(to);
    }
    PersistChange();
}

void Files::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        ThrowErrno(errno, "cannot remove", path);
    }
    PersistChange();
}

void Files::CreateDirectories(const std::string& path) {
    std::filesystem::create_directories(path); // throws filesystem_error, a system_error
}

void Files::AppendText(const std::string& path, const std::string& text) {
    // O_APPEND puts each write at the current end of the file, even when another process is
    // appending too.
    Descriptor file(OpenOrThrow(path, O_WRONLY | O_CREAT | O_APPEND, "cannot open"));
    WriteFully(file.get(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), path);
    if (const int error = file.closeNow(); error != 0) {
        ThrowErrno(error, "cannot close", path);
    }
    PersistChange();
}

void Files::SetBeforeRenameHookForTests(BeforeRenameHook hook) { beforeRenameHook = hook; }

void Files::RunBeforeRenameHook(const std::string& path) {
    // Loaded once, so the pointer tested is the one called even if a test clears the hook in
    // between.
    if (const auto hook = beforeRenameHook.load()) {
        hook(path);
    }
}
