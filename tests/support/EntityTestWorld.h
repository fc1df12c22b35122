#pragma once

// Small block worlds for the entity tests: every cell not filled is air.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <glm/vec3.hpp>

namespace testsupport {

inline void initBlockTables()
{
    tevak2::BlockRegistry::init();
    tevak2::ItemRegistry::init();
}

// Inclusive box of cells.
inline void fillCells(tevak2::World& w, glm::ivec3 lo, glm::ivec3 hi, tevak2::BlockId id, uint8_t state = 0)
{
    for (int y = lo.y; y <= hi.y; ++y) {
        for (int z = lo.z; z <= hi.z; ++z) {
            for (int x = lo.x; x <= hi.x; ++x)
                w.setBlockWithState(x, y, z, id, state);
        }
    }
}

// Marks every loaded chunk as finished, as streaming leaves it.
inline void markGenerated(tevak2::World& w)
{
    for (const tevak2::ChunkPos& p : w.loadedKeys())
        w.getChunk(p)->setState(tevak2::Chunk::State::Stitched);
}

} // namespace testsupport
