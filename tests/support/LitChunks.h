#pragma once

#include "world/Chunk.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <memory>
#include <vector>

namespace testsupport {

// Generates and lights every chunk from `lo` to `hi` (corners included) into
// `world`, then stitches the light over their borders, as streaming leaves a
// neighbourhood before meshing. Returns the positions row by row along x.
inline std::vector<tevak2::ChunkPos> buildLitChunks(tevak2::World& world, const tevak2::WorldGen& gen,
                                                    tevak2::ChunkPos lo, tevak2::ChunkPos hi)
{
    using namespace tevak2;
    std::vector<ChunkPos> positions;
    for (int cz = lo.z; cz <= hi.z; ++cz) {
        for (int cx = lo.x; cx <= hi.x; ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
            gen.generateChunk(*chunk);
            Lighting::computeChunk(*chunk);
            world.insertChunk(chunk);
            positions.push_back({cx, cz});
        }
    }
    for (const ChunkPos& p : positions)
        Lighting::stitchBorders(world, p, 1);
    return positions;
}

} // namespace testsupport
