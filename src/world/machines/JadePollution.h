#pragma once

// The pollution ledger of one dimension, chunk to points (0 to 3,000), kept in
// twentieths of a point. Only the Jade dimension's is fed: running oil machines
// pollute their chunk, carbon cells clean it, and a chunk recovers by itself.
// Folded once per 20 machine ticks. Main thread only.

#include "world/ChunkPos.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace tevak2 {

class JadePollution {
public:
    static constexpr int32_t kMaxPoints = 3000;

    struct Heartbeat {
        ChunkPos chunk;
        int32_t points = 0;
    };

    void forEach(const std::function<void(const ChunkPos& chunk, int32_t points)>& fn) const;
    // Points of 0 or less remove the chunk.
    void setPoints(const ChunkPos& chunk, int32_t points);
    int32_t points(const ChunkPos& chunk) const;
    // 1 up to 1,000 points, 2 up to 2,000, 3 above.
    int phase(const ChunkPos& chunk) const;
    size_t activeChunkCount() const { return raw_.size(); }
    void clear();
    // One machine tick's pollution; on every 20th call the ledger is folded and
    // every chunk it touched comes back with its new points.
    std::vector<Heartbeat> sampleMachineTick(const std::vector<ChunkPos>& polluting,
                                             const std::vector<ChunkPos>& cleaning);

private:
    struct Second {
        int64_t added = 0;
        int64_t cleaned = 0;
        int32_t activeTicks = 0;
    };
    std::unordered_map<ChunkPos, int32_t, ChunkPosHash> raw_;
    std::unordered_map<ChunkPos, Second, ChunkPosHash> second_; // never saved
    int samples_ = 0;
};

} // namespace tevak2
