#include "world/structures/LandmarkQueries.h"

#include "util/Log.h"
#include "util/ThreadPool.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tevak2 {

namespace {

using LandmarkQueries::Answer;
using LandmarkQueries::ChunkAnswer;
using LandmarkQueries::ChunkArgs;
using LandmarkQueries::ChunkQuery;
using LandmarkQueries::Query;

// Either form of query; the other pointer is null.
struct Call {
    Query point = nullptr;
    ChunkQuery chunk = nullptr;
    uintptr_t id() const
    {
        return point != nullptr ? reinterpret_cast<uintptr_t>(point) : reinterpret_cast<uintptr_t>(chunk);
    }
};

struct Key {
    uint64_t world;
    uintptr_t query;
    ChunkArgs args; // a point query's column in the first two
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const
    {
        uint64_t h = k.world ^ k.query;
        for (const int32_t a : k.args)
            h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(a);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// What either form answered.
struct Result {
    Answer point;
    ChunkAnswer chunk;
};

// One world and query: how many of its calls are queued or running.
struct Slot {
    uint64_t world = 0;
    uintptr_t query = 0;
    int pending = 0;
};

struct Job {
    const WorldGen* gen;
    uint64_t world;
    Call call;
    ChunkArgs args;
};

Result run(const WorldGen& gen, const Call& call, const ChunkArgs& args)
{
    Result r;
    if (call.point != nullptr)
        r.point.found = call.point(gen, args[0], args[1], r.point.at);
    else
        r.chunk.pass = call.chunk(gen, args, r.chunk.values);
    return r;
}

constexpr size_t kAnswerLimit = 8192;
constexpr size_t kSlotLimit = 64;
// Enough for a search that looks ahead a step's worth of columns.
constexpr int kPendingPerSlot = 32;

class Cache {
public:
    std::optional<Result> ask(const WorldGen& gen, const Call& call, const ChunkArgs& args)
    {
        const Key key{gen.memoWorld(), call.id(), args};
        std::unique_lock lock(mutex_);
        Slot& slot = slotOf(key.world, key.query);
        if (auto it = answers_.find(key); it != answers_.end())
            return it->second;
        if (pending_.count(key) == 0 && slot.pending < kPendingPerSlot &&
            !start(slot, key, {&gen, key.world, call, args})) {
            // No worker could be started: the caller's thread answers, as before.
            lock.unlock();
            return run(gen, call, args);
        }
        return std::nullopt;
    }

    void forget(const WorldGen& gen)
    {
        std::unique_lock lock(mutex_);
        for (auto it = queue_.begin(); it != queue_.end();) {
            if (it->gen != &gen) {
                ++it;
                continue;
            }
            --slotOf(it->world, it->call.id()).pending;
            pending_.erase({it->world, it->call.id(), it->args});
            it = queue_.erase(it);
        }
        changed_.wait(lock, [&] { return running_ != &gen; });
    }

    bool idle()
    {
        std::lock_guard lock(mutex_);
        return queue_.empty() && running_ == nullptr;
    }

    void forgetAll()
    {
        std::unique_lock lock(mutex_);
        // The pool's tasks for the dropped jobs find the queue empty and return.
        queue_.clear();
        changed_.wait(lock, [&] { return running_ == nullptr; });
        answers_.clear();
        pending_.clear();
        slots_.clear();
    }

private:
    Slot& slotOf(uint64_t world, uintptr_t query)
    {
        for (Slot& s : slots_)
            if (s.world == world && s.query == query)
                return s;
        if (slots_.size() >= kSlotLimit) {
            // Only idle slots go: a busy one is still awaited by its jobs.
            const auto idleSlot =
                std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.pending == 0; });
            if (idleSlot != slots_.end())
                slots_.erase(idleSlot);
        }
        Slot& s = slots_.emplace_back();
        s.world = world;
        s.query = query;
        return s;
    }

    // False when there is no worker to run it.
    bool start(Slot& slot, const Key& key, const Job& job)
    {
        if (!pool_) {
            if (noPool_)
                return false;
            try {
                pool_ = std::make_unique<ThreadPool>(1);
            } catch (const std::exception& e) {
                logWarn("world: no thread for landmark queries, they run on their caller: %s", e.what());
                noPool_ = true;
                return false;
            }
        }
        queue_.push_back(job);
        pending_.insert(key);
        ++slot.pending;
        pool_->enqueue([this] { runOne(); });
        return true;
    }

    void runOne()
    {
        Job job{};
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty())
                return; // its query was forgotten
            job = queue_.front();
            queue_.pop_front();
            running_ = job.gen;
        }
        Result answer;
        bool ok = true;
        try {
            answer = run(*job.gen, job.call, job.args);
        } catch (const std::exception& e) {
            logWarn("world: a landmark query failed: %s", e.what());
            ok = false;
        } catch (...) {
            logWarn("world: a landmark query failed");
            ok = false;
        }
        // The story-valley switch moves the ground: an answer of a world whose
        // switch turned meanwhile is not kept.
        ok = ok && job.gen->memoWorld() == job.world;
        {
            std::lock_guard lock(mutex_);
            running_ = nullptr;
            const Key key{job.world, job.call.id(), job.args};
            Slot& slot = slotOf(job.world, key.query);
            --slot.pending;
            pending_.erase(key);
            if (ok) {
                if (answers_.size() >= kAnswerLimit)
                    answers_.clear();
                answers_[key] = std::move(answer);
            }
        }
        changed_.notify_all();
    }

    // Guards everything below; taken by the asking threads and by the worker
    // between its jobs, never while a query runs.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<Key, Result, KeyHash> answers_;
    std::unordered_set<Key, KeyHash> pending_; // queued or running
    std::vector<Slot> slots_;
    std::deque<Job> queue_;
    const WorldGen* running_ = nullptr;
    std::unique_ptr<ThreadPool> pool_;
    bool noPool_ = false;
};

// Never destroyed: generators with static lifetime call forget() at exit.
Cache& cache()
{
    static Cache* c = new Cache;
    return *c;
}

} // namespace

std::optional<Answer> LandmarkQueries::ask(const WorldGen& gen, Query query, int x, int z)
{
    std::optional<Result> r = cache().ask(gen, {query, nullptr}, {x, z, 0, 0, 0});
    if (!r)
        return std::nullopt;
    return r->point;
}

std::optional<ChunkAnswer> LandmarkQueries::ask(const WorldGen& gen, ChunkQuery query, const ChunkArgs& args)
{
    std::optional<Result> r = cache().ask(gen, {nullptr, query}, args);
    if (!r)
        return std::nullopt;
    return std::move(r->chunk);
}

void LandmarkQueries::forget(const WorldGen& gen)
{
    cache().forget(gen);
}

bool LandmarkQueries::idle()
{
    return cache().idle();
}

void LandmarkQueries::forgetAll()
{
    cache().forgetAll();
}

} // namespace tevak2
