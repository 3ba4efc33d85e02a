/*
 * Every change of a file becomes a Job that goes through Queue, which runs it on the spot in
 * Inline mode and otherwise appends it to jobs_. From there either WriterLoop or RunWaiting takes
 * jobs from the front, and both park failures in failures_ until DeliverFailures runs the reports.
 * One mutex guards the shared state, but jobs, handlers and reports run with it released. Two
 * conditions connect the threads: queued_ wakes the writer, settled_ wakes a waiting flush.
 */
#include "platform/io/FileWriteQueue.h"

#include "platform/io/Files.h"

#include <algorithm>
#include <exception>
#include <utility>

FileWriteQueue::~FileWriteQueue() {
    SetMode(Mode::Inline);
    DeliverFailures();
}

FileWriteQueue& FileWriteQueue::Game() {
    // Built on the first call and destroyed at program exit, where the destructor still writes
    // what is queued.
    static FileWriteQueue queue;
    return queue;
}

void FileWriteQueue::SetMode(Mode mode) {
    {
        const std::lock_guard lock(mutex_);
        if (mode_ == mode) {
            return;
        }
        mode_ = mode;
    }
    // The mode has already changed, so a job queued from here on runs at once. The writer empties
    // the queue before it is joined; RunWaiting then finds work only if no writer had been
    // started.
    if (mode == Mode::Inline) {
        StopWriter();
        RunWaiting();
        DeliverFailures();
    }
}

void FileWriteQueue::Replace(std::string path, std::vector<std::uint8_t> bytes, bool sync, FailureReport onFailure) {
    // The path is copied here because the next statement moves it into the job's path list.
    auto work = [path, bytes = std::move(bytes), sync] { Files::WriteAtomically(path, bytes, sync); };
    Queue(Job{{std::move(path)}, std::move(work), std::move(onFailure)});
}

void FileWriteQueue::Remove(std::string path, FailureReport onFailure) {
    auto work = [path] { Files::Remove(path); };
    Queue(Job{{std::move(path)}, std::move(work), std::move(onFailure)});
}

void FileWriteQueue::Run(std::vector<std::string> paths, std::function<void()> work, FailureReport onFailure) {
    Queue(Job{std::move(paths), std::move(work), std::move(onFailure)});
}

bool FileWriteQueue::Job::Writes(const std::string& path) const {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

void FileWriteQueue::Queue(Job job) {
    {
        std::unique_lock lock(mutex_);
        if (mode_ != Mode::Inline) {
            // A queued older job whose files this one writes anew would only be overwritten: it goes.
            std::erase_if(jobs_, [&job](const Job& queued) {
                // Only a job whose paths are all covered goes: a queued {a} is dropped by a new
                // {a, b}, but a queued {a, b} survives a new {a}, since b would be lost. A dropped
                // job's failure report never runs.
                return std::all_of(queued.paths.begin(), queued.paths.end(),
                                   [&job](const std::string& path) { return job.Writes(path); });
            });
            jobs_.push_back(std::move(job));
            if (mode_ == Mode::Deferred) {
                // Copied under the lock and called after unlocking, so the handler may call back
                // into the queue; the mutex is not recursive.
                const std::function<void()> onQueued = onQueued_;
                lock.unlock();
                if (onQueued) {
                    onQueued();
                }
                return;
            }
            // The thread starts with the first background job. StopWriter leaves stopping_ set, so
            // it must be cleared before a new writer looks at it.
            if (!writer_.joinable()) {
                stopping_ = false;
                writer_ = std::thread([this] { WriterLoop(); });
            }
            lock.unlock();
            queued_.notify_one();
            return;
        }
    }
    if (std::string message = Attempt(job); !message.empty() && job.onFailure) {
        job.onFailure(message);
    }
}

std::string FileWriteQueue::Attempt(const Job& job) {
    try {
        job.work();
        return {};
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

void FileWriteQueue::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Stopping overrides a hold and does not end the loop by itself: the writer goes on taking
        // jobs until none is left.
        queued_.wait(lock, [this] { return stopping_ || (!held_ && !jobs_.empty()); });
        if (jobs_.empty()) {
            return; // stopping, and nothing is left to write
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the removal from jobs_; otherwise a flush could see an empty
        // queue and an idle writer while this job is still unwritten.
        running_ = job.paths;
        busy_ = true;
        lock.unlock();
        std::string message = Attempt(job);
        lock.lock();
        // Stored before busy_ is cleared, so the flush that waited for this job also delivers its
        // failure.
        if (!message.empty() && job.onFailure) {
            failures_.push_back(Failure{std::move(job.onFailure), std::move(message)});
        }
        busy_ = false;
        running_.clear();
        settled_.notify_all();
    }
}

void FileWriteQueue::SetQueuedHandler(std::function<void()> handler) {
    const std::lock_guard lock(mutex_);
    onQueued_ = std::move(handler);
}

bool FileWriteQueue::HasQueued() const {
    const std::lock_guard lock(mutex_);
    return mode_ == Mode::Deferred && !jobs_.empty();
}

void FileWriteQueue::RunQueued() {
    RunWaiting();
    DeliverFailures();
}

void FileWriteQueue::RunWaiting() {
    std::unique_lock lock(mutex_);
    // Running jobs here as well could overtake the one the writer has in hand and break the queue
    // order.
    if (writer_.joinable()) {
        return; // the writer carries them out
    }
    while (!jobs_.empty()) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        std::string message = Attempt(job);
        lock.lock();
        if (!message.empty() && job.onFailure) {
            failures_.push_back(Failure{std::move(job.onFailure), std::move(message)});
        }
    }
}

template <class Done> void FileWriteQueue::WaitUntil(Done done) {
    RunWaiting(); // without a writer, waiting for the jobs is running them
    {
        std::unique_lock lock(mutex_);
        // The condition is evaluated with the mutex held. Time is counted only when the caller
        // really has to wait for the writer, not for jobs RunWaiting ran above.
        if (!done()) {
            const auto start = std::chrono::steady_clock::now();
            held_ = false;
            queued_.notify_one();
            settled_.wait(lock, done);
            waited_ += std::chrono::steady_clock::now() - start;
        }
    }
    DeliverFailures();
}

void FileWriteQueue::Flush() {
    WaitUntil([this] { return jobs_.empty() && !busy_; });
}

void FileWriteQueue::FlushFile(const std::string& path) {
    WaitUntil([this, &path] {
        const auto writes = [&path](const std::vector<std::string>& paths) {
            return std::find(paths.begin(), paths.end(), path) != paths.end();
        };
        // The running job is checked too, because it has already left jobs_.
        return !(busy_ && writes(running_)) &&
               std::none_of(jobs_.begin(), jobs_.end(), [&path](const Job& job) { return job.Writes(path); });
    });
}

void FileWriteQueue::DeliverFailures() {
    std::vector<Failure> failures;
    {
        const std::lock_guard lock(mutex_);
        // Taking the whole list first lets a report queue new work without a deadlock, and
        // delivers each failure once.
        failures.swap(failures_);
    }
    for (Failure& failure : failures) {
        try {
            failure.report(failure.message);
        } catch (...) {
            // A report is a log line; one that fails has nowhere left to go.
        }
    }
}

void FileWriteQueue::HoldForTests() {
    const std::lock_guard lock(mutex_);
    held_ = true;
}

std::chrono::nanoseconds FileWriteQueue::WaitedTime() const {
    const std::lock_guard lock(mutex_);
    return waited_;
}

void FileWriteQueue::StopWriter() {
    std::thread writer;
    {
        const std::lock_guard lock(mutex_);
        // Moving the thread out makes writer_ non-joinable, which lets Queue start another later.
        // The join happens without the mutex, as the writer needs it to finish.
        writer = std::move(writer_);
        stopping_ = true;
        held_ = false;
    }
    queued_.notify_one();
    if (writer.joinable()) {
        writer.join(); // the writer leaves once the queue is empty
    }
}
