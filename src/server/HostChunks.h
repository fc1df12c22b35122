#pragma once

// The host's answers to guests' chunk requests: the stored bytes of a chunk, or
// word that the chunk is untouched and the guest may generate it from the seed.
// Main thread only.

#include "world/ChunkPos.h"
#include "world/DimId.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tevak2 {

class Dimension;

// What one host step learned about chunks, shared by every request of the step.
struct ChunkServeCache {
    std::map<const Dimension*, std::unordered_map<ChunkPos, std::vector<uint8_t>>> bytes;
    std::map<const Dimension*, std::unordered_set<ChunkPos>> pristine;
    void clear()
    {
        bytes.clear();
        pristine.clear();
    }
};

enum class ChunkReply : uint8_t {
    None,     // not ready: the guest asks again later
    Pristine, // untouched since generation
    Bytes,
};

// One chunk of a dimension for a guest; bytes is set for a Bytes reply (it
// points into the cache). Dungeon runs and pockets are never answered as
// pristine: their terrain is not the seed's.
ChunkReply serveChunk(Dimension& d, DimId dim, ChunkPos pos, ChunkServeCache& cache,
                      const std::vector<uint8_t>** bytes);

} // namespace tevak2
