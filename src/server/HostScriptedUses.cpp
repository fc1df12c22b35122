// The themed content's scripted interactions on the host, one row each, in the
// order they are tried.

#include "server/GuestEdits.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "collision/LiquidGun.h"
#include "entity/EntityManager.h"
#include "block/SpawnEggs.h"
#include "game/explosives/TntSystem.h"
#include "server/DeathPlaces.h"
#include "server/PipeNetwork.h"
#include "server/PlantGrowth.h"
#include "server/SaplingGrowth.h"
#include "server/HeartCarving.h"
#include "net/Host.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "dimension/Dimension.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Flora.h"
#include "world/machines/Campfire.h"
#include "world/machines/JadeMachines.h"
#include "level/LevelData.h"
#include "world/structures/LootTable.h"
#include "world/machines/PowerGrid.h"
#include "world/themed/ScatlingCampaign.h"
#include "world/machines/VoroRadeveve.h"
#include "world/Bed.h"
#include "world/themed/SchoolDoor.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

using Effect = bool (*)(const ScriptedEdit&, ScriptedOutcome&);

constexpr uint8_t kPlayerUseFlag = 0x80;
constexpr uint8_t kSewerUseFlag = 0x40;
constexpr int8_t kAnyDim = -1;
constexpr float kCatClearance = 1.0f;
constexpr uint8_t kTreasureClaimed = 0x04;
constexpr uint8_t kEverlastingFire = 0x80;
// Refund rule of the locked chest: the held item, when it is a dungeon key.
constexpr ItemId kHeldKey = 0xFFFE;
// Refund rule of the campfire: the held item, when it is a raw food.
constexpr ItemId kHeldFood = 0xFFFD;
constexpr uint8_t kGateContainerKind = 3;

struct Row {
    BlockId block;
    int8_t dim;        // kAnyDim: every dimension
    bool placed;       // matches a placement of the block, not a use of it
    bool spectators;   // a Spectator may use it too
    ItemId item;       // the item the sender must hold; ITEM_NONE: any
    ItemId refund;     // given back on a refusal when the sender held it
    Effect effect;     // false refuses: echo (and the refund)
};

glm::vec3 cellCentre(const net::ClientEdit& e)
{
    return {static_cast<float>(e.x) + 0.5f, static_cast<float>(e.y) + 0.5f, static_cast<float>(e.z) + 0.5f};
}

glm::vec3 onTop(const net::ClientEdit& e, float above)
{
    return {static_cast<float>(e.x) + 0.5f, static_cast<float>(e.y) + above, static_cast<float>(e.z) + 0.5f};
}

bool anyLiving(const Dimension& d, EntityType type)
{
    if (!d.entities)
        return false;
    for (const Entity& m : d.entities->entities())
        if (m.alive && m.type == type)
            return true;
    return false;
}

Entity* spawnAt(const Dimension& d, EntityType type, const glm::vec3& at)
{
    return d.entities ? &d.entities->spawn(type, at) : nullptr;
}

bool setState(const ScriptedEdit& e, ScriptedOutcome& o, BlockId block, uint8_t state)
{
    o.write = true;
    o.block = block;
    o.state = state;
    return true;
}

// The rows' effects

bool sleepyStar(const ScriptedEdit& e, ScriptedOutcome&)
{
    if (anyLiving(e.dim, EntityType::SleepyStar))
        return false;
    return spawnAt(e.dim, EntityType::SleepyStar, onTop(e.edit, 1.0f)) != nullptr;
}

bool catCreator(const ScriptedEdit& e, ScriptedOutcome& o)
{
    const glm::vec3 centre = cellCentre(e.edit);
    if (e.dim.entities)
        for (const Entity& m : e.dim.entities->entities())
            if (m.alive && m.type == EntityType::VESPIR && glm::distance(m.pos, centre) <= kCatClearance) {
                o.echo = true;
                return true;
            }
    Entity* cat = spawnAt(e.dim, EntityType::VESPIR, onTop(e.edit, 1.0f));
    if (cat != nullptr) {
        cat->homePos = centre;
        cat->homeRadius = 10.0f;
    }
    o.echo = true; // the creator itself does not change
    return true;
}

bool dungwormEgg(const ScriptedEdit& e, ScriptedOutcome& o)
{
    spawnAt(e.dim, EntityType::Dungworm, onTop(e.edit, 1.0f));
    return setState(e, o, BlockId::Air, 0);
}

bool pipeValve(const ScriptedEdit& e, ScriptedOutcome& o)
{
    const auto bare = static_cast<uint8_t>(e.edit.state & ~(kPlayerUseFlag | kSewerUseFlag));
    return setState(e, o, BlockId::PipeValve, static_cast<uint8_t>(bare ^ 1u));
}

bool methaneVent(const ScriptedEdit& e, ScriptedOutcome& o)
{
    if (e.currentState != 0)
        return false;
    o.grants.push_back({items::MethaneCanister, 1});
    return setState(e, o, BlockId::MethaneVent, 1);
}

bool wateryStool(const ScriptedEdit& e, ScriptedOutcome& o)
{
    Entity* raft = spawnAt(e.dim, EntityType::ScatlingRaft, onTop(e.edit, -0.35f));
    if (raft == nullptr)
        return false;
    raft->yaw = e.senderYaw;
    o.echo = true;
    return true;
}

// A mutant slurry crop grows with fertilizer and is harvested once grown.
bool slurryCrop(const ScriptedEdit& e, ScriptedOutcome& o)
{
    const ItemId held = e.edit.heldItem;
    if (held != ITEM_NONE && held != items::SepticFertilizer)
        return false;
    const int stage = e.currentState & 3;
    if (stage >= 2) {
        o.heldKept = true;
        const uint32_t mix = e.worldSeed ^ static_cast<uint32_t>(e.edit.z * 17 + e.edit.x * 31);
        o.grants.push_back({items::MutantCorn, 2 + static_cast<int32_t>(mix % 3u)});
        o.grants.push_back({items::SlurryBulb, 1});
        return setState(e, o, BlockId::Air, 0);
    }
    if (held != items::SepticFertilizer)
        return false;
    return setState(e, o, BlockId::MutantSlurryCrop, static_cast<uint8_t>((e.currentState & ~3) | 2));
}

bool slurryPlanter(const ScriptedEdit& e, ScriptedOutcome& o)
{
    const BlockId above = e.dim.world.getBlock(e.edit.x, e.edit.y + 1, e.edit.z);
    const BlockDef& def = BlockRegistry::get(above);
    if (!def.isAir() && !def.replaceable)
        return false;
    o.writeAbove = true;
    o.blockAbove = BlockId::MutantSlurryCrop;
    o.echo = true;
    return true;
}

// The saturator works with berry extract: the guest's pack must hold berries, as its hand must alone.
bool berriesCounted(const ScriptedEdit& e)
{
    return !e.packCount || e.packCount(items::Berry) > 0;
}
// One use in five takes a berry; the host draws it, as the player's own game does alone.
void drawBerry(const ScriptedEdit& e, ScriptedOutcome& o)
{
    if (e.mode != GameMode::Creative && e.dim.entities && static_cast<int>(e.dim.entities->uniform() * 5.0f) == 0)
        o.taken = items::Berry;
}
bool softenMarble(const ScriptedEdit& e, ScriptedOutcome& o)
{
    if (!berriesCounted(e))
        return false;
    drawBerry(e, o);
    return setState(e, o, BlockId::SoftLavenderMarble, 0);
}
bool saturateLog(const ScriptedEdit& e, ScriptedOutcome& o)
{
    if (!berriesCounted(e))
        return false;
    drawBerry(e, o);
    return setState(e, o, BlockId::RubberWood, 0);
}
bool tillGrass(const ScriptedEdit& e, ScriptedOutcome& o) { return setState(e, o, BlockId::TilledSakuraGrass, 0); }
bool ballIntoBucket(const ScriptedEdit& e, ScriptedOutcome& o) { return setState(e, o, BlockId::YogaBall, 0); }

// A current turns to the next of its six facings.
bool turnCurrent(const ScriptedEdit& e, ScriptedOutcome& o)
{
    const uint8_t s = e.currentState;
    return setState(e, o, e.current, static_cast<uint8_t>((s & ~7u) | (((s & 7u) + 1u) % 6u)));
}

// A school door swings, both halves; the sender's game kept its own body out of the way.
bool schoolDoor(const ScriptedEdit& e, ScriptedOutcome& o)
{
    const glm::ivec3 cell(e.edit.x, e.edit.y, e.edit.z);
    const bool open = (e.currentState & SchoolDoor::kOpen) == 0;
    const bool moved = SchoolDoor::setOpen(e.dim.world, cell, open, [&e](const glm::ivec3& c, BlockId block, uint8_t state) {
        if (e.record != nullptr && *e.record)
            (*e.record)(static_cast<DimId>(e.edit.dimension), c, block, state);
    });
    if (!moved)
        return false;
    relightAround(e.dim, cell);
    o.echo = true;
    return true;
}

// Any shovel makes a path of the ground, and a plant rooted on it goes.
bool shovelPath(const ScriptedEdit& e, ScriptedOutcome& o)
{
    const ItemId held = e.edit.heldItem;
    if (held == ITEM_NONE || held >= ItemRegistry::count() || ItemRegistry::get(held).tool != ToolType::Shovel)
        return false;
    if (Flora::isRootedPlant(e.dim.world.getBlock(e.edit.x, e.edit.y + 1, e.edit.z))) {
        o.writeAbove = true;
        o.blockAbove = BlockId::Air;
    }
    return setState(e, o, BlockId::DirtPath, 0);
}

// Soap washes every gel block of the 3x3x3 around the cell it touched.
bool soapGel(const ScriptedEdit& e, ScriptedOutcome& o)
{
    o.cleared = gelCellsAround(e.dim.world, glm::ivec3(e.edit.x, e.edit.y, e.edit.z));
    return !o.cleared.empty();
}

// The raw food the guest held and spent as it asked goes onto the fire when it
// has room; its block stays as it is. (The hand the host sees may already be
// empty: the request comes with the state after the last one was spent.)
bool campfireFood(const ScriptedEdit& e, ScriptedOutcome& o)
{
    const ItemId food = e.edit.heldItem;
    if (Campfire::cookResult(food) == ITEM_NONE ||
        !Campfire::addFood(e.dim.containers.at(glm::ivec3(e.edit.x, e.edit.y, e.edit.z)), food))
        return false;
    o.echo = true;
    return true;
}

// Raw food cooks on a lit campfire; any other use sets the sender's spawn there.
bool litCampfire(const ScriptedEdit& e, ScriptedOutcome& o)
{
    if (Campfire::cookResult(e.edit.heldItem) != ITEM_NONE)
        return campfireFood(e, o);
    const glm::ivec3 cell(e.edit.x, e.edit.y, e.edit.z);
    bool bed = false;
    if (spawnAnchorUsable(e.dim.world, cell, bed))
        o.spawnAnchor = cell;
    o.echo = true;
    return true;
}

// Saplings go only on tilled sakura grass, into a cell that may be overwritten.
bool plantSapling(const ScriptedEdit& e, ScriptedOutcome& o, BlockId sapling)
{
    const BlockDef& there = BlockRegistry::get(e.current);
    if (e.dim.world.getBlock(e.edit.x, e.edit.y - 1, e.edit.z) != BlockId::TilledSakuraGrass ||
        (!there.isAir() && !there.replaceable))
        return false;
    return setState(e, o, sapling, 0);
}
// Bone meal on a ripe sapling: the host grows the tree and sends its cells.
bool ripeSapling(const ScriptedEdit& e, ScriptedOutcome& o)
{
    const glm::ivec3 cell(e.edit.x, e.edit.y, e.edit.z);
    if (e.currentState < 2)
        return false;
    const std::vector<glm::ivec3> grown = growSapling(e.dim.world, cell, e.current, e.worldSeed);
    if (grown.empty())
        return false;
    relightAround(e.dim, cell);
    if (e.record != nullptr && *e.record)
        for (const glm::ivec3& c : grown)
            (*e.record)(static_cast<DimId>(e.edit.dimension), c, e.dim.world.getBlock(c.x, c.y, c.z),
                        e.dim.world.getBlockState(c.x, c.y, c.z));
    o.echo = true;
    return true;
}
bool berrySapling(const ScriptedEdit& e, ScriptedOutcome& o) { return plantSapling(e, o, BlockId::BerrySapling); }
bool goldwoodSapling(const ScriptedEdit& e, ScriptedOutcome& o) { return plantSapling(e, o, BlockId::GoldwoodSapling); }

// An overworld night is skipped; the sender's spawn goes to the bed, in any
// world, when its respawn would take it.
bool bed(const ScriptedEdit& e, ScriptedOutcome& o)
{
    const glm::ivec3 foot = Bed::foot(glm::ivec3(e.edit.x, e.edit.y, e.edit.z), e.currentState);
    bool whole = false;
    if (spawnAnchorUsable(e.dim.world, foot, whole))
        o.spawnAnchor = foot;
    const bool overworld = e.edit.dimension == static_cast<uint8_t>(DimId::Overworld);
    if (overworld && e.timeOfDay != nullptr && bedNight(*e.timeOfDay))
        *e.timeOfDay = 0.25f;
    o.echo = true;
    return true;
}

bool dungeonCore(const ScriptedEdit& e, ScriptedOutcome& o, EntityType boss)
{
    if (e.currentState != 0 || anyLiving(e.dim, boss))
        return false;
    spawnAt(e.dim, boss, cellCentre(e.edit) + glm::vec3(0.0f, 1.4f, 0.0f));
    return setState(e, o, e.current, 1);
}
bool bronzeCore(const ScriptedEdit& e, ScriptedOutcome& o) { return dungeonCore(e, o, EntityType::SlabGolem); }
bool silverCore(const ScriptedEdit& e, ScriptedOutcome& o) { return dungeonCore(e, o, EntityType::SkyMatron); }
bool goldCore(const ScriptedEdit& e, ScriptedOutcome& o) { return dungeonCore(e, o, EntityType::SolarWarden); }

// Creative only: an infinite source placed where the sender's hand, as the host
// last saw it, holds one. The write refreshes the wires, light and mesh there.
bool creativeBatteryBlock(const ScriptedEdit& e, ScriptedOutcome& o)
{
    const BlockDef& there = BlockRegistry::get(e.current);
    if (e.mode != GameMode::Creative || e.replicatedHeld != items::CreativeBattery || !there.replaceable ||
        there.liquid)
        return false;
    const glm::ivec3 cell(e.edit.x, e.edit.y, e.edit.z);
    if (!e.dim.containers.get(cell))
        e.dim.containers.set(cell, ContainerStore::Slots{});
    return setState(e, o, BlockId::CreativeBatteryBlock, 0);
}

// Creative only: a creative battery on a wire makes the wire a source. The
// block itself does not change.
bool creativeWire(const ScriptedEdit& e, ScriptedOutcome& o)
{
    if (e.mode != GameMode::Creative)
        return false;
    const glm::ivec3 cell(e.edit.x, e.edit.y, e.edit.z);
    if (!e.dim.containers.get(cell))
        e.dim.containers.set(cell, ContainerStore::Slots{});
    PowerGrid::attachCreativeBattery(*e.dim.containers.get(cell));
    o.echo = true;
    return true;
}

// A treasure opens once; its reward is the one of the state it had before.
bool cirrusTreasure(const ScriptedEdit& e, ScriptedOutcome& o)
{
    if ((e.currentState & kTreasureClaimed) != 0)
        return false;
    for (const ItemStack& s : LootTable::chickenStarsTreasure(e.currentState))
        if (!s.empty())
            o.grants.push_back({s.id, s.count});
    return setState(e, o, BlockId::CirrusTreasureChest, static_cast<uint8_t>(e.currentState | kTreasureClaimed));
}

// One raid at a time: six raiders on a ring around the altar, hunting the
// sender for a minute.
bool homeroomRaid(const ScriptedEdit& e, ScriptedOutcome&)
{
    if (!e.dim.entities || anyLiving(e.dim, EntityType::HomeroomRaider))
        return false;
    spawnHomeroomRaid(*e.dim.entities, glm::ivec3(e.edit.x, e.edit.y, e.edit.z), *e.eye);
    return true;
}

// Fire only from flint and steel, into a cell fire may take; on ashrock it
// never burns out.
bool lightFire(const ScriptedEdit& e, ScriptedOutcome& o)
{
    const glm::ivec3 cell(e.edit.x, e.edit.y, e.edit.z);
    const bool builds = PlayerController::buildsInMode(e.mode, e.dim.id);
    if (!validFireIgnition(e.dim.world, cell, *e.eye, e.edit.heldItem, builds, std::sqrt(e.reach2)))
        return false;
    const bool onAshrock = e.dim.world.getBlock(cell.x, cell.y - 1, cell.z) == BlockId::Ashrock;
    return setState(e, o, BlockId::Fire, onAshrock ? kEverlastingFire : 0);
}

// Dungeon runs

glm::ivec3 cellOf(const net::ClientEdit& e) { return {e.x, e.y, e.z}; }

void companionsFollow(const ScriptedEdit& e, Dimension& to, const glm::vec3& arrival)
{
    const ScriptedReach& r = *e.reach;
    if (r.moveCompanions && e.dim.entities && to.entities)
        r.moveCompanions(e.edit.clientId, *e.dim.entities, *to.entities, to.id, e.senderPos, arrival);
}

// A Jade gate holding a processed stone and its charge opens its run (paid
// from the gate's elen) or joins the one open there, and takes the sender in.
// A join is free but still needs the charge, as the host's own player does.
bool dungeonGate(const ScriptedEdit& e, ScriptedOutcome&)
{
    ScriptedReach* r = e.reach;
    if (r == nullptr || r->dungeons == nullptr || r->runOfClient == nullptr || !r->dimensionFor ||
        !r->transitionClient)
        return false;
    const glm::ivec3 gate = cellOf(e.edit);
    ContainerStore::Slots* slots = e.dim.containers.get(gate);
    if (slots == nullptr)
        return false;
    const ItemId stone = (*slots)[0].empty() ? ITEM_NONE : (*slots)[0].id;
    const int cost = VoroRadeveve::elenCostForStone(stone);
    if (VoroRadeveve::elementForStone(stone) < 0 || cost < 1)
        return false;
    if (PowerGrid::elen(*slots) < cost)
        return false;
    Dimension* maze = r->dimensionFor(DimId::Dungeon);
    if (maze == nullptr)
        return false;
    const VoroRadeveve::CreateResult run = r->dungeons->create(*maze, gate, stone, e.worldSeed);
    if (!run.ok || !run.dimension)
        return false;
    if (r->createDungeonRunDimension)
        r->createDungeonRunDimension(run.dimension, run.runId);
    const uint8_t client = e.edit.clientId;
    const auto before = r->runOfClient->find(client);
    const uint32_t previous = before != r->runOfClient->end() ? before->second : 0;
    (*r->runOfClient)[client] = run.runId;
    if (r->setClientGroup)
        r->setClientGroup(client, run.runId);
    if (!run.joinedExisting) {
        PowerGrid::addElen(*slots, -cost, JadeMachines::elenCapacity(BlockId::DungeonGate));
        if (r->broadcastContainer)
            r->broadcastContainer(e.dim.id, gate, *slots, kGateContainerKind);
    }
    if (!r->transitionClient(client, DimId::Dungeon, run.spawn)) {
        // The guest never got in: it is not counted inside the run.
        if (previous != 0)
            (*r->runOfClient)[client] = previous;
        else
            r->runOfClient->erase(client);
        if (r->setClientGroup)
            r->setClientGroup(client, previous);
        return false;
    }
    companionsFollow(e, *run.dimension, run.spawn);
    return true;
}

// The exit gate inside a run takes the sender back beside the gate the run
// was opened from.
bool dungeonExit(const ScriptedEdit& e, ScriptedOutcome&)
{
    ScriptedReach* r = e.reach;
    if (r == nullptr || r->dungeons == nullptr || !r->dimensionFor || !r->transitionClient)
        return false;
    const VoroRadeveve::Run* run = r->dungeons->runForExitGate(e.dim, cellOf(e.edit));
    Dimension* jade = run != nullptr ? r->dimensionFor(DimId::Jade) : nullptr;
    if (jade == nullptr)
        return false;
    const glm::vec3 at =
        VoroRadeveve::safeReturnPosition(jade->world, run->sourceGate);
    if (!r->transitionClient(e.edit.clientId, DimId::Jade, at))
        return false;
    companionsFollow(e, *jade, at);
    if (r->leaveRun)
        r->leaveRun(e.edit.clientId); // may end the run and its world: nothing of it is used after
    return true;
}

// A key in a run's locked chest; the opened chest is seen by the whole run.
bool lockedChest(const ScriptedEdit& e, ScriptedOutcome& o)
{
    const glm::ivec3 cell = cellOf(e.edit);
    if (e.reach == nullptr || e.reach->dungeons == nullptr ||
        !e.reach->dungeons->unlockChest(e.dim, cell, e.edit.heldItem))
        return false;
    o.toRunGroup = true;
    return setState(e, o, BlockId::ElementalChest, e.dim.world.getBlockState(cell.x, cell.y, cell.z));
}

// The sewer

ScatlingCampaignState* campaignOf(const ScriptedEdit& e)
{
    return e.reach != nullptr && e.reach->level != nullptr ? &e.reach->level->scatlingCampaign : nullptr;
}

// A pipe terminal rides the sender to the nearest landmark of the network.
bool pipeTerminal(const ScriptedEdit& e, ScriptedOutcome& o)
{
    ScriptedReach* r = e.reach;
    if (r != nullptr && r->level != nullptr && r->transitionClient) {
        const PipeDestination d = pipeNetworkDestination(&e.dim, *r->level, e.senderPos);
        if (d.found)
            r->transitionClient(e.edit.clientId, DimId::Poop, d.destination);
    }
    o.echo = true;
    return true;
}

bool grandPurifier(const ScriptedEdit& e, ScriptedOutcome& o)
{
    ScatlingCampaignState* c = campaignOf(e);
    if (c == nullptr || !ScatlingCampaign::purifierReady(*c) ||
        c->purifierChoice != static_cast<uint8_t>(PurifierChoice::Undecided))
        return false;
    c->purifierChoice = static_cast<uint8_t>(PurifierChoice::Restore);
    return setState(e, o, BlockId::GrandPurifier, 1);
}

// The pump and the pedestal act once, from state 0, and only while the host's
// own player is in the sewer.
bool sewerStationReady(const ScriptedEdit& e)
{
    const auto bare = static_cast<uint8_t>(e.edit.state & ~(kPlayerUseFlag | kSewerUseFlag));
    return campaignOf(e) != nullptr && e.reach->localDim == DimId::Poop && e.currentState == 0 && bare == 0;
}

bool pumpStation(const ScriptedEdit& e, ScriptedOutcome& o)
{
    if (!sewerStationReady(e))
        return false;
    ScatlingCampaign::countPumpRepaired(*campaignOf(e));
    return setState(e, o, BlockId::PumpStation, 1);
}

bool preFlushPedestal(const ScriptedEdit& e, ScriptedOutcome& o)
{
    if (!sewerStationReady(e))
        return false;
    ScatlingCampaign::countRelicRecovered(*campaignOf(e));
    o.grants.push_back({items::PreFlushRelic, 1});
    return setState(e, o, BlockId::PreFlushPedestal, 1);
}

// Tried ahead of the heart tools and the table below.
const Row kBatteryPlacement = {BlockId::CreativeBatteryBlock, kAnyDim, true, false, ITEM_NONE, ITEM_NONE,
                               creativeBatteryBlock};

// The rows in the order they are tried.
// Tried only for a use with bone meal in the hand, so other uses of a sapling keep their rows.
const Row kRipeSaplings[] = {
    {BlockId::BerrySapling, kAnyDim, false, false, items::BoneMeal, items::BoneMeal, ripeSapling},
    {BlockId::GoldwoodSapling, kAnyDim, false, false, items::BoneMeal, items::BoneMeal, ripeSapling},
};
const Row kRows[] = {
    {BlockId::Wire, kAnyDim, false, false, items::CreativeBattery, ITEM_NONE, creativeWire},
    {BlockId::ItemTransferWire, kAnyDim, false, false, items::CreativeBattery, ITEM_NONE, creativeWire},
    {BlockId::CirrusTreasureChest, 11, false, false, ITEM_NONE, ITEM_NONE, cirrusTreasure},
    {BlockId::BronzeDungeonCore, 11, false, false, ITEM_NONE, ITEM_NONE, bronzeCore},
    {BlockId::SilverDungeonCore, 11, false, false, ITEM_NONE, ITEM_NONE, silverCore},
    {BlockId::GoldDungeonCore, 11, false, false, ITEM_NONE, ITEM_NONE, goldCore},
    {BlockId::JadeCityCatCreator, 4, false, false, ITEM_NONE, ITEM_NONE, catCreator},
    {BlockId::DungeonGate, 4, false, false, ITEM_NONE, ITEM_NONE, dungeonGate},
    {BlockId::DungeonGate, 10, false, false, ITEM_NONE, ITEM_NONE, dungeonExit},
    {BlockId::LockedElementalChest, 10, false, false, ITEM_NONE, kHeldKey, lockedChest},
    {BlockId::HomeroomAltar, 0, false, false, items::HomeroomRaidActivator, items::HomeroomRaidActivator, homeroomRaid},
    {BlockId::SleepyStarAltar, 3, false, false, items::StarCrystal, items::StarCrystal, sleepyStar},
    {BlockId::SewerPipeTerminal, 9, false, false, ITEM_NONE, ITEM_NONE, pipeTerminal},
    {BlockId::MutantSlurryCrop, 9, false, false, ITEM_NONE, items::SepticFertilizer, slurryCrop},
    {BlockId::FloatingSlurryPlanter, 9, false, false, items::SlurryBulb, items::SlurryBulb, slurryPlanter},
    {BlockId::DungwormEgg, 9, false, false, ITEM_NONE, ITEM_NONE, dungwormEgg},
    {BlockId::GrandPurifier, 9, false, false, items::ClogHeart, items::ClogHeart, grandPurifier},
    {BlockId::PumpStation, 9, false, false, ITEM_NONE, ITEM_NONE, pumpStation},
    {BlockId::PreFlushPedestal, 9, false, true, ITEM_NONE, ITEM_NONE, preFlushPedestal},
    {BlockId::PipeValve, 9, false, false, ITEM_NONE, ITEM_NONE, pipeValve},
    {BlockId::MethaneVent, 9, false, false, items::EmptyCanister, items::EmptyCanister, methaneVent},
    {BlockId::WateryStool, 9, false, false, items::ScatlingRaft, items::ScatlingRaft, wateryStool},
    // The saturator and the tiller are tools: a use spends neither, so a refused one gives nothing back.
    {BlockId::LavenderMarble, 4, false, false, items::Saturator, ITEM_NONE, softenMarble},
    {BlockId::SakuraWood, 4, false, false, items::Saturator, ITEM_NONE, saturateLog},
    {BlockId::SakuraGrass, 4, false, false, items::FlintTiller, ITEM_NONE, tillGrass},
    {BlockId::Grass, kAnyDim, false, false, ITEM_NONE, ITEM_NONE, shovelPath},
    {BlockId::Dirt, kAnyDim, false, false, ITEM_NONE, ITEM_NONE, shovelPath},
    {BlockId::CoarseDirt, kAnyDim, false, false, ITEM_NONE, ITEM_NONE, shovelPath},
    {BlockId::Podzol, kAnyDim, false, false, ITEM_NONE, ITEM_NONE, shovelPath},
    {BlockId::BerrySapling, 4, true, false, items::BerrySeeds, items::BerrySeeds, berrySapling},
    {BlockId::GoldwoodSapling, 4, true, false, items::GoldenAppleSeeds, items::GoldenAppleSeeds, goldwoodSapling},
    {BlockId::Bed, kAnyDim, false, false, ITEM_NONE, ITEM_NONE, bed},
    {BlockId::BucketBlock, kAnyDim, false, false, itemOfBlock(BlockId::YogaBall), itemOfBlock(BlockId::YogaBall),
     ballIntoBucket},
    {BlockId::ZodazedSchoolDoor, kAnyDim, false, false, ITEM_NONE, ITEM_NONE, schoolDoor},
    {BlockId::ZodazedFall, kAnyDim, false, false, ITEM_NONE, ITEM_NONE, turnCurrent},
    {BlockId::CompactZodazedFall, kAnyDim, false, false, ITEM_NONE, ITEM_NONE, turnCurrent},
    {BlockId::Campfire, kAnyDim, false, false, ITEM_NONE, kHeldFood, campfireFood},
    {BlockId::CampfireLit, kAnyDim, false, false, ITEM_NONE, kHeldFood, litCampfire},
    {BlockId::Fire, kAnyDim, true, false, ITEM_NONE, ITEM_NONE, lightFire},
};

bool useFlagged(const ScriptedEdit& e, int8_t rowDim)
{
    const uint8_t flag = rowDim == 9 ? kSewerUseFlag : kPlayerUseFlag;
    return (e.edit.state & flag) != 0;
}

uint8_t withoutUseFlag(uint8_t state, int8_t rowDim)
{
    return static_cast<uint8_t>(state & ~(rowDim == 9 ? kSewerUseFlag : kPlayerUseFlag));
}

bool rowMatches(const Row& r, const ScriptedEdit& e)
{
    if (r.dim != kAnyDim && r.dim != static_cast<int8_t>(e.edit.dimension))
        return false;
    const auto requested = static_cast<BlockId>(e.edit.block);
    if (r.placed)
        return requested == r.block;
    return e.current == r.block && requested == e.current && useFlagged(e, r.dim);
}

ItemId refundOf(const Row& r, ItemId held);

// The checks every row needs unless it says otherwise.
bool commonChecks(const Row& r, const ScriptedEdit& e)
{
    if (!r.spectators && e.mode == GameMode::Spectator)
        return false;
    if (e.eye == nullptr || e.distance2 > e.reach2)
        return false;
    if (r.item != ITEM_NONE && e.edit.heldItem != r.item)
        return false;
    return r.placed || withoutUseFlag(e.edit.state, r.dim) == e.currentState;
}

// A use that spends the hand's item spends one the sender's pack holds.
bool packPays(const Row& r, const ScriptedEdit& e)
{
    const ItemId spends = refundOf(r, e.edit.heldItem);
    return spends == ITEM_NONE || !e.packCount || e.packCount(spends) > 0;
}

// What a refused row gives back: its item when the sender held it.
ItemId refundOf(const Row& r, ItemId held)
{
    if (r.refund == kHeldKey)
        return VoroRadeveve::elementForKey(held) >= 0 ? held : ITEM_NONE;
    if (r.refund == kHeldFood)
        return Campfire::cookResult(held) != ITEM_NONE ? held : ITEM_NONE;
    return r.refund != ITEM_NONE && held == r.refund ? r.refund : ITEM_NONE;
}

// Decides the request when the row matches it; false leaves it to the next row.
bool decide(const Row& r, const ScriptedEdit& e, ScriptedOutcome& o)
{
    if (!rowMatches(r, e))
        return false;
    o.matched = true;
    if (!commonChecks(r, e) || !packPays(r, e) || !r.effect(e, o)) {
        o = ScriptedOutcome{};
        o.matched = true;
        o.echo = true;
        o.refund = refundOf(r, e.edit.heldItem);
        return true;
    }
    // What a refusal would hand back is what the use spent.
    if (!o.heldKept)
        o.spent = refundOf(r, e.edit.heldItem);
    return true;
}

// A lit TNT charge: flint and steel on a TNT block.
void tntIgnition(const ScriptedEdit& e, ScriptedOutcome& o)
{
    o.matched = true;
    o.echo = true;
    if (e.mode == GameMode::Spectator || e.eye == nullptr || e.distance2 > e.reach2 ||
        e.edit.heldItem != items::FlintAndSteel || !e.dim.tnt)
        return;
    e.dim.tnt->ignite(glm::ivec3(e.edit.x, e.edit.y, e.edit.z), -1.0f);
}

// A spawn egg used on a cell that is free for the mob.
void spawnEgg(const ScriptedEdit& e, ScriptedOutcome& o)
{
    o.matched = true;
    o.echo = true;
    // The egg hatches out of the pack the host counts, as a placed block comes;
    // one it does not hold is none to give back.
    if (e.packCount && e.packCount(e.edit.heldItem) == 0)
        return;
    o.refund = e.edit.heldItem;
    if (e.mode == GameMode::Spectator || e.eye == nullptr || e.distance2 > e.reach2)
        return;
    const EntityType type = entityForSpawnEgg(e.edit.heldItem);
    const auto dim = static_cast<DimId>(e.edit.dimension);
    if (type == EntityType::COUNT || !EntityManager::canExistInDimension(type, dim) ||
        e.dim.world.isSolid(e.edit.x, e.edit.y, e.edit.z))
        return;
    // A dungeon run's mobs stand on its one floor.
    if (dim == DimId::Dungeon &&
        (e.edit.y != 61 || !VoroRadeveve::validMobSpawnCell(e.dim.world, e.edit.x, e.edit.z)))
        return;
    Entity* m = spawnAt(e.dim, type, onTop(e.edit, 0.05f));
    if (m == nullptr)
        return;
    m->yaw = e.senderYaw + 180.0f;
    o.refund = ITEM_NONE;
    o.spent = e.edit.heldItem;
}

} // namespace

ScriptedOutcome scriptedInteraction(const ScriptedEdit& e)
{
    ScriptedOutcome o;
    const auto requested = static_cast<BlockId>(e.edit.block);
    const bool use = requested == e.current && (e.edit.state & kPlayerUseFlag) != 0;
    if (decide(kBatteryPlacement, e, o))
        return o;
    // The heart tools carve whatever they are used on, when the hand the host
    // sees holds the same tool.
    const ItemId held = e.edit.heldItem;
    if (use && (held == items::IceShovel || held == items::FirePickaxe)) {
        o.matched = true;
        o.echo = e.mode == GameMode::Spectator || e.eye == nullptr || e.replicatedHeld != held ||
                 !carveCells(e.dim, static_cast<DimId>(e.edit.dimension), glm::ivec3(e.edit.x, e.edit.y, e.edit.z),
                             held, e.record != nullptr ? *e.record : HostEditRecorder{});
        return o;
    }
    // Soap on a block with gel around it washes the gel, out of the pack's soap.
    if (use && held == items::Soap && soapGel(e, o)) {
        o.matched = true;
        if (e.mode == GameMode::Spectator || e.eye == nullptr || e.distance2 > e.reach2 ||
            (e.packCount && e.packCount(items::Soap) == 0)) {
            o = ScriptedOutcome{};
            o.matched = true;
            o.echo = true;
            o.refund = items::Soap;
            return o;
        }
        o.spent = items::Soap;
        return o;
    }
    if (use && held == items::BoneMeal)
        for (const Row& r : kRipeSaplings)
            if (decide(r, e, o))
                return o;
    for (const Row& r : kRows)
        if (decide(r, e, o))
            return o;
    // TNT and spawn eggs come after the whole table: no row of it takes a use
    // of a TNT block, and the spawn egg is its last row.
    if (use && TntSystem::isTnt(e.current)) {
        tntIgnition(e, o);
        return o;
    }
    if (use && isSpawnEggItem(e.edit.heldItem))
        spawnEgg(e, o);
    return o;
}

bool bedNight(float t)
{
    return t >= 0.72f || t < 0.23f;
}

void spawnHomeroomRaid(EntityManager& entities, const glm::ivec3& altar, const glm::vec3& target)
{
    static constexpr float kRaidSeconds = 60.0f;
    static constexpr float kRing[6][2] = {{3.0f, 0.0f},   {1.5f, 2.598f},   {-1.5f, 2.598f},
                                          {-3.0f, 0.0f}, {-1.5f, -2.598f}, {1.5f, -2.598f}};
    for (const auto& at : kRing) {
        Entity& raider =
            entities.spawn(EntityType::HomeroomRaider, glm::vec3(altar) + glm::vec3(0.5f + at[0], 1.2f, 0.5f + at[1]));
        raider.angry = true;
        raider.alert = kRaidSeconds;
        raider.focusPos = target;
    }
}

} // namespace tevak2
