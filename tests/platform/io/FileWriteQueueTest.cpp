// The save files' write queue: jobs run in order on the writer thread, a newer job of a file drops
// a queued older one, failures reach the thread that delivers them with the old file kept, reads
// wait for their file, and a process killed while a queue runs leaves every file whole.

#include "platform/io/FileWriteQueue.h"

#include "platform/io/Files.h"
#include "platform/io/TempDir.h"
#include "state/SaveFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Mode = FileWriteQueue::Mode;

// The files the writer renamed into place, in order (the hook runs on the writer thread).
std::mutex renamedMutex;
std::vector<std::string> renamed;

void RecordRename(const std::string& tempPath) {
    const std::string name = std::filesystem::path(tempPath).filename().string();
    const std::lock_guard lock(renamedMutex);
    renamed.push_back(name.substr(0, name.find(".tmp-")));
}

void FailForFileA(const std::string& tempPath) {
    if (std::filesystem::path(tempPath).filename().string().starts_with("a.")) {
        throw std::system_error(ENOSPC, std::generic_category(), "cannot write " + tempPath);
    }
}

struct FileWriteQueueTest : ::testing::Test {
    TempDir dir;
    FileWriteQueue queue;
    std::vector<std::string> reports;
    std::vector<std::thread::id> reportThreads;

    void SetUp() override {
        renamed.clear();
        queue.SetMode(Mode::Background);
    }
    void TearDown() override {
        queue.SetMode(Mode::Inline);
        Files::SetBeforeRenameHookForTests(nullptr);
    }
    FileWriteQueue::FailureReport Report() {
        return [this](const std::string& message) {
            reports.push_back(message);
            reportThreads.push_back(std::this_thread::get_id());
        };
    }
    void Replace(const char* name, std::uint8_t value) { queue.Replace(dir / name, Bytes{value}, true, Report()); }
    Bytes Content(const char* name) const { return Files::ReadAll(dir / name); }
};

TEST_F(FileWriteQueueTest, JobsRunInQueueOrderAndANewerJobOfAFileDropsTheQueuedOlderOne) {
    Files::WriteAtomically(dir / "b", Bytes{0});
    Files::SetBeforeRenameHookForTests(RecordRename);
    queue.HoldForTests();
    Replace("a", 1);
    Replace("b", 1);
    Replace("c", 1);
    Replace("a", 2);
    queue.Remove(dir / "b", Report());
    Replace("a", 3);
    Replace("d", 1);
    EXPECT_FALSE(Files::Exists(dir / "a")); // still queued
    queue.Flush();

    EXPECT_EQ(renamed, (std::vector<std::string>{"c", "a", "d"}));
    EXPECT_EQ(Content("a"), Bytes{3});
    EXPECT_FALSE(Files::Exists(dir / "b")); // the removal dropped the write queued before it
    EXPECT_EQ(Content("c"), Bytes{1});
    EXPECT_THAT(reports, testing::IsEmpty());
    // Nothing but the four files (less the removed one) is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

TEST_F(FileWriteQueueTest, AFailureIsReportedOnTheDeliveringThreadAndKeepsTheOldFile) {
    Files::WriteAtomically(dir / "a", Bytes{7});
    Files::SetBeforeRenameHookForTests(FailForFileA);
    queue.HoldForTests();
    Replace("a", 8);
    Replace("b", 8);
    EXPECT_THAT(reports, testing::IsEmpty());
    queue.Flush();

    ASSERT_THAT(reports, testing::ElementsAre(testing::HasSubstr("No space left on device")));
    EXPECT_EQ(reportThreads.front(), std::this_thread::get_id());
    EXPECT_EQ(Content("a"), Bytes{7});
    EXPECT_EQ(Content("b"), Bytes{8}); // the next job still ran
    queue.DeliverFailures();
    EXPECT_EQ(reports.size(), 1U); // delivered once

    // Inline, the report comes before the call returns.
    queue.SetMode(Mode::Inline);
    Replace("a", 9);
    EXPECT_EQ(reports.size(), 2U);
    EXPECT_EQ(Content("a"), Bytes{7});
}

TEST_F(FileWriteQueueTest, AReadWaitsForTheQueuedWriteOfItsFile) {
    const SaveFiles direct(dir.path(), false);
    direct.WriteUndoCount(4);
    const Bytes before = Files::ReadAll(direct.PathOf(SaveFiles::UndoCountFile));
    const SaveFiles files = direct.Queued(queue, Report());
    queue.HoldForTests();
    files.WriteUndoCount(7);
    files.DeleteGamePlayInfo();
    EXPECT_EQ(Files::ReadAll(files.PathOf(SaveFiles::UndoCountFile)), before);
    EXPECT_EQ(files.ReadUndoCount().value, 7);
    EXPECT_THAT(reports, testing::IsEmpty());
}

// Without threads (the browser) jobs wait for the frame loop's RunQueued, which the queue asks for
// each time; a read of a file, a flush and the switch back to Inline write what waits there and
// then, so that nothing reads an older file and nothing queued is left unwritten.
TEST_F(FileWriteQueueTest, DeferredJobsWaitForRunQueuedOrForTheFirstReadOrFlush) {
    queue.SetMode(Mode::Deferred);
    int asked = 0;
    queue.SetQueuedHandler([&asked] { ++asked; });
    Files::SetBeforeRenameHookForTests(RecordRename);
    Replace("a", 1);
    Replace("b", 1);
    Replace("a", 2);
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(queue.HasQueued());
    EXPECT_FALSE(Files::Exists(dir / "a"));
    queue.RunQueued();
    EXPECT_FALSE(queue.HasQueued());
    EXPECT_EQ(renamed, (std::vector<std::string>{"b", "a"})); // the older write of a was dropped
    EXPECT_EQ(Content("a"), Bytes{2});

    const SaveFiles files = SaveFiles(dir.path(), false).Queued(queue, Report());
    files.WriteUndoCount(7);
    EXPECT_TRUE(queue.HasQueued());
    EXPECT_EQ(files.ReadUndoCount().value, 7); // the read wrote it first

    Files::SetBeforeRenameHookForTests(FailForFileA);
    Replace("a", 3);
    Replace("c", 3);
    queue.Flush();
    ASSERT_THAT(reports, testing::ElementsAre(testing::HasSubstr("No space left on device")));
    EXPECT_EQ(reportThreads.front(), std::this_thread::get_id());
    EXPECT_EQ(Content("a"), Bytes{2});
    EXPECT_EQ(Content("c"), Bytes{3});

    Replace("d", 4);
    queue.SetMode(Mode::Inline);
    EXPECT_EQ(Content("d"), Bytes{4});
    EXPECT_EQ(reports.size(), 1U);
}

// A child process queues 20 versions of three files and is killed while its writer runs: at
// the k-th rename (with later jobs still queued), or from outside at some moment. Every file is
// then one whole version.
struct KillCase {
    const char* what;
    int killAtRename; // 0: killed from outside after a few milliseconds
};

class KillDuringAQueue : public ::testing::TestWithParam<KillCase> {};

std::string NameOf(const ::testing::TestParamInfo<KillCase>& param) { return param.param.what; }

std::atomic<int> renamesLeft{0};

Bytes Version(int file, int version) {
    return Bytes(static_cast<std::size_t>(40000 + 1000 * file + version), static_cast<std::uint8_t>(version));
}

TEST_P(KillDuringAQueue, LeavesEachFileWholeOldOrNew) {
    TempDir dir;
    constexpr int Files3 = 3;
    constexpr int Versions = 20;
    auto path = [&dir](int file) { return dir / ("f" + std::to_string(file)); };
    for (int f = 0; f < Files3; ++f) {
        Files::WriteAtomically(path(f), Version(f, 0));
    }

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        renamesLeft = GetParam().killAtRename;
        if (renamesLeft > 0) {
            Files::SetBeforeRenameHookForTests([](const std::string&) {
                if (--renamesLeft == 0) {
                    ::kill(::getpid(), SIGKILL);
                }
            });
        }
        FileWriteQueue queue;
        queue.SetMode(Mode::Background);
        for (int v = 1; v <= Versions; ++v) {
            // Each version's three jobs wait together, so a kill at a rename leaves some queued.
            queue.HoldForTests();
            for (int f = 0; f < Files3; ++f) {
                queue.Replace(path(f), Version(f, v), true, {});
            }
            queue.Flush();
        }
        queue.Flush();
        ::_exit(0);
    }
    if (GetParam().killAtRename == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (GetParam().killAtRename > 0) {
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    for (int f = 0; f < Files3; ++f) {
        const Bytes content = Files::ReadAll(path(f));
        ASSERT_FALSE(content.empty()) << "file " << f;
        const int version = content.front();
        EXPECT_LE(version, Versions);
        EXPECT_EQ(content, Version(f, version)) << "file " << f << " is not whole";
    }
    Files::RemoveAbandonedTemporaries(dir.path());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), Files3);
}

INSTANTIATE_TEST_SUITE_P(Moments, KillDuringAQueue,
                         ::testing::Values(KillCase{"first_rename", 1}, KillCase{"second_rename", 2},
                                           KillCase{"fifth_rename", 5}, KillCase{"from_outside", 0}),
                         NameOf);

} // namespace
