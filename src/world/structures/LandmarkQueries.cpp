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
        std::unique_lock lock(m_mutex);
        Slot& slot = slotOf(key.world, key.query);
        if (auto it = m_answers.find(key); it != m_answers.end())
            return it->second;
        if (m_pending.count(key) == 0 && slot.pending < kPendingPerSlot &&
            !start(slot, key, {&gen, key.world, call, args})) {
            // No worker could be started: the caller's thread answers, as before.
            lock.unlock();
            return run(gen, call, args);
        }
        return std::nullopt;
    }

    void forget(const WorldGen& gen)
    {
        std::unique_lock lock(m_mutex);
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            if (it->gen != &gen) {
                ++it;
                continue;
            }
            --slotOf(it->world, it->call.id()).pending;
            m_pending.erase({it->world, it->call.id(), it->args});
            it = m_queue.erase(it);
        }
        m_changed.wait(lock, [&] { return m_running != &gen; });
    }

    bool idle()
    {
        std::lock_guard lock(m_mutex);
        return m_queue.empty() && m_running == nullptr;
    }

    void forgetAll()
    {
        std::unique_lock lock(m_mutex);
        // The pool's tasks for the dropped jobs find the queue empty and return.
        m_queue.clear();
        m_changed.wait(lock, [&] { return m_running == nullptr; });
        m_answers.clear();
        m_pending.clear();
        m_slots.clear();
    }

private:
    Slot& slotOf(uint64_t world, uintptr_t query)
    {
        for (Slot& s : m_slots)
            if (s.world == world && s.query == query)
                return s;
        if (m_slots.size() >= kSlotLimit) {
            // Only idle slots go: a busy one is still awaited by its jobs.
            const auto idleSlot =
                std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.pending == 0; });
            if (idleSlot != m_slots.end())
                m_slots.erase(idleSlot);
        }
        Slot& s = m_slots.emplace_back();
        s.world = world;
        s.query = query;
        return s;
    }

    // False when there is no worker to run it.
    bool start(Slot& slot, const Key& key, const Job& job)
    {
        if (!m_pool) {
            if (m_noPool)
                return false;
            try {
                m_pool = std::make_unique<ThreadPool>(1);
            } catch (const std::exception& e) {
                logWarn("world: no thread for landmark queries, they run on their caller: %s", e.what());
                m_noPool = true;
                return false;
            }
        }
        m_queue.push_back(job);
        m_pending.insert(key);
        ++slot.pending;
        m_pool->enqueue([this] { runOne(); });
        return true;
    }

    void runOne()
    {
        Job job{};
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.empty())
                return; // its query was forgotten
            job = m_queue.front();
            m_queue.pop_front();
            m_running = job.gen;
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
            std::lock_guard lock(m_mutex);
            m_running = nullptr;
            const Key key{job.world, job.call.id(), job.args};
            Slot& slot = slotOf(job.world, key.query);
            --slot.pending;
            m_pending.erase(key);
            if (ok) {
                if (m_answers.size() >= kAnswerLimit)
                    m_answers.clear();
                m_answers[key] = std::move(answer);
            }
        }
        m_changed.notify_all();
    }

    // Guards everything below; taken by the asking threads and by the worker
    // between its jobs, never while a query runs.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unordered_map<Key, Result, KeyHash> m_answers;
    std::unordered_set<Key, KeyHash> m_pending; // queued or running
    std::vector<Slot> m_slots;
    std::deque<Job> m_queue;
    const WorldGen* m_running = nullptr;
    std::unique_ptr<ThreadPool> m_pool;
    bool m_noPool = false;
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
