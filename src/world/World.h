#pragma once

#include "block/BlockId.h"
#include "world/ChunkPos.h"

#include <glm/vec3.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tevak2 {

class Chunk;
struct BitVolume;

// The loaded chunks of one dimension and the one door for block reads and edits
// in world coordinates (y 0..255; chunk = (x >> 4, z >> 4), arithmetic shifts).
//
// Lock order: a chunk lock is never requested while the map lock is held (a map
// lookup while holding chunk locks is fine). Edits hold one chunk lock at a time
// and set flags only after releasing it. Single-cell reads and all edits run on
// the main thread; getChunk, getOrCreateChunk, insertGeneratedChunk and
// loadedKeys are safe from any thread.
class World {
public:
    struct BlockChange {
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = 0;
        BlockId id = BlockId::Air;
        uint8_t state = 0;
    };

    struct BlockBatchResult {
        std::vector<BlockChange> changes;  // applied entries, in order
        std::vector<ChunkPos> chunks;      // changed chunks, in the order processed
    };

    // Binds the calling thread's chunk cache to a world for a burst of reads.
    // Only the outermost scope of a thread binds, and only it clears on exit.
    class ReadScope {
    public:
        explicit ReadScope(const World& world);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        bool owns_ = false;
    };

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // True refuses the edit of that cell. Set by the main thread.
    std::function<bool(const glm::ivec3&)> editGuard;

    std::shared_ptr<Chunk> getChunk(ChunkPos pos) const;
    std::shared_ptr<Chunk> getOrCreateChunk(ChunkPos pos);
    void insertChunk(std::shared_ptr<Chunk> chunk);
    enum class GroundInsert { Inserted, Kept, UnderPlaceholder };
    // Keeps a chunk already at least Generated (Kept). In a streamed world a
    // placeholder an edit made ahead of the generator is kept too
    // (UnderPlaceholder): the streaming's main thread, which owns the edits,
    // lays them over the new chunk and puts it in the placeholder's place.
    // Elsewhere the new chunk replaces an absent or Empty one (Inserted).
    GroundInsert insertGeneratedChunk(std::shared_ptr<Chunk> chunk);

    // Set once by the chunk streaming that fills this world, before its first
    // job: its land comes from the generator, so a placeholder an edit makes
    // holds that edit for the land (Chunk::noteWrittenAhead) and is no land
    // itself. A world built by hand has no generator: its placeholders are its land.
    void markStreamed() { streamed_.store(true, std::memory_order_relaxed); }
    bool streamed() const { return streamed_.load(std::memory_order_relaxed); }
    // Whether the column's land is there: loaded, and past a placeholder in a streamed world.
    bool landLoaded(ChunkPos pos) const;
    void removeChunk(ChunkPos pos);
    size_t loadedCount() const;
    std::vector<ChunkPos> loadedKeys() const;
    // The calling thread's cached chunk; valid only inside the current read scope.
    Chunk* cachedChunk(ChunkPos pos) const;
    void forgetCached(ChunkPos pos) const;

    BlockId getBlock(int x, int y, int z) const;
    uint8_t getBlockState(int x, int y, int z) const;
    uint8_t getSky(int x, int y, int z) const;
    uint8_t getBlockLight(int x, int y, int z) const;
    uint8_t getLight(int x, int y, int z) const;
    bool isLiquid(int x, int y, int z) const;
    bool isSolid(int x, int y, int z) const;
    std::shared_ptr<const BitVolume> chiselAt(int x, int y, int z) const;

    void setBlock(int x, int y, int z, BlockId id);
    void setBlockState(int x, int y, int z, uint8_t state);
    void setBlockWithState(int x, int y, int z, BlockId id, uint8_t state);
    // True when a mesh was invalidated; never creates a chunk.
    bool setFluidCell(int x, int y, int z, BlockId id, uint8_t state);
    // The block the cell holds afterwards.
    BlockId setChisel(int x, int y, int z, BitVolume volume, uint8_t state);
    std::shared_ptr<const BitVolume> takeBrokenChisel(int x, int y, int z);
    BlockBatchResult setBlocks(std::span<const BlockChange> changes, bool force);
    // Tool and check writes: no lock, no flags.
    void setSky(int x, int y, int z, uint8_t level);
    void setBlockLight(int x, int y, int z, uint8_t level);

    // Whether an edit of the cell is refused: the edit guard, y outside 0..255,
    // or a block the shard gate protects.
    bool editRefused(int x, int y, int z) const;

    uint64_t meshEpoch() const { return meshEpoch_.load(std::memory_order_acquire); }

    void queueRelight(ChunkPos pos);
    int processRelights(int budget);
    size_t pendingRelights() const { return relightQueued_.size(); }

private:
    void storeBlock(int x, int y, int z, BlockId id);
    bool writeAhead(Chunk& c, int lx, int y, int lz, bool block = true) const;
    void markEdgeNeighbours(ChunkPos pos, int lx, int lz, bool fluid) const;
    void bumpMeshEpoch() { meshEpoch_.fetch_add(1, std::memory_order_acq_rel); }

    mutable std::shared_mutex mapLock_;
    std::unordered_map<ChunkPos, std::shared_ptr<Chunk>, ChunkPosHash> chunks_;  // guarded by mapLock_
    std::atomic<uint64_t> meshEpoch_{0};
    std::atomic<bool> streamed_{false};
    std::deque<ChunkPos> relightQueue_;                            // main thread only
    std::unordered_set<ChunkPos, ChunkPosHash> relightQueued_;     // main thread only
};

// False only for a water or lava cell at y 1..254 whose six face neighbours all
// hold the same fluid: changing its level shows in no mesh.
bool fluidCellExposed(const World& world, int x, int y, int z, BlockId id);

} // namespace tevak2
