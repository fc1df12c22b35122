/*
 * Exercises the pool with real threads: its size, what a throwing job does, queue order, the
 * waiting count, shutdown and concurrent producers. A test brings the workers to a known point by
 * having jobs raise flags or counters, which waitFor polls, or block on a Gate until the test
 * opens it. Whatever the jobs capture by reference is declared before the pool, so the pool is
 * destroyed first.
 */
#include "util/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace tevak2;
using namespace std::chrono_literals;

namespace {

// A one-shot gate a job can block on until the test opens it.
class Gate {
public:
    // The flag changes under the mutex so that a waiter cannot test it, miss the notification and
    // then sleep for good.
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(m);
            isOpen = true;
        }
        cv.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(m);
        // The predicate covers a gate opened before the wait began as well as spurious wakeups.
        cv.wait(lock, [this] { return isOpen; });
    }

private:
    std::mutex m;
    std::condition_variable cv;
    bool isOpen = false;
};

// Polls on the calling thread and gives up after ten seconds, so a lost job shows as a failed
// assertion instead of an endless loop.
template <typename Pred>
bool waitFor(Pred pred)
{
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

} // namespace

TEST(ThreadPool, SizingRule)
{
    struct Row {
        unsigned n, hardware, workers;
    };
    // A nonzero n ignores the hardware and is capped at 6. Zero means hardware minus 2, held
    // between 2 and 6: 7 gives 5, while 3 gives 2 and 64 gives 6.
    const Row rows[] = {
        {1, 8, 1}, {6, 2, 6}, {10, 8, 6}, {10, 1, 6},
        {0, 0, 2}, {0, 2, 2}, {0, 3, 2}, {0, 4, 2}, {0, 6, 4}, {0, 7, 5}, {0, 8, 6}, {0, 64, 6},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ThreadPool::workersFor(r.n, r.hardware), r.workers) << "n " << r.n << ", hardware " << r.hardware;

    EXPECT_EQ(ThreadPool(1).workerCount(), 1u);
    EXPECT_EQ(ThreadPool(10).workerCount(), 6u);
    EXPECT_EQ(ThreadPool(0).workerCount(), ThreadPool::workersFor(0, std::thread::hardware_concurrency()));
}

TEST(ThreadPool, ThrowingJobIsLoggedAndTheNextJobRuns)
{
    std::atomic<int> after{0};
    testing::internal::CaptureStderr();
    {
        ThreadPool pool(1);
        pool.enqueue([] { throw std::runtime_error("boom"); });
        // An int carries no message, so its log line ends right after "threw"; the newline in the
        // search below keeps the "boom" line from matching.
        pool.enqueue([] { throw 7; });
        pool.enqueue([&] { ++after; });
        ASSERT_TRUE(waitFor([&] { return after.load() == 1; }));
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[error] worker: job threw: boom\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[error] worker: job threw\n"), std::string::npos) << err;
}

TEST(ThreadPool, FrontJobOvertakesQueuedJobs)
{
    Gate gate;
    std::atomic<bool> blocking{false};
    std::mutex orderMutex;
    std::vector<char> order;
    auto record = [&](char c) {
        // The character is captured by value because the parameter is gone once record returns.
        return [&, c] {
            std::lock_guard<std::mutex> lock(orderMutex);
            order.push_back(c);
        };
    };
    {
        ThreadPool pool(1);
        pool.enqueue([&] { blocking = true; gate.wait(); });
        // The blocker must have left the queue first, or the jobs pushed to the front would run
        // before it.
        ASSERT_TRUE(waitFor([&] { return blocking.load(); }));
        pool.enqueue(record('a'));
        pool.enqueue(record('b'));
        pool.enqueueFront(record('c'));
        // Pushed to the front after c, so it runs before c; a and b keep their order behind both.
        pool.enqueueFront(record('d'));
        gate.open();
        ASSERT_TRUE(waitFor([&] { return pool.queued() == 0; }));
        // An empty queue only means the last job was taken, so its push_back needs a wait of its
        // own.
        ASSERT_TRUE(waitFor([&] {
            std::lock_guard<std::mutex> lock(orderMutex);
            return order.size() == 4;
        }));
    }
    EXPECT_EQ(order, (std::vector<char>{'d', 'c', 'a', 'b'}));
}

TEST(ThreadPool, QueuedCountsWaitingJobsOnly)
{
    Gate first, second;
    std::atomic<int> started{0};
    ThreadPool pool(1);
    pool.enqueue([&] { ++started; first.wait(); });
    ASSERT_TRUE(waitFor([&] { return started.load() == 1; }));
    EXPECT_EQ(pool.queued(), 0u);  // taken, still running

    pool.enqueue([&] { ++started; second.wait(); });
    pool.enqueue([] {});
    EXPECT_EQ(pool.queued(), 2u);

    first.open();
    ASSERT_TRUE(waitFor([&] { return started.load() == 2; }));
    EXPECT_EQ(pool.queued(), 1u);  // drops when the job is taken, not when it ends
    second.open();
}

TEST(ThreadPool, DestructionDropsQueuedJobsAndWaitsForRunningOnes)
{
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    auto owner = std::make_shared<int>(0);  // every queued job holds a copy
    unsigned workers = 0;
    {
        ThreadPool pool(2);
        workers = pool.workerCount();
        for (int i = 0; i < 100; ++i) {
            pool.enqueue([&, owner] {
                ++started;
                // Long enough for the scope to close while the first two jobs still run and the
                // other 98 wait.
                std::this_thread::sleep_for(300ms);
                ++finished;
            });
        }
        ASSERT_TRUE(waitFor([&] { return started.load() == 2; }));
    }
    // The running jobs ended before the destructor returned; the others never ran and were released.
    EXPECT_EQ(finished.load(), static_cast<int>(workers));
    EXPECT_EQ(started.load(), static_cast<int>(workers));
    EXPECT_EQ(owner.use_count(), 1);
}

TEST(ThreadPool, JobsFromManyThreadsEachRunOnce)
{
    std::atomic<int> runs{0};
    {
        ThreadPool pool(4);
        std::vector<std::thread> producers;
        for (int t = 0; t < 4; ++t) {
            producers.emplace_back([&, t] {
                for (int i = 0; i < 500; ++i) {
                    if ((i + t) % 3 == 0)
                        pool.enqueueFront([&] { ++runs; });
                    else
                        pool.enqueue([&] { ++runs; });
                }
            });
        }
        for (std::thread& p : producers)
            p.join();
        // Leaving the scope would drop jobs still queued, so all 4 * 500 must have run by here.
        ASSERT_TRUE(waitFor([&] { return runs.load() == 2000; }));
    }
    // Read again with the pool gone, to catch a job that ran a second time after the count reached
    // 2000.
    EXPECT_EQ(runs.load(), 2000);
}
