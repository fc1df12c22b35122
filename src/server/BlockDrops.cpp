#include "server/BlockDrops.h"

#include "block/BlockRegistry.h"
#include "block/SlabFill.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "game/sidemodes/MushroomTrip.h"
#include "game/sidemodes/SuperSucky.h"
#include "player/PlayerController.h"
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

using Drops = std::vector<BlockDrop>;

int uniform(std::mt19937& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

Drops one(ItemId item, int32_t count = 1)
{
    return {BlockDrop{item, count}};
}

Drops self(BlockId block, int32_t count = 1)
{
    return one(itemOfBlock(block), count);
}

bool dropsNothing(BlockId b)
{
    return b == BlockId::WeedFunAltar || b == BlockId::Fire || b == BlockId::Secondcloud ||
           b == BlockId::CornGuardSpawner || b == BlockId::ChiseledBlock;
}

// Ores and special blocks that turn into another item whatever the draw.
std::optional<Drops> conversion(BlockId block, ItemId tool, std::mt19937& rng)
{
    switch (block) {
    case BlockId::CoalOre:
        return one(items::Coal, uniform(rng, 1, 4));
    case BlockId::StarCrystalOre:
        return one(items::StarCrystal);
    case BlockId::VibraphoneOre:
        return self(block);
    case BlockId::CreativeBatteryBlock:
        return one(items::CreativeBattery);
    case BlockId::UraniumDeposit:
        return one(items::UraniumRod);
    case BlockId::SiliconCrystal:
        if (tool == items::RubberPickaxe)
            return self(block);
        return one(items::SiliconChunk, uniform(rng, 1, 3));
    case BlockId::KineticOre:
        return one(items::KineticIngot);
    case BlockId::BlockOfConductivity:
        if (tool == items::WireStrippers || tool == items::LunarPliers)
            return one(items::RawWire, uniform(rng, 8, 12));
        return std::nullopt;
    case BlockId::NectarineOre:
        return one(items::NectarineShard, uniform(rng, 2, 5));
    case BlockId::AzuriteOre:
        return one(items::AzuriteGemstone);
    case BlockId::FloatiteOre:
        return one(items::FloatiteGemstone);
    default:
        return std::nullopt;
    }
}

// A crop: its seed while young, then the harvest and more seeds, in that order.
Drops crop(uint8_t state, ItemId seeds, ItemId harvest, int maxSeeds, std::mt19937& rng)
{
    if (state < 2)
        return one(seeds);
    Drops out = one(harvest, uniform(rng, 1, 3));
    out.push_back({seeds, uniform(rng, 1, maxSeeds)});
    return out;
}

Drops stoneDrops(int tier, std::mt19937& rng)
{
    if (tier >= 3)
        return self(BlockId::Stone);
    const bool rare = uniform(rng, 0, 3) == 0;
    if (tier == 2)
        return rare ? self(BlockId::Stone) : self(BlockId::Cobblestone);
    return rare ? one(items::Pebble, 3) : self(BlockId::Cobblestone);
}

// One in n gives the rare item, else the block itself.
Drops oneIn(int n, ItemId rare, BlockId block, std::mt19937& rng)
{
    return uniform(rng, 1, n) == 1 ? one(rare) : self(block);
}

Drops laterRules(BlockId block, uint8_t state, int tier, std::mt19937& rng)
{
    const auto id = static_cast<uint16_t>(block);
    if (id >= static_cast<uint16_t>(BlockId::FireGeodeOre) && id <= static_cast<uint16_t>(BlockId::IceGeodeOre))
        return self(block);
    switch (block) {
    case BlockId::Stone:
        return stoneDrops(tier, rng);
    case BlockId::Campfire:
    case BlockId::CampfireLit:
        return self(BlockId::Campfire);
    case BlockId::TorchLit:
        return self(BlockId::Torch);
    case BlockId::SweetPotatoCrop0:
        return crop(state, items::SweetPotatoSeeds, items::SweetPotato, 3, rng);
    case BlockId::GarlicCrop:
        return crop(state, items::GarlicSeeds, items::Garlic, 2, rng);
    case BlockId::GoldwoodSapling:
        return one(items::GoldenAppleSeeds);
    case BlockId::BerrySapling:
        return one(items::BerrySeeds);
    default:
        break;
    }
    if (BlockRegistry::get(block).shape == BlockShape::Slab && slabFill(block, state) == SlabFill::Full)
        return self(block, 2);
    switch (block) {
    case BlockId::Anthill: {
        Drops out = one(items::Ant, uniform(rng, 3, 7));
        if (uniform(rng, 1, 100) == 1)
            out.push_back({items::FireAnt, 1});
        return out;
    }
    case BlockId::ServerBlock:
        return one(items::FABCOChip, uniform(rng, 1, 3));
    case BlockId::JungleLeaves:
        return oneIn(32, items::CoffeeBeans, block, rng);
    case BlockId::PalmLeaves:
        return oneIn(4, items::Coconut, block, rng);
    case BlockId::RubberWood:
        return oneIn(5, items::Rubber, block, rng);
    case BlockId::SakuraLeaves:
        if (uniform(rng, 1, 100) == 1)
            return one(items::GoldenApple);
        return oneIn(12, items::Berry, block, rng);
    case BlockId::GoldwoodLeaves:
        return oneIn(18, items::GoldenApple, block, rng);
    case BlockId::RubberLog:
        return self(BlockId::RubberWood);
    case BlockId::DeadBush: {
        const int n = uniform(rng, 0, 2);
        return n == 0 ? Drops{} : one(items::Stick, n);
    }
    case BlockId::BrownMushroom:
        return one(items::Mushroom);
    case BlockId::RedMushroom:
        return one(items::FlyAgaric);
    case BlockId::Podzol:
    case BlockId::DirtPath:
        return self(BlockId::Dirt);
    default:
        return self(block);
    }
}

glm::vec3 centreOf(const glm::ivec3& pos)
{
    return glm::vec3(pos) + glm::vec3(0.5f);
}

} // namespace

std::vector<BlockDrop> blockDrops(BlockId block, uint8_t state, ItemId tool, std::mt19937& rng)
{
    const ItemDef& def = ItemRegistry::get(tool);
    const bool pickaxe = tool != ITEM_NONE && def.tool == ToolType::Pickaxe;
    const int tier = pickaxe ? def.toolTier : 0;
    if (block == BlockId::Stone && !pickaxe)
        return one(items::Pebble, 3);
    if (dropsNothing(block))
        return {};
    if (!PlayerController::canHarvestDrop(block, tool))
        return {};
    if (std::optional<Drops> fixed = conversion(block, tool, rng))
        return *fixed;
    return laterRules(block, state, tier, rng);
}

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
    switch (MushroomTrip::forageKind(d.seed, pos.x, pos.z)) {
    case 1: return items::Mushroom;
    case 2: return items::FlyAgaric;
    case 3: return items::MagicMushroom;
    default: return ITEM_NONE;
    }
}

void dropChiselMaterials(Dimension& d, const glm::ivec3& pos, bool drop)
{
    const std::shared_ptr<const BitVolume> volume = d.world.takeBrokenChisel(pos.x, pos.y, pos.z);
    if (!volume || !drop || !d.entities)
        return;
    for (BlockId material : volume->materials())
        d.entities->spawnDrop(centreOf(pos), itemOfBlock(material), 1);
}

uint32_t containerLootHash(const glm::ivec3& pos, uint32_t seed)
{
    const auto x = static_cast<uint32_t>(pos.x), y = static_cast<uint32_t>(pos.y), z = static_cast<uint32_t>(pos.z);
    return (z * 83492791u) ^ seed ^ (x * 73856093u) ^ (y * 19349663u);
}

void fillNaturalLoot(Dimension& d, const glm::ivec3& pos, uint32_t worldSeed)
{
    const uint64_t key = positionKey(pos);
    if (d.containers.entries.count(key) != 0)
        return;
    LootKind kind = LootKind::None;
    switch (d.id) {
    case DimId::Overworld:
    case DimId::RevavAri:
    case DimId::Jade:
    case DimId::Poop:
    case DimId::Latte:
        kind = static_cast<LootKind>(Structures::lootKindAt(d.generator(), pos));
        break;
    case DimId::Second:
        kind = static_cast<LootKind>(SecondContent::lootKindAt(d.seed, pos));
        break;
    default:
        break;
    }
    d.containers.entries[key] = kind != LootKind::None ? LootTable::roll(kind, containerLootHash(pos, worldSeed))
                                          : ContainerStore::Slots{};
}

void fillZodazedLocker(Dimension& d, const glm::ivec3& pos, std::optional<uint8_t> state)
{
    if (!state) {
        if (d.world.getBlock(pos.x, pos.y, pos.z) != BlockId::ZodazedSchoolLocker)
            return;
        state = d.world.getBlockState(pos.x, pos.y, pos.z);
    }
    const uint64_t key = positionKey(pos);
    if (d.containers.entries.count(key) != 0)
        return;
    d.containers.entries[key] = LootTable::naturalZodazedLocker(d.generator(), pos, *state)
                                    ? LootTable::roll(LootKind::ZodazedLocker, containerLootHash(pos, d.seed))
                                    : ContainerStore::Slots{};
}

void spillContainer(Dimension& d, const glm::ivec3& pos, BlockId block, uint8_t state, bool spill,
                    uint32_t worldSeed)
{
    if (!MachineSimulation::holdsContainer(block))
        return;
    if (spill && block == BlockId::Chest)
        fillNaturalLoot(d, pos, worldSeed);
    if (spill && block == BlockId::ZodazedSchoolLocker)
        fillZodazedLocker(d, pos, state);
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
    for (size_t i = 0; i < open.slots.size(); ++i)
        open.slots[i] = (*slots)[i];
    open.locallyOwned = !isClient;
    open.remote = isClient;
    open.openedAt = now;
}

} // namespace tevak2
