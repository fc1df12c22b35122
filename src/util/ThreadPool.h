#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tevak2 {

// A fixed set of worker threads running jobs from one shared queue. Jobs run
// outside the lock, so jobs of one pool run concurrently and synchronise
// their own data. Destruction drops the jobs still queued and waits for the
// running ones.
class ThreadPool {
public:
    using Job = std::function<void()>;

    // n > 0: min(n, 6) workers; n = 0: sized from the hardware thread count.
    explicit ThreadPool(unsigned n);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void enqueue(Job job);
    void enqueueFront(Job job);
    size_t queued() const;
    unsigned workerCount() const { return static_cast<unsigned>(workers_.size()); }

    // The sizing rule; hardwareThreads 0 means unknown.
    static unsigned workersFor(unsigned n, unsigned hardwareThreads);

private:
    void workerLoop();

    std::vector<std::thread> workers_;  // fixed after construction
    std::deque<Job> jobs_;              // guarded by mutex
    mutable std::mutex mutex_;          // the pool's only lock; never held while a job runs
    std::condition_variable wake_;      // idle workers wait here
    bool stopping_ = false;             // guarded by mutex; set once by the destructor
};

} // namespace tevak2
