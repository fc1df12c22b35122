/*
 * Merges two serialized saves of one chunk cell by cell, using the base chunk to tell which side
 * made a change. Both records are decoded; the later one becomes the result in place, and changes
 * found only in the earlier one are copied into it. Cells the two sides changed differently go to
 * a second chunk, which is built at the first such cell. Each step looks at a single cell
 * position, so writing to the result during the walk cannot disturb later comparisons.
 */
#include "world/ChunkMerge.h"

#include "world/Chisel.h"
#include "world/Chunk.h"
#include "world/ChunkRecord.h"

#include <memory>

namespace tevak2 {

namespace {

constexpr int kHeight = Chunk::NUM_SECTIONS * 16;

bool sameVolume(const std::shared_ptr<const BitVolume>& a, const std::shared_ptr<const BitVolume>& b)
{
    // Also covers two null pointers, so past this point a null means that only one side has a
    // volume.
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return a->palette == b->palette && a->bits == b->bits;
}

bool sameCell(const Chunk& a, const Chunk& b, int x, int y, int z)
{
    const BlockId block = a.getBlock(x, y, z);
    if (block != b.getBlock(x, y, z) || a.getBlockState(x, y, z) != b.getBlockState(x, y, z))
        return false;
    // The blocks are known to be equal here, so testing one of them for a chisel is enough.
    return block != BlockId::ChiseledBlock || sameVolume(a.chisel(x, y, z), b.chisel(x, y, z));
}

void copyCell(const Chunk& from, Chunk& to, int x, int y, int z)
{
    const BlockId block = from.getBlock(x, y, z);
    to.setBlock(x, y, z, block);
    to.setBlockState(x, y, z, from.getBlockState(x, y, z));
    if (block == BlockId::ChiseledBlock)
        to.putChisel(Chunk::cellKey(x, y, z), from.chisel(x, y, z));
}

std::unique_ptr<Chunk> decoded(ChunkPos pos, const std::vector<uint8_t>& record)
{
    auto chunk = std::make_unique<Chunk>(pos);
    RegionManager::deserializeChunk(*chunk, record);
    return chunk;
}

} // namespace

ChunkMerge mergeChunkSaves(const Chunk& base, const std::vector<uint8_t>& earlier, const std::vector<uint8_t>& later,
                           const Chunk* ground)
{
    ChunkMerge out;
    // Equal records go back byte for byte, without a decode and compaction.
    if (earlier == later) {
        out.record = later;
        return out;
    }
    const std::unique_ptr<Chunk> before = decoded(base.pos(), earlier);
    const std::unique_ptr<Chunk> merged = decoded(base.pos(), later);
    std::unique_ptr<Chunk> aside;
    for (int y = 0; y < kHeight; ++y) {
        for (int z = 0; z < 16; ++z) {
            for (int x = 0; x < 16; ++x) {
                // Either both saves agree or the earlier one left the cell alone; the later value
                // already stands in merged.
                if (sameCell(*before, *merged, x, y, z) || sameCell(*before, base, x, y, z))
                    continue;
                // With base stone, earlier dirt and later stone, the dirt is copied in.
                if (sameCell(*merged, base, x, y, z)) {
                    copyCell(*before, *merged, x, y, z);
                    continue;
                }
                // Serializing and decoding again gives a private chunk to write to, so ground and
                // base stay unchanged.
                if (!aside)
                    aside = decoded(base.pos(), RegionManager::serializeChunk(ground != nullptr ? *ground : base));
                copyCell(*before, *aside, x, y, z);
                ++out.conflicts;
            }
        }
    }
    merged->compact();
    out.record = RegionManager::serializeChunk(*merged);
    if (aside) {
        aside->compact();
        out.setAside = RegionManager::serializeChunk(*aside);
    }
    return out;
}

int cellsApartFrom(const Chunk& base, const std::vector<uint8_t>& record)
{
    const std::unique_ptr<Chunk> chunk = decoded(base.pos(), record);
    int apart = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                apart += !sameCell(*chunk, base, x, y, z);
    return apart;
}

} // namespace tevak2
