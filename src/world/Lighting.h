#pragma once

#include "block/BlockId.h"
#include "world/ChunkPos.h"

namespace tevak2 {

class Chunk;
class World;

// Sky and block light, 0..15 per cell and channel. Only opaque blocks stop
// light; every other step loses one level, except sky 15 falling straight down.
//
// Threads: light in loaded chunks has one writer, the thread that owns the
// world's light (the main thread). computeRegion, stitchBorders and the world
// form of editLight hold the exclusive lock of every chunk they write, taken in
// ascending chunk z, then x, and released in taking order; chunks they only read
// are read without a lock. computeChunk and the chunk form of editLight take no
// lock: the caller owns the chunk privately or holds it exclusively. Scratch
// memory is per thread.
class Lighting {
public:
    // Lights a chunk as if nothing lay around it and leaves it Stitched.
    static void computeChunk(Chunk& chunk);
    // Relights the loaded centre chunk from its blocks and exchanges light with
    // its neighbours; nothing when the centre is not loaded. The game passes 1.
    // Relit chunks become Stitched, except placeholders below Generated.
    static void computeRegion(World& world, ChunkPos centre, int radius);
    // Merges a newly added chunk's light with its loaded neighbours, both ways;
    // light only rises. Streaming passes radius 1, where chunks below Generated
    // count as not loaded.
    static void stitchBorders(World& world, ChunkPos pos, int radius);

    // Repairs light after one block change (the new block already stored) in the
    // 3 x 3 chunks around the cell, marking the chunks whose light changed.
    static void editLight(World& world, int x, int y, int z, BlockId oldId, BlockId newId);
    // The same inside one chunk alone (local coordinates). True when the edited
    // cell or a written cell lies in the chunk's outer columns.
    static bool editLight(Chunk& chunk, int x, int y, int z, BlockId oldId, BlockId newId);

    // Whether block-edit callers relight incrementally; editLight itself always does.
    static void setIncremental(bool on);
    static bool incrementalEnabled();
    // Start-up: TEVAK2_FULL_RELIGHT set switches incremental relighting off.
    static void applyEnvironment();
};

} // namespace tevak2
