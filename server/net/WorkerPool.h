#pragma once
// The threads that run the service's handlers, each with its own database connection (a Store
// opened when the thread starts), so that a slow statement never holds up the network threads.
// Jobs wait in one queue; Stop() lets the queued ones finish.

#include "store/Store.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    using StoreFactory = std::function<std::unique_ptr<Store>()>;
    using Job = std::function<void(Store*)>; // null Store: this worker has no connection

    WorkerPool(std::size_t threads, StoreFactory factory);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Post(Job job);
    void Stop();
    std::size_t Queued() const;

private:
    void Run();

    StoreFactory factory_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
