/*
 * Generates and lights the chunks round one crucible chamber, then applies a batch of gel splats
 * with repeated cells. It checks that the last splat on a cell wins, that repeating the batch
 * changes nothing, and that light updated along the way equals a full recomputation.
 */
#include "block/BlockRegistry.h"
#include "collision/LiquidGun.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tevak2 {

void testGelApplyBatched()
{
    selftest::describe("gel coats: batched, incremental light");
    BlockRegistry::init();
    const crucible::Chamber& c = crucible::chamber(10);
    World world;
    // The shift turns block into chunk coordinates and rounds down for negatives too; the 16
    // blocks add one chunk of margin on each side.
    for (int cz = (c.lo.z - 16) >> 4; cz <= (c.hi.z + 16) >> 4; ++cz)
        for (int cx = (c.lo.x - 16) >> 4; cx <= (c.hi.x + 16) >> 4; ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
            crucible::generate(*chunk);
            Lighting::computeChunk(*chunk);
            chunk->setState(Chunk::State::Stitched);
            world.insertChunk(chunk);
        }
    const int x0 = 972, y = 65;
    const uint8_t before = world.getBlockLight(x0, y, 4);
    // Six splats hit four cells. 973 gets Repulsion and later Propulsion, so it must end as
    // Propulsion.
    const std::vector<GelSplat> splats = {
        {{972, 65, 4}, GelKind::Repulsion, 0}, {{973, 65, 4}, GelKind::Repulsion, 0},
        {{974, 65, 4}, GelKind::Repulsion, 0}, {{975, 65, 4}, GelKind::Repulsion, 0},
        {{972, 65, 4}, GelKind::Repulsion, 0}, {{973, 65, 4}, GelKind::Propulsion, 0},
    };
    const std::vector<GelSplat> changed = applyGelSplats(world, splats);
    CHECK(changed.size() == 4);
    CHECK(world.getBlock(x0, y, 4) == BlockId::GelRepulsion);
    CHECK(world.getBlock(x0 + 1, y, 4) == BlockId::GelPropulsion);
    CHECK(world.pendingRelights() == 0);
    CHECK(world.getBlockLight(x0, y, 4) >= std::max<uint8_t>(before, 3));
    // Cells are settled before comparing; otherwise 973 would flip there and back and be reported.
    CHECK(applyGelSplats(world, splats).empty());
    const uint8_t incremental = world.getBlockLight(974, 65, 5);
    // Chunk 60 holds x 960 to 975, including the probed cell.
    Lighting::computeRegion(world, ChunkPos{60, 0}, 1);
    CHECK(world.getBlockLight(974, 65, 5) == incremental);
}

} // namespace tevak2
