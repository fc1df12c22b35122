/*
 * Runs queued jobs on a fixed number of threads. Callers add a job at either end of the deque and
 * wake one worker, which takes from the front, so a job put there goes ahead of those already
 * waiting. The queue and the stop flag change under one mutex; once the flag is set, new jobs are
 * discarded and the workers leave their loops.
 */
#include "util/ThreadPool.h"

#include "util/Log.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace tevak2 {

unsigned ThreadPool::workersFor(unsigned n, unsigned hardwareThreads)
{
    if (n > 0)
        return std::min(n, 6u);
    // With n = 0, up to 3 hardware threads give 2 workers, 5 give 3, 7 give 5, and 8 or more give
    // 6.
    if (hardwareThreads <= 3)
        return 2;
    if (hardwareThreads <= 7)
        return hardwareThreads - 2;
    return 6;
}

ThreadPool::ThreadPool(unsigned n)
{
    unsigned count = workersFor(n, std::thread::hardware_concurrency());
    workers_.reserve(count);
    try {
        for (unsigned i = 0; i < count; ++i)
            workers_.emplace_back([this] { workerLoop(); });
    } catch (...) {
        // Threads already started must be joined before the error leaves,
        // or their destructors would end the program.
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_)
            t.join();
        throw;
    }
}

ThreadPool::~ThreadPool()
{
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    // Destroyed outside the lock: a job's captured state may itself touch the pool.
    dropped.clear();
    // A worker busy with a job misses this wake-up but finds the flag set when it next reaches the
    // wait.
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

void ThreadPool::enqueue(Job job)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadPool::enqueueFront(Job job)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return;
        jobs_.push_front(std::move(job));
    }
    wake_.notify_one();
}

size_t ThreadPool::queued() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size();
}

void ThreadPool::workerLoop()
{
    for (;;) {
        // Declared outside the lock's scope, so the job and its captures are destroyed with the
        // mutex free.
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tested before the queue is touched, so a stopping worker leaves even if jobs are
            // waiting.
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // An exception leaving a thread's function would end the program, so a failing job is
        // logged and the worker carries on.
        try {
            job();
        } catch (const std::exception& e) {
            logError("worker: job threw: %s", e.what());
        } catch (...) {
            logError("worker: job threw");
        }
    }
}

} // namespace tevak2
