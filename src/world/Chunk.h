#pragma once

#include "block/BlockId.h"
#include "world/ChunkPos.h"

#include <glm/vec3.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tevak2 {

struct BitVolume;

// 16 x 16 x 16 cells. Each per-cell array exists only while its cells differ;
// cell index x + 16*z + 256*y. Writers hold the owning chunk's lock exclusively.
struct ChunkSection {
    static constexpr int VOL = 4096;

    static constexpr int index(int x, int y, int z) { return x + (z << 4) + (y << 8); }

    std::vector<BlockId> palette;            // empty: all air; one entry without idx: uniform
    std::unique_ptr<uint8_t[]> idx;          // palette index of every cell, or absent
    std::unique_ptr<uint16_t[]> wide;        // raw ids instead of idx once 256 entries cannot hold the live ids
    std::unique_ptr<uint8_t[]> states;       // absent: every state 0
    std::unique_ptr<uint8_t[]> skyLight;     // absent: every cell skyFill
    std::unique_ptr<uint8_t[]> blockLight;   // absent: every cell blkFill
    uint8_t skyFill = 15;
    uint8_t blkFill = 0;
    int32_t nonAir = 0;

    ChunkSection() = default;
    ChunkSection(const ChunkSection& other);
    ChunkSection& operator=(const ChunkSection& other);
    ChunkSection(ChunkSection&&) noexcept = default;
    ChunkSection& operator=(ChunkSection&&) noexcept = default;

    BlockId get(int x, int y, int z) const { return getIndex(index(x, y, z)); }
    BlockId getIndex(int i) const
    {
        if (idx)
            return palette[idx[i]];
        if (wide)
            return static_cast<BlockId>(wide[i]);
        return palette.empty() ? BlockId::Air : palette[0];
    }
    uint8_t getState(int x, int y, int z) const { return states ? states[index(x, y, z)] : 0; }
    uint8_t getSky(int x, int y, int z) const { return skyLight ? skyLight[index(x, y, z)] : skyFill; }
    uint8_t getBlockLight(int x, int y, int z) const { return blockLight ? blockLight[index(x, y, z)] : blkFill; }
    bool empty() const { return palette.empty(); }

    void set(int x, int y, int z, BlockId id);
    void setState(int x, int y, int z, uint8_t state);
    void setBlocksFromRaw(const uint16_t* raw);
    void compact();
    // Moves the cells from idx to wide raw ids; palette keeps listing them.
    void widen();

    void setSky(int x, int y, int z, uint8_t level);
    void setBlockLight(int x, int y, int z, uint8_t level);
    void fillSky(uint8_t level);
    void fillBlockLight(uint8_t level);

    // Resets to a new section: no blocks, no arrays, sky 15, block light 0.
    void clear();
};

// One 16 x 16 x 256 column. Sections, chisels and removedChisels are guarded by
// the chunk's lock; state is the only field read across threads without it.
class Chunk {
public:
    static constexpr int NUM_SECTIONS = 16;
    static constexpr size_t kMaxRemovedChisels = 32;

    enum class State : uint8_t {
        Empty = 0,
        Generating = 1,
        Generated = 2,
        Stitched = 4,
    };

    explicit Chunk(ChunkPos pos);
    ~Chunk();
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

    // Chunk-local key of a cell: x + 16*z + 256*y.
    static constexpr uint16_t cellKey(int x, int y, int z) { return static_cast<uint16_t>(x + (z << 4) + (y << 8)); }

    ChunkPos pos() const { return pos_; }
    State state() const { return state_.load(std::memory_order_acquire); }
    void setState(State s) { state_.store(s, std::memory_order_release); }

    BlockId getBlock(int x, int y, int z) const
    {
        if (static_cast<unsigned>(y) > 255u)
            return BlockId::Air;
        return sections_[y >> 4].get(x, y & 15, z);
    }
    uint8_t getBlockState(int x, int y, int z) const
    {
        if (static_cast<unsigned>(y) > 255u)
            return 0;
        return sections_[y >> 4].getState(x, y & 15, z);
    }
    uint8_t getSky(int x, int y, int z) const { return sections_[y >> 4].getSky(x, y & 15, z); }
    uint8_t getBlockLight(int x, int y, int z) const { return sections_[y >> 4].getBlockLight(x, y & 15, z); }

    void setBlock(int x, int y, int z, BlockId id);
    // Writes a state byte; the section's state array is created only for a non-zero state.
    void setBlockState(int x, int y, int z, uint8_t state);

    ChunkSection& section(int i) { return sections_[i]; }
    const ChunkSection& section(int i) const { return sections_[i]; }

    void compact();
    void computeHeightmap();
    uint16_t height(int x, int z) const { return heightmap_[(z << 4) + x]; }
    const uint16_t* heightmap() const { return heightmap_; }

    void addFluidSeed(const glm::ivec3& cell) { fluidSeeds_.push_back(cell); }
    std::vector<glm::ivec3> takeFluidSeeds() { return std::exchange(fluidSeeds_, {}); }

    using ChiselMap = std::unordered_map<uint16_t, std::shared_ptr<const BitVolume>>;
    std::shared_ptr<const BitVolume> chisel(int x, int y, int z) const;
    const ChiselMap& chisels() const { return chisels_; }
    // Stores a volume under a cell key, replacing any there, and bumps the revision.
    void putChisel(uint16_t key, std::shared_ptr<const BitVolume> volume);
    std::shared_ptr<const BitVolume> takeRemovedChisel(int x, int y, int z);
    void clearChisels();

    // Flags: written by the main thread (and a generation job before insertion).
    bool dirty() const { return dirty_.load(std::memory_order_relaxed); }
    bool hasAuthoritativeData() const { return authoritative_.load(std::memory_order_relaxed); }
    bool meshDirty() const { return meshDirty_.load(std::memory_order_relaxed); }
    bool fluidMeshOnly() const { return fluidMeshOnly_.load(std::memory_order_relaxed); }
    void setDirty(bool v) { dirty_.store(v, std::memory_order_relaxed); }
    void setAuthoritative(bool v) { authoritative_.store(v, std::memory_order_relaxed); }
    void setMeshDirty(bool v) { meshDirty_.store(v, std::memory_order_relaxed); }
    void setFluidMeshOnly(bool v) { fluidMeshOnly_.store(v, std::memory_order_relaxed); }
    // An edit of this chunk: dirty and authoritative, plus a full, unthrottled remesh.
    void markEdited();
    // A fluid edit of this chunk: dirty and authoritative, plus a fluid remesh.
    void markFluidEdited();
    // Remesh marks alone, for edge neighbours of an edit. A fluid remesh may be
    // throttled, but never downgrades a remesh that is already pending.
    void requestRemesh();
    void requestFluidRemesh();
    double lastMeshTime() const { return lastMeshTime_; }
    void setLastMeshTime(double t) { lastMeshTime_ = t; }
    bool fluidMeshDue(double now, double interval) const { return now - lastMeshTime_ >= interval; }

    uint64_t geometryRevision() const { return geometryRevision_.load(std::memory_order_relaxed); }
    void bumpGeometryRevision() { geometryRevision_.fetch_add(1, std::memory_order_relaxed); }

    std::shared_mutex& mutex() const { return lock_; }

    // A placeholder (below Generated) stands in for land not made yet; the
    // cells an edit wrote into it are laid over that land once it is made, so
    // a write of air counts as much as a block. A write of a state alone
    // (block false) keeps the land's block. Main thread, under the chunk's lock.
    void noteWrittenAhead(int x, int y, int z, bool block);
    bool writtenAhead() const { return writtenAhead_ != nullptr; }
    // Writes those cells (block, state, carving) into ground, a chunk of the
    // same position that no other thread sees yet; their liquids become its
    // fluid seeds, so that they flow once it is ready.
    void layWrittenAheadOver(Chunk& ground) const;

private:
    ChunkPos pos_;
    std::atomic<State> state_{State::Empty};
    std::atomic<bool> dirty_{false};
    std::atomic<bool> authoritative_{false};
    std::atomic<bool> meshDirty_{true};
    std::atomic<bool> fluidMeshOnly_{false};
    double lastMeshTime_ = -1.0;
    std::atomic<uint64_t> geometryRevision_{0};
    mutable std::shared_mutex lock_;
    std::vector<glm::ivec3> fluidSeeds_;
    ChunkSection sections_[NUM_SECTIONS];
    ChiselMap chisels_;
    std::vector<std::pair<uint16_t, std::shared_ptr<const BitVolume>>> removedChisels_;
    // Two bits per cell key, made by the first such write: block words, then state words.
    std::unique_ptr<uint64_t[]> writtenAhead_;
    uint16_t heightmap_[256] = {};
};

} // namespace tevak2
