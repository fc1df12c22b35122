#pragma once

#include "block/BlockId.h"

#include <cstdint>

namespace tevak2 {

class Chunk;

// The shared tools of the decoration passes. Every pass writes through a
// Stamper, so a feature rooted in a neighbouring chunk is recomputed here and
// keeps only the cells that fall inside this chunk; nothing outside it is read.
namespace decor {

// State byte on every log and leaf a tree, bush or stump places; tree felling
// acts only on blocks that carry it, so player-built wood is never felled.
constexpr uint8_t naturalTreeMark = 128;

// The decoration target: the chunk and the world coordinates of its first column.
// All coordinates taken by the members are world coordinates; writes outside
// the chunk or outside y 0..255 are skipped.
struct Stamper {
    Chunk& chunk;
    int32_t x0;
    int32_t z0;

    explicit Stamper(Chunk& target);

    bool contains(int x, int y, int z) const
    {
        return static_cast<uint32_t>(x - x0) < 16u && static_cast<uint32_t>(z - z0) < 16u
            && static_cast<uint32_t>(y) < 256u;
    }
    // Air outside the chunk.
    BlockId block(int x, int y, int z) const;
    // A cell inside the chunk whose section is empty or whose block is air.
    bool isAir(int x, int y, int z) const;

    // Unconditional write.
    void put(int x, int y, int z, BlockId id);
    // Air-only write.
    void putIfAir(int x, int y, int z, BlockId id);
    // State byte of a cell; the section's state array appears on the first non-zero write.
    void putState(int x, int y, int z, uint8_t state);
    // Air-only write of a log or leaf, then the naturalTreeMark. The flag has no effect.
    void putTree(int x, int y, int z, BlockId id, bool flag = false);
};

// For every dx, dz in [-r, r] a putTree at (x + dx, y, z + dz); radius 2 and
// more leave out the four corners. Nothing when r < 0 or y > 255.
void leafRing(Stamper& st, int x, int y, int z, int r, BlockId id);

// The placement hash keyed directly: most passes use key = seed ^ salt, which
// matches WorldGen::cellHash(a, b, salt); a few key it with a feature's own hash.
inline uint32_t cellHash(uint32_t key, int32_t a, int32_t b)
{
    uint32_t h = (static_cast<uint32_t>(a) * 374761393u) ^ (static_cast<uint32_t>(b) * 668265263u)
               ^ (key + 0x9E3779B9u);
    h ^= h >> 13;
    h *= 1274126177u;
    h ^= h >> 16;
    return h;
}

// Value noise on a lattice of cells of size S anchored at the origin, smoothly
// interpolated between the hashed corner values; 0..1, continuous across zero.
float cellValueNoise(uint32_t key, int cellSize, int x, int z);

// xorshift32 random stream of one chunk pass. A zero seed would stay zero forever.
struct DecorStream {
    static constexpr uint32_t kZeroSeed = 0xA53C;

    uint32_t state;

    explicit DecorStream(uint32_t seed) : state(seed != 0 ? seed : kZeroSeed) {}
    // Seeded from the chunk indices with the pass's salt.
    static DecorStream forChunk(uint32_t worldSeed, int32_t chunkX, int32_t chunkZ, uint32_t salt)
    {
        return DecorStream(cellHash(worldSeed ^ salt, chunkX, chunkZ));
    }

    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

} // namespace decor
} // namespace tevak2
