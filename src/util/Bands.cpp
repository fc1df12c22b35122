#include "util/Bands.h"

#include "util/Log.h"
#include "util/ThreadPool.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include <pthread.h>

namespace tevak2 {

namespace {

// A child forked from this process holds copies of the helpers' records but
// none of their threads: queued bands would never run and the pool's exit
// would wait for threads that are not there. The child runs every band itself.
std::atomic<bool> helpersForked{false};
std::unique_ptr<ThreadPool>* helperSlot = nullptr; // set once with the pool

void forgetHelpersInChild()
{
    helpersForked.store(true);
    if (helperSlot != nullptr)
        (void)helperSlot->release();
}

// One set for the process; null when no thread could be started, or in a
// forked child, and the callers then run every band themselves.
ThreadPool* bandHelpers()
{
    if (helpersForked.load())
        return nullptr;
    static std::unique_ptr<ThreadPool> pool = []() -> std::unique_ptr<ThreadPool> {
        try {
            return std::make_unique<ThreadPool>(0);
        } catch (...) {
            logWarn("threads: no helper threads; work in bands runs on its caller");
            return nullptr;
        }
    }();
    static const bool watched = [] {
        helperSlot = &pool;
        return ::pthread_atfork(nullptr, nullptr, forgetHelpersInChild) == 0;
    }();
    (void)watched;
    return pool.get();
}

struct BandRun {
    std::atomic<int> next{0};
    std::mutex m;
    std::condition_variable done;
    int finished = 0;         // guarded by m
    std::exception_ptr error; // guarded by m
};

} // namespace

void forEachBand(int count, const std::function<void(int)>& band)
{
    if (count <= 0)
        return;
    ThreadPool* helpers = count > 1 ? bandHelpers() : nullptr;
    auto run = std::make_shared<BandRun>();
    // A helper that starts after the last band has run takes none and never
    // touches `band`, which by then may be gone.
    auto take = [run, count, &band] {
        for (int i = run->next.fetch_add(1); i < count; i = run->next.fetch_add(1)) {
            std::exception_ptr error;
            try {
                band(i);
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(run->m);
            if (error && !run->error)
                run->error = error;
            if (++run->finished == count)
                run->done.notify_all();
        }
    };
    const unsigned helperCount = helpers ? helpers->workerCount() : 0;
    for (unsigned h = 0; h < helperCount && static_cast<int>(h) + 1 < count; ++h)
        helpers->enqueueFront(take);
    take();
    std::unique_lock<std::mutex> lock(run->m);
    run->done.wait(lock, [&] { return run->finished == count; });
    if (run->error)
        std::rethrow_exception(run->error);
}

} // namespace tevak2
