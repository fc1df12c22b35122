/*
 * Runs the follow-up work of a block change that has already happened: onBlockBroken and
 * onBlockPlaced look up the current dimension, work through the helpers above them and hand the
 * edit to recordBlockEdit. Without a current dimension both return at once and nothing is
 * recorded. State is shared through BlockHookRefs, whose optional callbacks are tested before each
 * call. Drops, forage finds, plant popping and spawned creatures are limited to the authoritative
 * side, while sounds, particles, wires and the edit record run on clients too. The order inside
 * each hook matters, because later steps can empty the player's hand or change more cells.
 */
#include "server/BlockChanges.h"

#include "block/BlockRegistry.h"
#include "entity/EntityManager.h"
#include "game/progression/Achievements.h"
#include "server/WorldEdits.h"
#include "server/WorldEvents.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "player/Survival.h"
#include "inventory/Inventory.h"
#include "world/BlockDebris.h"
#include "world/ChunkManager.h"
#include "dimension/Dimension.h"
#include "world/machines/JadeMachines.h"
#include "level/LevelData.h"
#include "world/MaterialSounds.h"
#include "world/machines/PowerGrid.h"
#include "world/themed/SchoolDoor.h"
#include "world/themed/TutorialWorld.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tevak2 {

namespace {

// The item whose placement puts the block down (a torch lights as it goes).
ItemId placingItem(BlockId block)
{
    // The torch item puts down whatever placementBlockFor maps it to, so that block is traced back
    // to the torch item; for other blocks the item is the block's own.
    const BlockId torch = BlockId::Torch;
    return block == PlayerController::placementBlockFor(torch) ? itemOfBlock(torch) : itemOfBlock(block);
}

constexpr int kBreakingGround = 1;
constexpr int kTimber = 2;
constexpr int kIceToMeetYou = 46;
// Compared with the generator's biome value cast to int, so it has to stay in step with the biome
// numbering.
constexpr int kIceBiome = 19;
constexpr int kWireReach = 8;
constexpr float kSoundVolume = 0.7f;
constexpr float kJadeSpadeCut = 5.0f;

void say(BlockHookRefs& r, const std::string& line)
{
    r.events.say(line);
}

bool creative(const BlockHookRefs& r)
{
    return r.player.mode == GameMode::Creative;
}

bool authoritative(const BlockHookRefs& r)
{
    // An empty callback counts as authoritative, so single player needs no setup.
    return !r.authoritative || r.authoritative();
}

DimId current(const BlockHookRefs& r, const Dimension& d)
{
    // The edit path's idea of the current dimension wins; the dimension's own id is the fallback
    // when no callback is set.
    return r.edits.currentDim ? r.edits.currentDim() : d.id;
}

bool isLog(BlockId block)
{
    // Matched against the full registry name, so a new kind of log, or a renamed one, earns the
    // timber achievement only once it is listed here.
    static constexpr std::string_view kLogs[] = {"oak_log",    "birch_log",  "spruce_log",  "jungle_log",
                                                 "palm_log",   "rubber_log", "mistwood_log"};
    const std::string_view name = BlockRegistry::get(block).name;
    for (std::string_view log : kLogs)
        if (name == log)
            return true;
    return false;
}

// From a bed's foot towards its head, by facing.
glm::ivec3 bedHeadward(uint8_t state)
{
    static constexpr std::array<glm::ivec3, 4> kDir{glm::ivec3(0, 0, 1), glm::ivec3(-1, 0, 0), glm::ivec3(0, 0, -1),
                                                     glm::ivec3(1, 0, 0)};
    // Bits 1 and 2 of the state hold the facing and bit 3 marks the head half. State 10 (binary
    // 1010) gives (10 >> 1) & 3 = 1, so the head lies one cell towards -x from the foot.
    return kDir[(state >> 1) & 3];
}

void drop(Dimension& d, const glm::vec3& at, ItemId item, int count)
{
    if (d.entities && item != ITEM_NONE && count > 0)
        d.entities->spawnDrop(at, item, count);
}

void burst(BlockHookRefs& r, const glm::vec3& at, const glm::vec3& colour, int count, float speed)
{
    r.events.burst(at, colour, count, speed);
}

// Removes the other cell of a two-cell block when it is still there.
void removeOtherHalf(BlockHookRefs& r, Dimension& d, const glm::ivec3& other, BlockId block)
{
    // If the cell no longer holds the same block, the other half is already gone and whatever
    // stands there now must be left alone.
    if (d.world.getBlock(other.x, other.y, other.z) != block)
        return;
    d.world.setBlock(other.x, other.y, other.z, BlockId::Air);
    // The shift turns block coordinates into chunk coordinates, rounding down for negatives too: x
    // = 35 is chunk 2 and x = -1 is chunk -1.
    d.world.queueRelight({other.x >> 4, other.z >> 4});
    // The second cell needs a record of its own, as the calling hook records only the cell the
    // player changed.
    r.edits.recordBlockEdit(current(r, d), other, BlockId::Air, 0, 0);
}

bool isRespawnPoint(const LevelData& l, DimId dim, const glm::ivec3& cell)
{
    return l.campfireSpawnValid && l.campfireSpawnDim == static_cast<int32_t>(dim) && l.campfireSpawnX == cell.x &&
           l.campfireSpawnY == cell.y && l.campfireSpawnZ == cell.z;
}

void refreshWiresAround(BlockHookRefs& r, Dimension& d, const glm::ivec3& cell)
{
    if (!r.refreshWires)
        return;
    // The changed cell is refreshed unconditionally, because after a break it holds no wire and
    // the scan below would skip it.
    r.refreshWires(d, cell);
    // Scans a cube of 17 x 17 x 17 = 4913 cells centred on the change, so raising kWireReach
    // raises the cost with its cube.
    for (int dy = -kWireReach; dy <= kWireReach; ++dy)
        for (int dz = -kWireReach; dz <= kWireReach; ++dz)
            for (int dx = -kWireReach; dx <= kWireReach; ++dx) {
                const glm::ivec3 c = cell + glm::ivec3(dx, dy, dz);
                if (PowerGrid::isWire(d.world.getBlock(c.x, c.y, c.z)))
                    r.refreshWires(d, c);
            }
}

void spillGrave(Dimension& d, const glm::ivec3& cell, const glm::vec3& centre)
{
    std::vector<ItemStack>* items = d.graves.get(cell);
    if (!items)
        return;
    for (const ItemStack& s : *items)
        if (s.count >= 1 && s.id != ITEM_NONE && d.entities)
            d.entities->spawnDrop(centre + glm::vec3(0.0f, 0.35f, 0.0f), s, glm::vec3(0.0f));
    // Erased only after the loop, which still reads the stacks through the pointer obtained from
    // the store.
    d.graves.erase(cell);
}

void dropsAndForage(BlockHookRefs& r, Dimension& d, const glm::ivec3& cell, BlockId block, uint8_t state,
                    const glm::vec3& centre, ItemId held)
{
    if (r.rollBlockDrops)
        for (const auto& [item, count] : r.rollBlockDrops(block, state, held))
            drop(d, centre, item, count);
    // The forage find is rolled separately from the block's drops, so one break can yield both.
    const ItemId found = r.rollForageFind ? r.rollForageFind(d, cell, block) : ITEM_NONE;
    if (found == ITEM_NONE)
        return;
    drop(d, centre + glm::vec3(0.0f, 0.25f, 0.0f), found, 1);
    if (d.id == DimId::Inferno)
        say(r, found == items::FlyAgaric ? "[INFERNO FORAGE] A fly agaric bursts from the hot rock."
                                         : "[INFERNO FORAGE] A magic mushroom glows inside the hot rock.");
    else if (found == items::FlyAgaric)
        say(r, "[FORAGE] A red-and-white fly agaric was hiding under the grass.");
    else if (found == items::MagicMushroom)
        say(r, "[FORAGE] A neon mushroom was hiding under the grass.");
    else
        say(r, "[FORAGE] An edible mushroom was hiding under the grass.");
}

void shatterJadeSpade(BlockHookRefs& r, ItemId held)
{
    // The held item is the id read before the break's other effects ran, and creative players keep
    // their spade.
    if (creative(r) || held != items::JadeSpade)
        return;
    r.inventory.slot(r.inventory.selectedHotbar()) = ItemStack{};
    Survival::damage(r.player, kJadeSpadeCut);
    r.player.hurtTime = 0.45f;
    say(r, "[JADE SPADE] The brittle shovel shattered and cut you for 5 damage.");
}

void brokenSpecial(BlockHookRefs& r, Dimension& d, const glm::ivec3& cell, BlockId block, uint8_t state,
                   const glm::vec3& centre)
{
    const DimId dim = current(r, d);
    switch (block) {
    case BlockId::Bed: {
        const bool head = (state & 8) != 0;
        // Both halves lead to the foot cell, because a bed's respawn point is stored there.
        // Breaking the head in state 10 at x = 5 gives a foot at x = 6.
        const glm::ivec3 foot = head ? cell - bedHeadward(state) : cell;
        removeOtherHalf(r, d, head ? foot : cell + bedHeadward(state), BlockId::Bed);
        // Compares dimension as well as position, so a bed at the same coordinates in another
        // dimension leaves the spawn alone.
        if (isRespawnPoint(r.level, dim, foot)) {
            r.level.campfireSpawnValid = false;
            say(r, "[SPAWN] Bed spawn cleared.");
        }
        break;
    }
    case BlockId::ZodazedSchoolDoor:
        // The upper half looks one cell down for its partner and the lower half one cell up.
        removeOtherHalf(r, d, cell + glm::ivec3(0, (state & SchoolDoor::kUpper) ? -1 : 1, 0), block);
        break;
    case BlockId::Secondcloud:
        if (authoritative(r) && d.entities) {
            Entity& e = d.entities->spawn(EntityType::Secondman, centre + glm::vec3(0.0f, 0.1f, 0.0f));
            e.angry = true;
            e.alert = 12.0f;
            say(r, "[SECONDCLOUD] A Secondman unfolds from the cloud.");
        }
        break;
    case BlockId::Campfire:
    case BlockId::CampfireLit:
        if (isRespawnPoint(r.level, dim, cell)) {
            r.level.campfireSpawnValid = false;
            say(r, "[SPAWN] Campfire spawn cleared.");
        }
        break;
    default:
        break;
    }
}

// The wires of a multiblock the cell completes or belongs to.
void refreshMultiblock(BlockHookRefs& r, Dimension& d, const glm::ivec3& cell, BlockId block, uint8_t state)
{
    glm::ivec3 controller{0};
    BlockId controllerBlock = BlockId::Air;
    uint8_t facing = 0;
    // First case: the cell already belongs to a multiblock, so block and facing are read from its
    // controller, which may be a different cell.
    if (JadeMachines::multiblockControllerAt(d.world, cell, controller)) {
        controllerBlock = d.world.getBlock(controller.x, controller.y, controller.z);
        facing = d.world.getBlockState(controller.x, controller.y, controller.z) & 3;
    } else if (JadeMachines::isMultiblockController(block) &&
               JadeMachines::structureComplete(d.world, cell, block, state & 3)) {
        // Second case: the cell is itself a controller whose structure is complete, so its own
        // block and state serve.
        controller = cell;
        controllerBlock = block;
        facing = state & 3;
    } else {
        return;
    }
    if (!r.refreshWires)
        return;
    // Part offsets are relative to the controller and depend on its facing, kept in the low two
    // state bits.
    for (const StructurePreviewCell& part : JadeMachines::structurePreview(controllerBlock, facing))
        r.refreshWires(d, controller + part.offset);
}

// The tutorial's bridge lesson counts cobblestone and planks on its gap, up to four.
void countBridgeBlock(BlockHookRefs& r, DimId dim, const glm::ivec3& cell, BlockId block)
{
    if (dim != DimId::Overworld || !TutorialWorld::isSeed(r.seed) ||
        (block != BlockId::Cobblestone && block != BlockId::Planks) || r.level.tutorialStage != 4 ||
        !TutorialWorld::isBridgeBuildCell(cell))
        return;
    // Capping at 3 before adding holds the count at four: 0 becomes 1, 3 becomes 4, and 4 stays 4.
    r.level.tutorialBridgeBlocks = static_cast<uint16_t>(std::min<int>(r.level.tutorialBridgeBlocks, 3) + 1);
    say(r, "[TUTORIAL] Bridge repaired: " + std::to_string(r.level.tutorialBridgeBlocks) + " / 4 blocks");
}

} // namespace

void onBlockBroken(BlockHookRefs& r, const glm::ivec3& cell, BlockId block, uint8_t state)
{
    Dimension* d = r.edits.currentDimension ? r.edits.currentDimension() : nullptr;
    if (!d)
        return;
    const glm::vec3 centre = glm::vec3(cell) + glm::vec3(0.5f);
    // Read before anything else happens, since the spade may shatter further down, yet the drop
    // rolls and the edit record still need the tool that did the breaking.
    const ItemId held = r.inventory.slot(r.inventory.selectedHotbar()).id;
    const bool auth = authoritative(r);
    // Called on clients as well, with the authority passed along so the callback can decide what
    // to do.
    if (r.spillBrokenContainer)
        r.spillBrokenContainer(*d, cell, block, state, auth);
    if (block == BlockId::ChiseledBlock && auth && !creative(r) && r.dropChiselMaterials)
        r.dropChiselMaterials(*d, cell);
    refreshWiresAround(r, *d, cell);
    burst(r, centre, blockParticleColor(block), 14, 3.0f);
    r.events.soundAt(breakSoundFor(BlockRegistry::get(block).sfxMaterial), centre, kSoundVolume);
    unlockAchievement(kBreakingGround);
    if (isLog(block))
        unlockAchievement(kTimber);
    if (block == BlockId::Gravestone)
        spillGrave(*d, cell, centre); // on clients too: the grave lives here
    if (auth && !creative(r))
        dropsAndForage(r, *d, cell, block, state, centre, held);
    // Unlike drops, this also happens in creative mode.
    if (auth && r.popUnsupportedPlants)
        r.popUnsupportedPlants(*d, cell);
    shatterJadeSpade(r, held);
    // Any other half removed here is recorded before the broken cell itself.
    brokenSpecial(r, *d, cell, block, state, centre);
    // Named by the tool that broke it: a shattered spade has left the hand by now.
    r.edits.recordBlockEdit(current(r, *d), cell, BlockId::Air, 0, 0, held);
}

void onBlockPlaced(BlockHookRefs& r, const glm::ivec3& cell, BlockId block, uint8_t state)
{
    Dimension* d = r.edits.currentDimension ? r.edits.currentDimension() : nullptr;
    if (!d)
        return;
    const glm::vec3 centre = glm::vec3(cell) + glm::vec3(0.5f);
    const DimId dim = current(r, *d);
    if (r.refreshWires)
        r.refreshWires(*d, cell);
    refreshMultiblock(r, *d, cell, block, state);
    if (JadeMachines::isMachine(block) || block == BlockId::CreativeBatteryBlock) {
        // Existing contents are kept; an empty store is created only when the cell has none, which
        // also gives rememberType something to write to.
        if (!d->containers.get(cell))
            d->containers.set(cell, ContainerStore::Slots{});
        if (JadeMachines::isMachine(block))
            JadeMachines::rememberType(*d->containers.get(cell), block);
    }
    r.events.soundAt(placeSoundFor(BlockRegistry::get(block).sfxMaterial), centre, kSoundVolume);
    if (block == BlockId::Ice && dim == DimId::Overworld &&
        static_cast<int>(d->generator().biomeAt(cell.x, cell.z)) == kIceBiome)
        unlockAchievement(kIceToMeetYou);
    countBridgeBlock(r, dim, cell, block);
    // The hand's stack is spent before this hook (its last block leaves it
    // empty, and the offhand may have placed): name the block's own item.
    r.edits.recordBlockEdit(dim, cell, block, state, 0, placingItem(block));
    // Comes after the placement is recorded, so the machine's own edit precedes whatever the
    // vacuum changes. Without a callback the reported count is 0.
    if (block == BlockId::SuperSuckyMachine && authoritative(r)) {
        const int n = r.vacuumAround ? r.vacuumAround(*d, cell) : 0;
        burst(r, centre, {0.72f, 0.92f, 1.0f}, 36, 3.2f);
        say(r, "[SUPER SUCKY] Vacuumed " + std::to_string(n) + " blocks and consumed itself.");
    }
}

} // namespace tevak2
