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
    if (hardwareThreads <= 3)
        return 2;
    if (hardwareThreads <= 7)
        return hardwareThreads - 2;
    return 6;
}

ThreadPool::ThreadPool(unsigned n)
{
    unsigned count = workersFor(n, std::thread::hardware_concurrency());
    m_workers.reserve(count);
    try {
        for (unsigned i = 0; i < count; ++i)
            m_workers.emplace_back([this] { workerLoop(); });
    } catch (...) {
        // Threads already started must be joined before the error leaves,
        // or their destructors would end the program.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_workers)
            t.join();
        throw;
    }
}

ThreadPool::~ThreadPool()
{
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        dropped.swap(m_jobs);
    }
    // Destroyed outside the lock: a job's captured state may itself touch the pool.
    dropped.clear();
    m_wake.notify_all();
    for (std::thread& t : m_workers)
        t.join();
}

void ThreadPool::enqueue(Job job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void ThreadPool::enqueueFront(Job job)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_front(std::move(job));
    }
    m_wake.notify_one();
}

size_t ThreadPool::queued() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs.size();
}

void ThreadPool::workerLoop()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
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
