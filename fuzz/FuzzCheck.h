#pragma once

#include "block/BlockId.h"
#include "world/Chisel.h"
#include "world/Chunk.h"

#include "FuzzRequire.h"

#include <bitset>

namespace tevak2::fuzz {

// What every decoded volume holds: entry 0 air, only known ids, no unused entry,
// counts that add up, and boxes covering exactly the occupied sub-cells once.
inline void requireSaneVolume(const BitVolume& v)
{
    FUZZ_REQUIRE(!v.palette.empty() && v.palette.size() <= 255);
    FUZZ_REQUIRE(v.palette[0] == BlockId::Air);
    FUZZ_REQUIRE(v.bits.size() == static_cast<size_t>(BitVolume::kBits));
    FUZZ_REQUIRE(v.counts.size() == v.palette.size());
    int total = 0;
    for (size_t i = 0; i < v.palette.size(); ++i) {
        FUZZ_REQUIRE(static_cast<int>(v.palette[i]) < kBlockCount);
        FUZZ_REQUIRE(i == 0 || v.counts[i] > 0);
        total += v.counts[i];
    }
    FUZZ_REQUIRE(total == BitVolume::kBits);
    std::bitset<BitVolume::kBits> covered;
    for (const AABB& b : v.boxes) {
        const int x0 = static_cast<int>(b.min.x * 16), y0 = static_cast<int>(b.min.y * 16);
        const int z0 = static_cast<int>(b.min.z * 16), x1 = static_cast<int>(b.max.x * 16);
        const int y1 = static_cast<int>(b.max.y * 16), z1 = static_cast<int>(b.max.z * 16);
        FUZZ_REQUIRE(0 <= x0 && x0 < x1 && x1 <= 16 && 0 <= y0 && y0 < y1 && y1 <= 16 && 0 <= z0 && z0 < z1 && z1 <= 16);
        for (int y = y0; y < y1; ++y)
            for (int z = z0; z < z1; ++z)
                for (int x = x0; x < x1; ++x) {
                    const int i = BitVolume::index(x, y, z);
                    FUZZ_REQUIRE(v.bits[i] != 0 && !covered[i]);
                    covered[i] = true;
                }
    }
    FUZZ_REQUIRE(static_cast<int>(covered.count()) == v.filled());
}

// What no record may produce: unknown ids, or a volume that is empty or sits on
// a cell that is not chiseled_block.
inline void requireSaneChunk(const Chunk& c)
{
    for (int s = 0; s < Chunk::NUM_SECTIONS; ++s) {
        const ChunkSection& sec = c.section(s);
        for (BlockId id : sec.palette)
            FUZZ_REQUIRE(static_cast<int>(id) < kBlockCount);
        if (sec.idx)
            for (int i = 0; i < ChunkSection::VOL; ++i)
                FUZZ_REQUIRE(sec.idx[i] < sec.palette.size());
        if (sec.wide)
            for (int i = 0; i < ChunkSection::VOL; ++i)
                FUZZ_REQUIRE(sec.wide[i] < kBlockCount);
    }
    for (const auto& [key, volume] : c.chisels()) {
        FUZZ_REQUIRE(volume != nullptr);
        FUZZ_REQUIRE(c.getBlock(key & 15, key >> 8, (key >> 4) & 15) == BlockId::ChiseledBlock);
        FUZZ_REQUIRE(volume->filled() > 0);
    }
}

// Two chunks read as the same world: every block and state, the same sections
// present, the same carved volumes and the same heights.
inline void requireSameChunk(const Chunk& a, const Chunk& b)
{
    for (int s = 0; s < Chunk::NUM_SECTIONS; ++s) {
        const ChunkSection& sa = a.section(s);
        const ChunkSection& sb = b.section(s);
        FUZZ_REQUIRE(sa.empty() == sb.empty());
        const bool uniform = !sa.idx && !sa.wide && !sb.idx && !sb.wide;
        if (uniform)
            FUZZ_REQUIRE(sa.getIndex(0) == sb.getIndex(0));
        if (uniform && !sa.states && !sb.states)
            continue;
        for (int i = 0; i < ChunkSection::VOL; ++i) {
            FUZZ_REQUIRE(sa.getIndex(i) == sb.getIndex(i));
            FUZZ_REQUIRE((sa.states ? sa.states[i] : 0) == (sb.states ? sb.states[i] : 0));
        }
    }
    FUZZ_REQUIRE(a.chisels().size() == b.chisels().size());
    for (const auto& [key, volume] : a.chisels()) {
        const auto it = b.chisels().find(key);
        FUZZ_REQUIRE(it != b.chisels().end());
        FUZZ_REQUIRE(it->second->bits == volume->bits && it->second->palette == volume->palette);
    }
    for (int i = 0; i < 256; ++i)
        FUZZ_REQUIRE(a.heightmap()[i] == b.heightmap()[i]);
}

} // namespace tevak2::fuzz
