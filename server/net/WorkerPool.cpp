/*
 * Runs posted jobs on a fixed set of threads that share one queue, a mutex and a condition
 * variable. Each thread keeps a Store of its own and opens it when it takes its first job. Stop
 * raises a flag, and the threads leave only once the queue is empty.
 */
#include "net/WorkerPool.h"

#include <iostream>

// Threads start inside the constructor, so threads_ must stay the last member: the queue, mutex
// and flag they use are initialized before it.
WorkerPool::WorkerPool(std::size_t threads, StoreFactory factory) : factory_(std::move(factory)) {
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { Run(); });
    }
}

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::Post(Job job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
}

std::size_t WorkerPool::Queued() const {
    const std::lock_guard lock(mutex_);
    return jobs_.size();
}

void WorkerPool::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    // Joining and then clearing makes a second call harmless, as when the destructor follows an
    // explicit Stop.
    for (std::thread& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    threads_.clear();
}

void WorkerPool::Run() {
    std::unique_ptr<Store> store;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Being awake with an empty queue means stopping_ is set. Testing the queue and not
            // the flag is what drains the remaining jobs first.
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // After a failed open the store stays null, the job still runs with nullptr, and the next
        // job tries again. The factory is called outside the lock, possibly by several threads at
        // once.
        if (!store) {
            try {
                store = factory_();
            } catch (const std::exception& e) {
                std::cerr << "zoodrop-server: cannot open the database: " << e.what() << '\n';
            }
        }
        job(store.get());
    }
}
