#pragma once

#include "block/BlockId.h"
#include "world/Chunk.h"
#include "world/ChunkPos.h"

#include <cstdint>
#include <memory>

namespace tevak2 {

class World;

// A self-contained copy of one chunk and the one-cell border of its eight
// neighbours, read by mesh workers without any lock. Coordinates are local to
// the centre chunk: x and z -1..16, y -1..256. Immutable once makeSnapshot
// returns; the chisel volumes are shared with the chunk.
struct ChunkSnapshot {
    static constexpr int kSide = 18;
    static constexpr int kHeight = 258;
    static constexpr int kLayer = kSide * kSide;
    static constexpr int kCells = kLayer * kHeight;  // 83,592

    static constexpr int paddedIndex(int x, int y, int z) { return (y + 1) * kLayer + (z + 1) * kSide + (x + 1); }

    // The five arrays of kCells entries share one allocation, so that a
    // snapshot costs one allocation and its pages stay with the allocator.
    ChunkPos pos;
    BlockId* blocks = nullptr;
    uint8_t* states = nullptr;
    uint8_t* wireMasks = nullptr;  // item transfer wires of the centre chunk only
    uint8_t* skyLight = nullptr;
    uint8_t* blockLight = nullptr;
    Chunk::ChiselMap chisels;      // the centre chunk's volumes, by cell key

    // Open air: every block air, state, wire mask and block light 0, sky 15.
    ChunkSnapshot();
    // Shared, never copied: the array pointers point into this object's storage.
    ChunkSnapshot(const ChunkSnapshot&) = delete;
    ChunkSnapshot& operator=(const ChunkSnapshot&) = delete;

    BlockId block(int x, int y, int z) const { return blocks[paddedIndex(x, y, z)]; }
    uint8_t state(int x, int y, int z) const { return states[paddedIndex(x, y, z)]; }
    uint8_t wireMask(int x, int y, int z) const { return wireMasks[paddedIndex(x, y, z)]; }
    uint8_t getSky(int x, int y, int z) const { return skyLight[paddedIndex(x, y, z)]; }
    uint8_t getBlockLight(int x, int y, int z) const { return blockLight[paddedIndex(x, y, z)]; }

private:
    friend std::shared_ptr<ChunkSnapshot> makeSnapshot(const World& world, ChunkPos pos);
    struct Uninitialised {};
    // Arrays allocated but not filled: makeSnapshot writes every cell itself.
    explicit ChunkSnapshot(Uninitialised);

    std::unique_ptr<uint8_t[]> storage_;
};

// Copies the chunk at pos and its neighbours' border cells. Absent chunks, the
// centre included, read as open air. Takes the chunks' reader locks in
// ascending z, then x, only while copying their compact storage. Any thread.
std::shared_ptr<ChunkSnapshot> makeSnapshot(const World& world, ChunkPos pos);

} // namespace tevak2
