#include "server/PlantGrowth.h"

#include "server/BlockDrops.h"
#include "server/DimensionTable.h"
#include "server/SaplingGrowth.h"
#include "server/WorldSession.h"
#include "net/Host.h"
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

void relightAround(Dimension& d, const glm::ivec3& cell)
{
    for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
            const ChunkPos c{(cell.x + dx) >> 4, (cell.z + dz) >> 4};
            d.world.queueRelight(c);
            d.cm->markUrgentRemesh(c);
        }
    }
}

namespace {

ChunkPos chunkOfPos(const glm::vec3& p)
{
    return ChunkPos{static_cast<int32_t>(std::floor(p.x)) >> 4, static_cast<int32_t>(std::floor(p.z)) >> 4};
}

// One flora pass of a dimension around the anchors with its own sweep and edit
// budget; main turns saplings off tilled soil back into seeds, writes the
// growth stages and grows the ripe trees. The edits go to the players of that
// world (group: its run or pocket, 0 for a shared dimension).
void growPlantsIn(WorldSession& w, Dimension& d, uint32_t group, FloraSystem& flora, float& editBudget,
                  const std::vector<ChunkPos>& anchors, int radius)
{
    Flora::TickOutput& out = w.floraOut;
    out.clear();
    const WorldGen& gen = d.generator();
    const std::function<Biome(int, int)> biomeAt = [&gen](int x, int z) { return gen.biomeAt(x, z); };
    flora.tick(d.world, anchors, radius, w.stepLength, biomeAt, out);
    editBudget = std::min(editBudget + 6.0f * w.stepLength, 12.0f);
    const DimId dim = d.id;
    FloraApply edits{d, [&w, dim, group](const glm::ivec3& p, BlockId b) { w.edits.recordBlockEdit(dim, p, b, 0, group); },
                     &editBudget};
    applyFloraOutput(edits, out, true);
    for (const auto& [pos, seedItem] : out.brokenSaplings) {
        const BlockId sapling = seedItem == items::BerrySeeds ? BlockId::BerrySapling : BlockId::GoldwoodSapling;
        if (d.world.getBlock(pos.x, pos.y, pos.z) != sapling)
            continue;
        d.world.setBlockWithState(pos.x, pos.y, pos.z, BlockId::Air, 0);
        w.edits.recordBlockEdit(dim, pos, BlockId::Air, 0, group);
        relightAround(d, pos);
        if (d.entities)
            d.entities->spawnDrop(glm::vec3(pos) + glm::vec3(0.5f), seedItem, 1);
    }
    for (const auto& [pos, stage] : out.cropGrown) {
        const BlockId crop = d.world.getBlock(pos.x, pos.y, pos.z);
        d.world.setBlockState(pos.x, pos.y, pos.z, stage);
        w.edits.recordBlockEdit(dim, pos, crop, stage, group);
        if (d.cm)
            d.cm->markUrgentRemesh({pos.x >> 4, pos.z >> 4});
    }
    for (const auto& [pos, sapling] : out.readyTrees) {
        const std::vector<glm::ivec3> grown = growSapling(d.world, pos, sapling, w.seed);
        // The tree is the players' of that world as much as a crop's stage is.
        for (const glm::ivec3& c : grown)
            w.edits.recordBlockEdit(dim, c, d.world.getBlock(c.x, c.y, c.z), d.world.getBlockState(c.x, c.y, c.z),
                                    group);
        if (!grown.empty())
            relightAround(d, pos);
    }
}

GuestFlora& guestFloraOf(WorldSession& w, int dim, uint32_t group)
{
    auto [at, made] = w.hostState.guestFlora.try_emplace({dim, group});
    if (made)
        at->second.flora.rng = FloraSystem::seedFor(w.seed ^ static_cast<uint32_t>(dim) ^ (group * 0x9E3779B9u));
    return at->second;
}

// The worlds only guests stand in grow around them too, each with a sweep of
// its own: the shared dimensions, and the runs and pockets by their group (a
// run shares the maze's id with every other run).
void growPlantsForGuests(WorldSession& w, const Dimension& active, int radius)
{
    if (!w.host)
        return;
    const std::vector<net::PlayerState> states = w.host->clientStates();
    for (int dim = 0; dim < kDimCount; ++dim) {
        Dimension* d = w.dimensions[static_cast<size_t>(dim)].get();
        if (d == nullptr || d == &active || dim == static_cast<int>(DimId::JorvPocket) ||
            dim == static_cast<int>(DimId::Dungeon))
            continue;
        std::vector<ChunkPos> anchors;
        for (const net::PlayerState& p : states)
            if (p.dimension == dim)
                anchors.push_back(chunkOfPos(p.pos));
        if (anchors.empty())
            continue;
        GuestFlora& flora = guestFloraOf(w, dim, 0);
        growPlantsIn(w, *d, 0, flora.flora, flora.editBudget, anchors, radius);
    }
    std::vector<std::pair<int, uint32_t>> held;
    for (const GuestWorld& g : guestInstanceWorlds(w)) {
        const int dim = static_cast<int>(g.world->id);
        held.emplace_back(dim, g.group);
        if (g.world == &active || g.guests.empty())
            continue;
        std::vector<ChunkPos> anchors;
        for (const glm::vec3& at : g.guests)
            anchors.push_back(chunkOfPos(at));
        GuestFlora& flora = guestFloraOf(w, dim, g.group);
        growPlantsIn(w, *g.world, g.group, flora.flora, flora.editBudget, anchors, radius);
    }
    // A run or pocket nobody stands in any more lets its sweep go.
    std::erase_if(w.hostState.guestFlora, [&held](const auto& entry) {
        return entry.first.second != 0 && std::find(held.begin(), held.end(), entry.first) == held.end();
    });
}

} // namespace

// The flora sweep around the local player and, when hosting, the remote players
// in the same world, then the worlds only guests stand in.
void growPlants(WorldSession& w, Dimension& d, const WorldStepFacts& f)
{
    if (f.joined)
        return;
    std::vector<ChunkPos> anchors{chunkOfPos(w.player.pos)};
    // Of a run or a pocket, only the guests in the host's own.
    if (w.host)
        for (const net::PlayerState& p : w.host->clientStates())
            if (p.dimension == static_cast<uint8_t>(w.activeDim) && w.host->sameClientWorld(0, p.id))
                anchors.push_back(chunkOfPos(p.pos));
    const int radius = std::min(f.renderDistance, 8);
    growPlantsIn(w, d, worldGroup(w, d), w.flora, w.floraEditBudget, anchors, radius);
    growPlantsForGuests(w, d, radius);
}

} // namespace tevak2
