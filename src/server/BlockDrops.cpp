/*
 * Turns vanished blocks into dropped items and applies planned world edits for the main loop.
 * breakBlockBySystem takes a destroyed block through the chisel, container, own-item and grave
 * steps; spillContainer lets the lazy loot fill run before it empties the stores, so untouched
 * generated containers still yield loot. An entry in d.containers, even an empty one, marks a
 * position as decided and stops a second roll. The gear and vacuum functions write blocks, queue
 * relighting and remeshing and report each write through an optional recorder. Drops need
 * d.entities and are skipped without it.
 */
#include "server/BlockDrops.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "game/sidemodes/MushroomTrip.h"
#include "game/sidemodes/SuperSucky.h"
#include "world/Chisel.h"
#include "world/ChunkManager.h"
#include "world/machines/ElementalGear.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"
#include "world/Lighting.h"
#include "dimension/Dimension.h"
#include "world/dynamics/FloraSystem.h"
#include "world/structures/LootTable.h"
#include "world/machines/MachineSimulation.h"
#include "world/themed/SecondContent.h"
#include "world/structures/Structures.h"
#include "world/gen/WorldGen.h"

#include <algorithm>

namespace tevak2 {

namespace {

glm::vec3 centreOf(const glm::ivec3& pos)
{
    return glm::vec3(pos) + glm::vec3(0.5f);
}

} // namespace

ItemId forageDrop(const Dimension& d, const glm::ivec3& pos, BlockId block)
{
    if (d.id == DimId::Inferno) {
        if (block != BlockId::Ashrock && block != BlockId::AshSand && block != BlockId::InfernoQuartzOre)
            return ITEM_NONE;
        switch (MushroomTrip::infernoForageKind(d.seed, pos.x, pos.y, pos.z)) {
        case 2: return items::FlyAgaric;
        case 3: return items::MagicMushroom;
        default: return ITEM_NONE;
        }
    }
    if (d.id != DimId::Overworld || !Flora::isGroundCover(block))
        return ITEM_NONE;
    switch (d.generator().biomeAt(pos.x, pos.z)) {
    case Biome::Forest:
    case Biome::Jungle:
    case Biome::TevakCreek:
    case Biome::Taiga:
    case Biome::BirchForest:
    case Biome::Swamp:
        break;
    default:
        return ITEM_NONE;
    }
    // No y goes in, unlike the Inferno's call above, so the kind cannot differ with height within
    // one column.
    switch (MushroomTrip::forageKind(d.seed, pos.x, pos.z)) {
    case 1: return items::Mushroom;
    case 2: return items::FlyAgaric;
    case 3: return items::MagicMushroom;
    default: return ITEM_NONE;
    }
}

void dropChiselMaterials(Dimension& d, const glm::ivec3& pos, bool drop)
{
    // Taken before the drop test, so the volume leaves the world even when nothing is to fall.
    const std::shared_ptr<const BitVolume> volume = d.world.takeBrokenChisel(pos.x, pos.y, pos.z);
    if (!volume || !drop || !d.entities)
        return;
    for (BlockId material : volume->materials())
        d.entities->spawnDrop(centreOf(pos), itemOfBlock(material), 1);
}

uint32_t containerLootHash(const glm::ivec3& pos, uint32_t seed)
{
    const auto x = static_cast<uint32_t>(pos.x), y = static_cast<uint32_t>(pos.y), z = static_cast<uint32_t>(pos.z);
    // The casts make negative coordinates wrap in a defined way: x = -1 becomes 4294967295, and
    // its product is 4221111203. Other constants would change the loot of each container not yet
    // filled.
    return (z * 83492791u) ^ seed ^ (x * 73856093u) ^ (y * 19349663u);
}

void fillNaturalLoot(Dimension& d, const glm::ivec3& pos, uint32_t worldSeed)
{
    const uint64_t key = positionKey(pos);
    // An entry counts even when its slots are empty, so a chest that was looted is not filled a
    // second time.
    if (d.containers.entries.count(key) != 0)
        return;
    LootKind kind = LootKind::None;
    switch (d.id) {
    case DimId::Overworld:
    case DimId::Inferno:
    case DimId::RevavAri:
    case DimId::Jade:
    case DimId::Weed:
    case DimId::Poop:
    case DimId::Latte:
        kind = static_cast<LootKind>(Structures::lootKindAt(d.generator(), pos));
        break;
    // This dimension has its own lookup; dimensions not listed keep None and get empty slots.
    case DimId::Second:
        kind = SecondContent::lootKindAt(d.seed, pos);
        break;
    default:
        break;
    }
    d.containers.entries[key] = kind != LootKind::None ? LootTable::roll(kind, containerLootHash(pos, worldSeed))
                                          : ContainerStore::Slots{};
}

void fillZodazedLocker(Dimension& d, const glm::ivec3& pos, std::optional<uint8_t> state)
{
    // With a state given the world is not read here, so the check also passes once the cell no
    // longer holds the locker.
    if (!state) {
        if (d.world.getBlock(pos.x, pos.y, pos.z) != BlockId::ZodazedSchoolLocker)
            return;
        state = d.world.getBlockState(pos.x, pos.y, pos.z);
    }
    const uint64_t key = positionKey(pos);
    if (d.containers.entries.count(key) != 0)
        return;
    // Hashed with the dimension's seed, while chests use the worldSeed passed in; changing either
    // one changes what containers not yet filled will hold.
    d.containers.entries[key] = LootTable::naturalZodazedLocker(d.generator(), pos, *state)
                                    ? LootTable::roll(LootKind::ZodazedLocker, containerLootHash(pos, d.seed))
                                    : ContainerStore::Slots{};
}

void spillContainer(Dimension& d, const glm::ivec3& pos, BlockId block, uint8_t state, bool spill,
                    uint32_t worldSeed)
{
    if (!MachineSimulation::holdsContainer(block))
        return;
    // The fill has to come before the contents are taken, or a generated chest nobody opened would
    // spill nothing.
    if (spill && block == BlockId::Chest)
        fillNaturalLoot(d, pos, worldSeed);
    if (spill && block == BlockId::ZodazedSchoolLocker)
        fillZodazedLocker(d, pos, state);
    // Runs without spill too, so the stored contents are taken out even when nothing falls.
    const std::vector<ItemStack> taken =
        MachineSimulation::takeBrokenContents(block, pos, d.containers, &d.automationVaults);
    if (!spill || !d.entities)
        return;
    for (const ItemStack& stack : taken)
        d.entities->spawnDrop(centreOf(pos), stack, glm::vec3(0.0f));
}

void breakBlockBySystem(Dimension& d, const glm::ivec3& pos, BlockId block, uint8_t state, bool drop,
                        const SystemBreakContext& ctx)
{
    if (ctx.isClient)
        return;
    if (block == BlockId::ChiseledBlock)
        dropChiselMaterials(d, pos, true);
    spillContainer(d, pos, block, state, true, ctx.worldSeed);
    // Only the block's own items depend on drop; chisel materials above and grave items below fall
    // either way.
    if (drop && ctx.rng != nullptr && d.entities)
        for (const BlockDrop& item : blockDrops(block, state, items::IronPickaxe, *ctx.rng))
            d.entities->spawnDrop(centreOf(pos), item.item, item.count);
    if (block == BlockId::Gravestone) {
        if (std::vector<ItemStack>* grave = d.graves.get(pos)) {
            if (d.entities)
                for (const ItemStack& stack : *grave)
                    if (!stack.empty())
                        d.entities->spawnDrop(glm::vec3(pos) + glm::vec3(0.5f, 0.85f, 0.5f), stack,
                                              glm::vec3(0.0f));
            // Erased after the loop has read the list through its pointer, and also when there are
            // no entities to drop into.
            d.graves.erase(pos);
        }
    }
}

} // namespace tevak2

// Edits of the main loop

namespace tevak2 {

namespace {

ChunkPos chunkOfCell(const glm::ivec3& c)
{
    // The shift rounds down for negative cells: x = -1 gives chunk -1, where -1 / 16 would give 0.
    return ChunkPos{c.x >> 4, c.z >> 4};
}

void relightAndRemesh(Dimension& d, const ChunkPos& c)
{
    d.world.queueRelight(c);
    if (d.cm)
        d.cm->markUrgentRemesh(c);
}

} // namespace

bool applyElementalGearUse(Dimension& d, DimId dim, const glm::ivec3& pos, ItemId item, const HostEditRecorder& record)
{
    // The whole plan is made before the first write, so no change is planned from a half-edited
    // world.
    const ElementalGear::Transform plan = ElementalGear::planBlockUse(d.world, pos, static_cast<uint16_t>(item));
    if (!plan.handled)
        return false;
    for (const ElementalGear::BlockChange& c : plan.changes) {
        d.world.setBlock(c.pos.x, c.pos.y, c.pos.z, c.block);
        d.world.setBlockState(c.pos.x, c.pos.y, c.pos.z, c.state);
        relightAndRemesh(d, chunkOfCell(c.pos));
        if (record)
            record(dim, c.pos, c.block, c.state);
    }
    if (d.entities)
        for (const ItemStack& stack : plan.drops)
            d.entities->spawnDrop(glm::vec3(pos) + glm::vec3(0.5f, 0.8f, 0.5f), stack, glm::vec3(0.0f));
    return true;
}

int carveVacuumCells(Dimension& d, DimId dim, const std::vector<glm::ivec3>& cells, double now,
                     const HostEditRecorder& record)
{
    std::vector<ChunkPos> touched;
    int carved = 0;
    for (const glm::ivec3& c : cells) {
        if (c.y < 0 || c.y >= 256)
            continue;
        // Read before the write, since the light edit needs the former block. A cell listed twice
        // reads as air the second time and is not counted again.
        const BlockId old = d.world.getBlock(c.x, c.y, c.z);
        if (old == BlockId::Air)
            continue;
        d.world.setBlockWithState(c.x, c.y, c.z, BlockId::Air, 0);
        if (Lighting::incrementalEnabled())
            Lighting::editLight(d.world, c.x, c.y, c.z, old, BlockId::Air);
        if (d.fluid)
            d.fluid->scheduleAround(c, now);
        if (d.fire)
            d.fire->scheduleAround(c, now);
        const ChunkPos chunk = chunkOfCell(c);
        if (std::find(touched.begin(), touched.end(), chunk) == touched.end())
            touched.push_back(chunk);
        if (record)
            record(dim, c, BlockId::Air, 0);
        ++carved;
    }
    for (const ChunkPos& chunk : touched)
        relightAndRemesh(d, chunk);
    return carved;
}

int carveVacuum(Dimension& d, DimId dim, const glm::ivec3& pos, double now, const HostEditRecorder& record)
{
    return carveVacuumCells(d, dim, SuperSucky::carveCells(pos), now, record);
}

void applyFloraOutput(FloraApply& to, Flora::TickOutput& output, bool budgeted)
{
    World& world = to.dim.world;
    for (const Flora::Edit& e : output.edits) {
        // Breaking here gives up the rest of the plan, as both lists are cleared at the end. A
        // budget of 2.5 pays for two edits and stops at 0.5.
        if (budgeted && (to.budget == nullptr || *to.budget < 1.0f))
            break;
        if (world.getBlock(e.pos.x, e.pos.y, e.pos.z) != e.expect)
            continue; // the cell changed since the plan: it costs nothing
        world.setBlock(e.pos.x, e.pos.y, e.pos.z, e.block);
        if (to.recordEdit)
            to.recordEdit(e.pos, e.block);
        if (budgeted)
            *to.budget -= 1.0f;
        if (e.block != BlockId::Air || !to.dim.entities)
            continue;
        // Drops are matched to the edit by cell, so those of a skipped edit do not fall.
        for (const Flora::Drop& drop : output.drops)
            if (drop.pos == e.pos)
                to.dim.entities->spawnDrop(glm::vec3(e.pos) + glm::vec3(0.5f), drop.id, drop.count);
    }
    output.edits.clear();
    output.drops.clear();
}

void openContainer(OpenContainer& open, Dimension& d, const glm::ivec3& pos, double now, bool isClient)
{
    open.pos = pos;
    open.open = true;
    ContainerStore::Slots* slots = d.containers.get(pos);
    if (slots == nullptr) {
        d.containers.set(pos, ContainerStore::Slots{});
        slots = d.containers.get(pos);
    }
    // The screen works on a copy, so later changes to open.slots do not reach the store by
    // themselves.
    for (size_t i = 0; i < open.slots.size(); ++i)
        open.slots[i] = (*slots)[i];
    open.locallyOwned = !isClient;
    open.remote = isClient;
    open.openedAt = now;
}

} // namespace tevak2
