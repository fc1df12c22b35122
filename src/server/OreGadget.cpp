/*
 * Runs a timed search for ore that starts over from the player's chunk when that chunk or the
 * world changes, or when a find disappears. A tick that is due takes chunk positions off the
 * queue, refilling it ring by ring, and hands what it reads to recordOre, which keeps one find for
 * each kind. The readout is then rebuilt from those finds with fresh distances. Progress lives in
 * the caller's OreSurveyState, so the search carries on from tick to tick.
 */
#include "server/OreGadget.h"

#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "inventory/Inventory.h"
#include "world/Chunk.h"
#include "world/RegionManager.h"
#include "world/World.h"
#include "world/gen/JadeGen.h"
#include "world/gen/WorldGen.h"

#include <cmath>
#include <memory>

namespace tevak2 {

namespace {

// The index in this table is the kind: it keys the finds and sets the order of the readout.
constexpr BlockId kSurveyedOres[] = {
    static_cast<BlockId>(119), static_cast<BlockId>(122), static_cast<BlockId>(241), static_cast<BlockId>(244),
    static_cast<BlockId>(74),  static_cast<BlockId>(245), static_cast<BlockId>(246), static_cast<BlockId>(247),
    static_cast<BlockId>(248), static_cast<BlockId>(249), static_cast<BlockId>(250), static_cast<BlockId>(251),
    static_cast<BlockId>(252), static_cast<BlockId>(253), static_cast<BlockId>(254), static_cast<BlockId>(255),
    static_cast<BlockId>(256),
};
constexpr double kSurveyInterval = 0.1;
constexpr int kChunksPerTick = 8;

int64_t oreDistanceSquared(const glm::ivec3& a, const glm::ivec3& b)
{
    const int64_t dx = static_cast<int64_t>(a.x) - b.x;
    const int64_t dy = static_cast<int64_t>(a.y) - b.y;
    const int64_t dz = static_cast<int64_t>(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}

int32_t roundedDistance(int64_t d2)
{
    return static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(d2))));
}

// Each call queues at least one chunk, which the tick relies on when it reads the back of the
// queue: ring 0 is the centre alone, ring 1 the 8 chunks around it, ring 2 the 16 around those.
void enqueueNextRing(OreSurveyState& st)
{
    const int r = st.ring++;
    if (r == 0) {
        st.queue.push_back(st.centre);
        return;
    }
    for (int dz = -r; dz <= r; ++dz)
        for (int dx = -r; dx <= r; ++dx)
            if (std::max(std::abs(dx), std::abs(dz)) == r)
                st.queue.push_back({st.centre.x + dx, st.centre.z + dz});
}

void recordOre(OreSurveyState& st, BlockId block, const glm::ivec3& pos, const glm::ivec3& player)
{
    const int kind = oreSurveyKind(block);
    if (kind < 0)
        return;
    // Squares are compared, not the stored distances: 13 and 14 both round to 4 blocks, yet 13 is
    // nearer. The kept find is measured again from where the player stands now.
    const int64_t d2 = oreDistanceSquared(pos, player);
    auto it = st.nearest.find(static_cast<uint32_t>(kind));
    if (it == st.nearest.end()) {
        st.nearest.emplace(static_cast<uint32_t>(kind), OreFind{block, pos, roundedDistance(d2)});
        return;
    }
    // An equal distance keeps the find met first.
    if (d2 < oreDistanceSquared(it->second.pos, player))
        it->second = {block, pos, roundedDistance(d2)};
}

void surveyChunk(OreSurveyState& st, Dimension& d, ChunkPos c, const glm::ivec3& player)
{
    std::shared_ptr<Chunk> loaded = d.world.getChunk(c);
    std::unique_ptr<Chunk> stored;
    const Chunk* chunk = loaded.get();
    // A stored chunk is read into a temporary that is freed on return; the prediction is used only
    // when both lookups come up empty.
    if (chunk == nullptr && d.regions) {
        stored = std::make_unique<Chunk>(c);
        if (d.regions->loadChunk(c, *stored))
            chunk = stored.get();
    }
    if (chunk == nullptr) {
        for (const JadeOrePrediction& p : d.generator().predictJadeOres(c))
            recordOre(st, p.ore, p.position, player);
        return;
    }
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            for (int y = 1; y < 256; ++y)
                recordOre(st, chunk->getBlock(x, y, z), {c.x * 16 + x, y, c.z * 16 + z}, player);
}

// Finds whose block has gone from a loaded chunk; true when any was dropped.
bool pruneVanished(OreSurveyState& st, const World& world)
{
    bool erased = false;
    for (auto it = st.nearest.begin(); it != st.nearest.end();) {
        // Finds in chunks that are not loaded stay, as their block cannot be checked here; a
        // predicted ore that the loaded chunk lacks is dropped. The shift floors negative
        // coordinates, so x -1 belongs to chunk -1.
        const glm::ivec3& p = it->second.pos;
        if (world.getChunk({p.x >> 4, p.z >> 4}) && world.getBlock(p.x, p.y, p.z) != it->second.block) {
            it = st.nearest.erase(it);
            erased = true;
        } else {
            ++it;
        }
    }
    return erased;
}

// lastSurvey is left alone, so putting the gadget away and taking it out again does not shorten
// the interval.
void clearSurvey(OreSurveyState& st)
{
    st.working.clear();
    st.readout.clear();
    st.queue.clear();
    st.nearest.clear();
    st.panelOpen = false;
    st.ring = 0;
}

} // namespace

int oreSurveyKind(BlockId block)
{
    for (int k = 0; k < static_cast<int>(std::size(kSurveyedOres)); ++k)
        if (kSurveyedOres[k] == block)
            return k;
    return -1;
}

bool oreGadgetActive(const Inventory& inventory, DimId active)
{
    if (active == DimId::Fractal || active == DimId::Dungeon)
        return false;
    const ItemStack& held = inventory.slot(inventory.selected);
    const ItemStack& off = inventory.usableOffhand();
    return (held.id == items::OreGadget && held.count > 0) || (off.id == items::OreGadget && off.count > 0);
}

void tickOreGadget(OreSurveyState& st, const Inventory& inventory, DimId active, const glm::vec3& playerPos,
                   Dimension* dimension, double now)
{
    if (!oreGadgetActive(inventory, active) || dimension == nullptr) {
        clearSurvey(st);
        return;
    }
    if (now - st.lastSurvey < kSurveyInterval)
        return;
    st.lastSurvey = now;
    const glm::ivec3 p{static_cast<int>(std::floor(playerPos.x)), static_cast<int>(std::floor(playerPos.y)),
                       static_cast<int>(std::floor(playerPos.z))};
    const ChunkPos chunk{p.x >> 4, p.z >> 4};
    // Another world, a pocket of the same number included, keeps no finds of the last.
    const bool otherWorld = active != st.dim || dimension->seed != st.worldSeed;
    // A step into a neighbouring chunk restarts the rings but keeps the finds, which stay
    // candidates until something nearer turns up.
    if (otherWorld || !(chunk == st.centre)) {
        if (otherWorld)
            st.nearest.clear();
        st.dim = active;
        st.worldSeed = dimension->seed;
        st.centre = chunk;
        st.ring = 0;
        st.queue.clear();
    }
    // Only the nearest of each kind was kept, so a lost find has no runner-up and the rings must
    // be searched again from the centre.
    if (pruneVanished(st, dimension->world)) {
        st.ring = 0;
        st.queue.clear();
    }
    if (st.queue.empty())
        enqueueNextRing(st);
    // From a fresh start the first tick reads the centre and 7 chunks of ring 1, the next one the
    // last of ring 1 and 7 of ring 2.
    for (int i = 0; i < kChunksPerTick; ++i) {
        if (st.queue.empty())
            enqueueNextRing(st);
        const ChunkPos c = st.queue.back();
        st.queue.pop_back();
        surveyChunk(st, *dimension, c, p);
    }
    st.working.clear();
    for (uint32_t kind = 0; kind < std::size(kSurveyedOres); ++kind) {
        auto it = st.nearest.find(kind);
        if (it == st.nearest.end())
            continue;
        it->second.distance = roundedDistance(oreDistanceSquared(it->second.pos, p));
        st.working.push_back(it->second);
    }
    st.readout = st.working;
}

} // namespace tevak2
