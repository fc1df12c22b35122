#pragma once

// The pollution ledger of one dimension, chunk to points. A plain ledger until
// machines and automation land: the save and load steps fill and walk it.

#include "world/ChunkPos.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace tevak2 {

class JadePollution {
public:
    void forEach(const std::function<void(const ChunkPos& chunk, int32_t points)>& fn) const
    {
        for (const auto& [chunk, points] : m_points)
            fn(chunk, points);
    }
    // Points of 0 or less remove the chunk.
    void setPoints(const ChunkPos& chunk, int32_t points)
    {
        if (points <= 0)
            m_points.erase(chunk);
        else
            m_points[chunk] = points;
    }
    int32_t points(const ChunkPos& chunk) const
    {
        auto it = m_points.find(chunk);
        return it == m_points.end() ? 0 : it->second;
    }
    void clear() { m_points.clear(); }
    // One machine tick's pollution over the loaded and the active chunks; the
    // chunks whose points changed. Nothing changes until machines land.
    std::vector<ChunkPos> sampleMachineTick(const std::vector<ChunkPos>& loaded, const std::vector<ChunkPos>& active);

private:
    std::unordered_map<ChunkPos, int32_t, ChunkPosHash> m_points;
};

} // namespace tevak2
