#pragma once

// The host's answers to guests' chunk requests: the stored bytes of a chunk, or
// word that the chunk is untouched and the guest may generate it from the seed.
// A step's requests are answered nearest first, and the records it must encode
// (loaded chunks, chunks read back from the region files) are made together on
// the worker pool. Main thread, apart from the encoding.

#include "world/ChunkPos.h"
#include "world/DimId.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tevak2 {

class Chunk;
class Dimension;
class RegionManager;

namespace net {
struct InChunkRequest;
}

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

// One record to encode. A loaded chunk is read while the host step waits for
// the batch, so nothing edits it meanwhile; a stored one is read from its region.
struct ChunkEncodeJob {
    std::shared_ptr<const Chunk> live;
    RegionManager* regions = nullptr; // set when live is not
    ChunkPos pos{0, 0};
    // Written by the encoding: the record, whether there was one, and whether
    // making it failed (answered later rather than as untouched terrain).
    bool found = false;
    bool failed = false;
    std::vector<uint8_t> bytes;
};

// The records a step encodes, each once however many guests asked for it.
struct ChunkEncodeBatch {
    std::vector<ChunkEncodeJob> jobs;
    std::map<const Dimension*, std::unordered_map<ChunkPos, size_t>> index;
};

// A reply known at once, or the job whose record decides it.
struct PlannedChunkReply {
    ChunkReply reply = ChunkReply::None;
    std::optional<size_t> job;
};

// Main thread: what the chunk's reply will be. Dungeon runs and pockets are
// never answered as pristine: their terrain is not the seed's.
PlannedChunkReply planChunkReply(Dimension& d, DimId dim, ChunkPos pos, ChunkServeCache& cache,
                                 ChunkEncodeBatch& batch);
// Every job of the batch, spread over the worker pool; returns when all are done.
void encodeChunkRecords(ChunkEncodeBatch& batch);
// Main thread, after the encoding: the final reply; bytes is set for a Bytes
// reply (it points into the cache, which keeps the record for the step).
ChunkReply finishChunkReply(const PlannedChunkReply& plan, Dimension& d, DimId dim, ChunkPos pos,
                            ChunkServeCache& cache, const ChunkEncodeBatch& batch,
                            const std::vector<uint8_t>** bytes);

// One chunk of a dimension for a guest, planned, encoded and finished at once.
ChunkReply serveChunk(Dimension& d, DimId dim, ChunkPos pos, ChunkServeCache& cache,
                      const std::vector<uint8_t>** bytes);

// The order in which a step answers its requests: the nearest ring around the
// asking guest first (the ground under a joining player before the edge of its
// view), guests' rings interleaved, the order of asking kept within a ring.
// where: the chunk a guest stands in; requests of a guest it does not know go last.
std::vector<size_t> nearestRequestsFirst(const std::vector<net::InChunkRequest>& requests,
                                         const std::function<std::optional<ChunkPos>(uint8_t client)>& where);

} // namespace tevak2
