/*
 * Keeps a pollution level per chunk in raw units, 20 to a point, and hands out whole points.
 * Machine ticks are first gathered in second_ and folded into raw_ on every twentieth sample,
 * together with a fixed recovery. Levels that reach zero are erased, so a missing chunk means no
 * pollution.
 */
#include "world/machines/JadePollution.h"

#include <algorithm>

namespace tevak2 {

namespace {

constexpr int32_t kRawPerPoint = 20;
constexpr int32_t kMaxRaw = JadePollution::kMaxPoints * kRawPerPoint;
constexpr int32_t kRawPerMachineTick = 4;
constexpr int32_t kRecoveryPerSecond = 80;
constexpr int kSamplesPerFold = 20;

} // namespace

void JadePollution::forEach(const std::function<void(const ChunkPos& chunk, int32_t points)>& fn) const
{
    for (const auto& [chunk, raw] : raw_)
        if (raw > 0)
            fn(chunk, raw / kRawPerPoint);
}

void JadePollution::setPoints(const ChunkPos& chunk, int32_t points)
{
    if (points <= 0)
        raw_.erase(chunk);
    else
        raw_[chunk] = std::min(points, kMaxPoints) * kRawPerPoint;
}

int32_t JadePollution::points(const ChunkPos& chunk) const
{
    auto it = raw_.find(chunk);
    return it == raw_.end() ? 0 : it->second / kRawPerPoint;
}

int JadePollution::phase(const ChunkPos& chunk) const
{
    auto it = raw_.find(chunk);
    const int32_t raw = it == raw_.end() ? 0 : it->second;
    // The limits are raw: 40020 is 2001 points and 20020 is 1001, so exactly 1000 points is still
    // phase 1.
    if (raw >= 40020)
        return 3;
    return raw >= 20020 ? 2 : 1;
}

void JadePollution::clear()
{
    raw_.clear();
    second_.clear();
    samples_ = 0;
}

std::vector<JadePollution::Heartbeat> JadePollution::sampleMachineTick(const std::vector<ChunkPos>& polluting,
                                                                       const std::vector<ChunkPos>& cleaning)
{
    std::unordered_map<ChunkPos, int32_t, ChunkPosHash> machines;
    // A chunk listed several times counts once per entry in added, but only once per sample in
    // activeTicks.
    for (const ChunkPos& c : polluting)
        ++machines[c];
    for (const auto& [chunk, n] : machines) {
        Second& s = second_[chunk];
        s.added += int64_t{kRawPerMachineTick} * n;
        s.activeTicks += 1;
    }
    for (const ChunkPos& c : cleaning)
        second_[c].cleaned += 1;

    std::vector<Heartbeat> out;
    if (++samples_ < kSamplesPerFold)
        return out;
    samples_ = 0;
    std::unordered_map<ChunkPos, Second, ChunkPosHash> touched = std::move(second_);
    second_.clear();
    // Chunks with stored pollution but no activity join in, so that they recover too; gathered
    // values are kept.
    for (const auto& [chunk, raw] : raw_)
        touched.try_emplace(chunk);
    for (const auto& [chunk, s] : touched) {
        auto it = raw_.find(chunk);
        const int64_t raw = it == raw_.end() ? 0 : it->second;
        // One machine running all 20 samples adds 80 + 80 - 80 = 80 raw, or 4 points; two add 160
        // + 80 - 80 = 160, or 8.
        const int64_t next = raw + s.added + int64_t{kRawPerMachineTick} * std::min(s.activeTicks, kSamplesPerFold) -
                             s.cleaned - kRecoveryPerSecond;
        int32_t stored = 0;
        if (next <= 0) {
            if (it != raw_.end())
                raw_.erase(it);
        } else {
            stored = static_cast<int32_t>(std::min<int64_t>(next, kMaxRaw));
            raw_[chunk] = stored;
        }
        // A chunk that has just dropped to zero is still reported, with 0 points.
        out.push_back({chunk, stored / kRawPerPoint});
    }
    return out;
}

} // namespace tevak2
