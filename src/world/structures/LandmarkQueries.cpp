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
using LandmarkQueries::Query;

struct Key {
    uint64_t world;
    Query query;
    int32_t x;
    int32_t z;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const
    {
        uint64_t h = k.world ^ reinterpret_cast<uintptr_t>(k.query);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.x);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.z);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// One world and query: how many of its calls are queued or running.
struct Slot {
    uint64_t world = 0;
    Query query = nullptr;
    int pending = 0;
};

struct Job {
    const WorldGen* gen;
    uint64_t world;
    Query query;
    int32_t x;
    int32_t z;
};

constexpr size_t kAnswerLimit = 8192;
constexpr size_t kSlotLimit = 64;
// Enough for a search that looks ahead a step's worth of columns.
constexpr int kPendingPerSlot = 32;

class Cache {
public:
    std::optional<Answer> ask(const WorldGen& gen, Query query, int x, int z)
    {
        const Key key{gen.memoWorld(), query, x, z};
        std::unique_lock lock(m_mutex);
        Slot& slot = slotOf(key.world, query);
        if (auto it = m_answers.find(key); it != m_answers.end())
            return it->second;
        if (m_pending.count(key) == 0 && slot.pending < kPendingPerSlot &&
            !start(slot, key, {&gen, key.world, query, x, z})) {
            // No worker could be started: the caller's thread answers, as before.
            lock.unlock();
            Answer direct;
            direct.found = query(gen, x, z, direct.at);
            return direct;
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
            --slotOf(it->world, it->query).pending;
            m_pending.erase({it->world, it->query, it->x, it->z});
            it = m_queue.erase(it);
        }
        m_changed.wait(lock, [&] { return m_running != &gen; });
    }

    bool idle()
    {
        std::lock_guard lock(m_mutex);
        return m_queue.empty() && m_running == nullptr;
    }

private:
    Slot& slotOf(uint64_t world, Query query)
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
        Answer answer;
        bool ok = true;
        try {
            answer.found = job.query(*job.gen, job.x, job.z, answer.at);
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
            Slot& slot = slotOf(job.world, job.query);
            --slot.pending;
            const Key key{job.world, job.query, job.x, job.z};
            m_pending.erase(key);
            if (ok) {
                if (m_answers.size() >= kAnswerLimit)
                    m_answers.clear();
                m_answers[key] = answer;
            }
        }
        m_changed.notify_all();
    }

    // Guards everything below; taken by the asking threads and by the worker
    // between its jobs, never while a query runs.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unordered_map<Key, Answer, KeyHash> m_answers;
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
    return cache().ask(gen, query, x, z);
}

void LandmarkQueries::forget(const WorldGen& gen)
{
    cache().forget(gen);
}

bool LandmarkQueries::idle()
{
    return cache().idle();
}

} // namespace tevak2
