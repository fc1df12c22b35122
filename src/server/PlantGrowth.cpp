#include "server/PlantGrowth.h"

#include "server/BlockDrops.h"
#include "server/SaplingGrowth.h"
#include "server/WorldSession.h"
#include "server/WorldStepFacts.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "world/ChunkManager.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace tevak2 {

void refreshAround(Dimension& d, const glm::ivec3& cell)
{
    for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
            const ChunkPos c{(cell.x + dx) >> 4, (cell.z + dz) >> 4};
            d.world.queueRelight(c);
            d.cm->markUrgentRemesh(c);
        }
    }
}

// The flora sweep around the local player and, when hosting, the remote players
// in the same world; main turns saplings off tilled soil back into seeds, writes
// the growth stages and grows the ripe trees.
void growPlants(WorldSession& w, Dimension& d, const WorldStepFacts& f)
{
    if (f.joined)
        return;
    Flora::TickOutput& out = w.floraOut;
    out.clear();
    const auto chunkOfPos = [](const glm::vec3& p) {
        return ChunkPos{static_cast<int32_t>(std::floor(p.x)) >> 4, static_cast<int32_t>(std::floor(p.z)) >> 4};
    };
    std::vector<ChunkPos> anchors{chunkOfPos(w.player.pos)};
    if (w.host && w.activeDim != DimId::Dungeon)
        for (const net::PlayerState& p : w.host->remoteStates())
            if (p.dimension == static_cast<uint8_t>(w.activeDim))
                anchors.push_back(chunkOfPos(p.pos));
    const WorldGen& gen = d.generator();
    const std::function<Biome(int, int)> biomeAtActive = [&gen](int x, int z) { return gen.biomeAt(x, z); };
    w.flora.tick(d.world, anchors, std::min(f.renderDistance, 8), w.stepLength, biomeAtActive, out);
    w.floraEditBudget = std::min(w.floraEditBudget + 6.0f * w.stepLength, 12.0f);
    FloraApply edits{d, [&w](const glm::ivec3& p, BlockId b) { w.edits.recordBlockEdit(w.activeDim, p, b, 0, 0); },
                     &w.floraEditBudget};
    applyFloraOutput(edits, out, true);
    for (const auto& [pos, seedItem] : out.brokenSaplings) {
        const BlockId sapling = seedItem == items::BerrySeeds ? BlockId::BerrySapling : BlockId::GoldwoodSapling;
        if (d.world.getBlock(pos.x, pos.y, pos.z) != sapling)
            continue;
        d.world.setBlockWithState(pos.x, pos.y, pos.z, BlockId::Air, 0);
        w.edits.recordBlockEdit(w.activeDim, pos, BlockId::Air, 0, 0);
        refreshAround(d, pos);
        if (d.entities)
            d.entities->spawnDrop(glm::vec3(pos) + glm::vec3(0.5f), seedItem, 1);
    }
    for (const auto& [pos, stage] : out.cropGrown) {
        const BlockId crop = d.world.getBlock(pos.x, pos.y, pos.z);
        d.world.setBlockState(pos.x, pos.y, pos.z, stage);
        w.edits.recordBlockEdit(w.activeDim, pos, crop, stage, 0);
        if (d.cm)
            d.cm->markUrgentRemesh({pos.x >> 4, pos.z >> 4});
    }
    for (const auto& [pos, sapling] : out.readyTrees) {
        if (!growSapling(d.world, pos, sapling, w.seed).empty())
            refreshAround(d, pos);
    }
}

} // namespace tevak2
