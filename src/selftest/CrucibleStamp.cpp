/*
 * Copies a chamber's cell box into a world, then marks the chunks that exist under it as
 * generated.
 */
#include "selftest/CrucibleStamp.h"

#include "world/Chunk.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"

namespace tevak2 {

void buildCrucibleChamber(World& world, int k)
{
    const crucible::Chamber& c = crucible::chamber(k);
    for (int y = c.lo.y; y <= c.hi.y; ++y)
        for (int z = c.lo.z; z <= c.hi.z; ++z)
            for (int x = c.lo.x; x <= c.hi.x; ++x) {
                // Reset for each cell, so that no state carries over from the one before.
                uint8_t state = 0;
                const uint16_t b = crucible::blockAt(x, y, z, state);
                // Cells with id 0 are skipped, so whatever the world already holds there stays.
                if (b != 0)
                    world.setBlockWithState(x, y, z, static_cast<BlockId>(b), state);
            }
    // The stamped columns count as generated, so bodies move in them.
    for (int cz = c.lo.z >> 4; cz <= c.hi.z >> 4; ++cz)
        for (int cx = c.lo.x >> 4; cx <= c.hi.x >> 4; ++cx)
            if (const std::shared_ptr<Chunk> chunk = world.getChunk({cx, cz}))
                chunk->setState(Chunk::State::Generated);
}

} // namespace tevak2
