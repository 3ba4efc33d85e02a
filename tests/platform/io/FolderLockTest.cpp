// One process at a time holds a data folder: a second one is refused while the first lives, and
// the folder is free again once the holder ends, killed or not. The refused one changes nothing.

#include "platform/io/FolderLock.h"

#include "platform/io/Files.h"
#include "platform/io/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child process that takes the lock, says so through a pipe, then waits for its end.
class Holder {
public:
    explicit Holder(const std::string& lockPath) {
        int fds[2];
        if (::pipe(fds) != 0) {
            throw std::runtime_error("pipe");
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const auto lock = FolderLock::TryTake(lockPath);
            const char held = lock ? 'y' : 'n';
            (void)::write(fds[1], &held, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(fds[1]);
        char held = 0;
        (void)::read(fds[0], &held, 1);
        ::close(fds[0]);
        held_ = held == 'y';
    }
    ~Holder() { End(); }
    bool Held() const { return held_; }
    void End() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

TEST(FolderLock, ASecondProcessIsRefusedUntilTheFirstEnds) {
    TempDir dir;
    const std::string lockPath = dir / "ZooDrop.lock";
    Holder first(lockPath);
    ASSERT_TRUE(first.Held());
    const std::uintmax_t length = Files::Length(lockPath);

    EXPECT_FALSE(FolderLock::TryTake(lockPath).has_value());
    EXPECT_EQ(Files::Length(lockPath), length) << "the refused process writes nothing";

    first.End(); // killed: the system lets go of its lock
    auto lock = FolderLock::TryTake(lockPath);
    ASSERT_TRUE(lock.has_value());
    Holder third(lockPath);
    EXPECT_FALSE(third.Held());
    third.End(); // a forked child shares the parent's lock while it lives
    lock.reset();
    Holder fourth(lockPath);
    EXPECT_TRUE(fourth.Held());
}

TEST(FolderLock, AFolderThatCannotHoldTheLockFileThrows) {
    TempDir dir;
    EXPECT_THROW(FolderLock::TryTake(dir / "missing/ZooDrop.lock"), std::system_error);
}

} // namespace
