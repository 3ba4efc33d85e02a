#pragma once
// Takes the save files' atomic replacements (and removals) off the frame loop: a writer thread
// carries them out in the order they were queued, with the same temporary file, sync and rename
// as Files::WriteAtomically, so a kill at any moment leaves each file whole, old or new. A newer
// write or removal of a file drops a queued older one that has not started. A failure is not
// thrown at the writer: its report runs later on the thread that delivers (the frame loop), so
// the writing routine still logs its own line. The game uses the one queue of Game(); the
// engine flushes it where the game must not go on with unwritten files (scene change, pause,
// quit), readers wait for the file they read.
//
// In Inline mode (the default: tools, tests, the tour) every job runs at once on the caller's
// thread and a failure is reported before the call returns. In Deferred mode (the browser, which
// has no threads) jobs wait until RunQueued, which the frame loop calls in a task of its own after
// the frame that queued them was shown, or until a flush or a read of their file, which runs them
// there and then. Jobs are queued, flushed and delivered from one thread (the frame loop's); only
// the writer thread runs beside it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FileWriteQueue {
public:
    using FailureReport = std::function<void(const std::string& message)>;
    enum class Mode { Inline, Background, Deferred };

    FileWriteQueue() = default;
    FileWriteQueue(const FileWriteQueue&) = delete;
    FileWriteQueue& operator=(const FileWriteQueue&) = delete;
    // Finishes what is queued and reports its failures on the destroying thread.
    ~FileWriteQueue();

    // The game's queue, shared by every writer of the data directory.
    static FileWriteQueue& Game();

    // Switching to Inline flushes first and stops the writer thread (or runs what waits).
    void SetMode(Mode mode);

    // Replaces `path` with `bytes` (see Files::WriteAtomically); `onFailure` gets the message.
    void Replace(std::string path, std::vector<std::uint8_t> bytes, bool sync, FailureReport onFailure);
    // Removes `path` if it exists.
    void Remove(std::string path, FailureReport onFailure);
    // Runs `work` as one job that writes all of `paths` (FileSet::Replace, say): a flush of any of
    // them waits for it, and it drops queued jobs that only write files among them. A throw
    // from `work` is its failure.
    void Run(std::vector<std::string> paths, std::function<void()> work, FailureReport onFailure);

    // Waits until every queued job is done, then delivers the failures.
    void Flush();
    // Waits until no job for `path` is queued or running (so a read sees the newest content),
    // then delivers the failures. Returns at once when the file has none.
    void FlushFile(const std::string& path);
    // Deferred: `handler` runs each time a job is queued (it arranges for RunQueued to come);
    // RunQueued carries out the waiting jobs in order, then delivers the failures.
    void SetQueuedHandler(std::function<void()> handler);
    bool HasQueued() const;
    void RunQueued();
    // Runs the reports of the failed jobs that finished so far, on the calling thread.
    void DeliverFailures();

    // Time the callers of Flush and FlushFile spent waiting for the writer, in total.
    std::chrono::nanoseconds WaitedTime() const;

    // Test seam: the writer starts no further job until the next Flush or FlushFile (or the
    // switch to Inline), so a test sees what is queued and what a flush point writes.
    void HoldForTests();

private:
    struct Job {
        std::vector<std::string> paths;
        std::function<void()> work;
        FailureReport onFailure;
        bool Writes(const std::string& path) const;
    };
    struct Failure {
        FailureReport report;
        std::string message;
    };

    void Queue(Job job);
    // The message of the job's failure, or empty when it succeeded.
    static std::string Attempt(const Job& job);
    void WriterLoop();
    // Carries out the queued jobs on the calling thread when no writer thread does.
    void RunWaiting();
    template <class Done> void WaitUntil(Done done);
    void StopWriter();

    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable settled_;
    std::deque<Job> jobs_;
    std::vector<std::string> running_; // paths of the job the writer carries out now
    bool busy_ = false;                // the writer has taken a job and not yet finished it
    bool stopping_ = false;
    bool held_ = false;
    Mode mode_ = Mode::Inline;
    std::vector<Failure> failures_;
    std::function<void()> onQueued_;
    std::chrono::nanoseconds waited_{0};
    std::thread writer_;
};
