/*
 * Connects the dimensions of a WorldSession to its view, fluid portals, quest checks and kill
 * handling, and opens or restores Dungeon runs. Ordinary dimensions go through wireDimension and a
 * run's own maze through wireDungeonDimension; both call onDimensionReady before they install a
 * kill handler. A kill then goes to the host player's reward path or to the shared-world path,
 * depending on who struck and where the player is. The installed callbacks keep a plain pointer to
 * the session, so it must outlive the dimensions and stay at the same address.
 */
#include "server/DimensionWiring.h"

#include "game/progression/WinterQuest.h"
#include "inventory/Inventory.h"
#include "entity/EntityManager.h"
#include "level/LevelData.h"
#include "net/Client.h"
#include "server/DimensionTable.h"
#include "server/PortalDimensions.h"
#include "server/SixfoldGateWorld.h"
#include "server/WorldSession.h"
#include "world/ChunkManager.h"
#include "world/dynamics/Fluid.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/VoroRadeveve.h"
#include "world/themed/LatteIslands.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tevak2 {

namespace {

// Single bits of journalSignals, joined with OR, so a repeated kill changes nothing.
constexpr uint32_t kSignalWatchedCreatureFell = 0x100000u;
constexpr uint32_t kSignalVantoshDefeated = 0x400000u;
constexpr float kCageReach = 96.0f;
constexpr uint8_t kCageLockOpen = 2;

double wiringClock(const WorldSession& w)
{
    return w.clock ? w.clock() : w.now;
}

void heardKill(WorldSession& w, EntityType type, const glm::vec3& at, int source)
{
    if (w.playerDimensionKill)
        w.playerDimensionKill(type, at, source);
}

// What a kill writes into the journal: the watched creature's fall, and
// Vantosh's by its cage (true then).
bool journalKill(WorldSession& w, DimId id, EntityType type, const glm::vec3& at)
{
    if (static_cast<int>(type) == 144)
        w.level.journalSignals |= kSignalWatchedCreatureFell;
    if (type != EntityType::Vantosh || id != DimId::Latte)
        return false;
    // The islands may not have been created yet. Their seed is then derived from the world seed,
    // so the cage can still be located.
    const Dimension* latte = w.dimensions[static_cast<size_t>(DimId::Latte)].get();
    const uint32_t seed = latte != nullptr ? latte->seed : dimSeed(w.seed, DimId::Latte);
    const glm::vec3 cage = glm::vec3(latte::cageCenter(seed)) - at;
    // Compares squared lengths, with 96 squared being 9216. An offset of (60, 0, 70) gives 8500
    // and counts, (60, 0, 80) gives 10000 and does not, and exactly 96 is already too far.
    if (glm::dot(cage, cage) >= kCageReach * kCageReach)
        return false;
    w.level.journalSignals |= kSignalVantoshDefeated;
    return true;
}

void sayVantoshDefeated(WorldSession& w)
{
    w.events.say("<Vantosh> Overdue... forever...");
    w.events.say("[LIMINAL LATTE] Vantosh is defeated. Its cage on Torfeen stays empty.");
}

} // namespace

void onDimensionReady(WorldSession& w, Dimension& d, uint32_t instance)
{
    WorldSession* world = &w;
    FluidRouter route = [world](DimId here, uint32_t inst, const FluidPortalEntry& e, FluidPortalRoute& out) {
        if (world->portalPairs == nullptr)
            return false;
        // The table is built anew on each call, so the route uses the session's state at that
        // moment and not the state at wiring time.
        const DimensionTable t = dimensionTable(*world);
        return routeFluidThroughPortals(t, *world->portalPairs, here, inst, e, out);
    };
    // Tests flyingFluidRestored so that wiring a dimension whose fluids were already restored does
    // not add the saved cells to resumeFlow again.
    if (d.fluid && !d.flyingFluidRestored) {
        // The cells a save left waiting flow on: now when their chunk is here,
        // else when it loads.
        for (const LevelData::FlowingCell& f : w.level.flowingCells)
            if (f.dimension == static_cast<uint32_t>(d.id) && f.instance == instance)
                d.resumeFlow.push_back(f.cell);
        const double now = wiringClock(w);
        // The predicate does work as well: a cell whose chunk is loaded is scheduled and then
        // removed, while the others stay in resumeFlow.
        std::erase_if(d.resumeFlow, [&](const glm::ivec3& c) {
            if (!d.world.getChunk(ChunkPos{c.x >> 4, c.z >> 4}))
                return false;
            d.fluid->scheduleAround(c, now);
            return true;
        });
    }
    wireFluidPortals(d, instance, w.level.flyingFluids, wiringClock(w), route);
}

uint32_t instanceKeyOf(const WorldSession& w, const Dimension& d)
{
    // Pockets are told apart by their seed and Dungeon mazes by their run id. Every other
    // dimension, and a maze that belongs to no listed run, has key 0.
    if (d.id == DimId::JorvPocket)
        return d.seed;
    if (d.id == DimId::Dungeon)
        for (const VoroRadeveve::Run& r : w.dungeons.runs())
            if (r.dimension.get() == &d)
                return r.id;
    return 0;
}

void wireDimension(WorldSession& w, DimId id)
{
    const auto slot = static_cast<size_t>(id);
    if (slot >= w.dimensions.size() || !w.dimensions[slot])
        return;
    Dimension& d = *w.dimensions[slot];
    if (w.attachView)
        w.attachView(d, id, false, 0);
    // Comes before the entity check, because the fluids have to be wired even in a dimension
    // without entities.
    onDimensionReady(w, d, instanceKeyOf(w, d));
    if (!d.entities)
        return;
    WorldSession* world = &w;
    if (id == DimId::Overworld) {
        // Read at each call: the quest moves on while the dimension lives.
        const WinterQuest::State* quest = &w.level.winterQuest;
        const World* blocks = &d.world;
        d.entities->winterQuestReady = [blocks](const glm::ivec3& v) { return WinterQuest::ready(*blocks, v); };
        d.entities->winterQuestOpenAt = [quest](const glm::ivec3& v) { return WinterQuest::openAt(quest, v); };
    }
    d.entities->onMobKilled = [world, id](EntityType type, const glm::vec3& at, int source) {
        mobDied(*world, id, type, at, source);
    };
}

void mobDied(WorldSession& w, DimId id, EntityType type, const glm::vec3& at, int source)
{
    if (id == DimId::Dungeon)
        if (Dimension* dungeon = w.dimensions[static_cast<size_t>(DimId::Dungeon)].get())
            w.dungeons.recordKill(*dungeon, at, 0);
    const bool active = w.activeDim == id;
    // The host's player is rewarded for its own kills; a guest's game rewards
    // its own. What any death changes in the shared world counts alike, seen
    // by the host's player or not.
    if (source <= 0 && active)
        heardKill(w, type, at, source);
    else
        killInTheWorld(w, id, type, at);
    // Reached after either path, so the journal counts a death whoever caused it. Only Vantosh's
    // fall near its cage goes on to open the lock.
    if (!journalKill(w, id, type, at))
        return;
    Dimension* latte = w.dimensions[static_cast<size_t>(DimId::Latte)].get();
    const uint32_t seed = latte != nullptr ? latte->seed : dimSeed(w.seed, DimId::Latte);
    const glm::ivec3 lock = latte::cageLockPos(seed);
    // Checks that the lock really stands there before writing, so no lock block is put into a
    // world that has none at that place.
    if (latte != nullptr && latte->world.getBlock(lock.x, lock.y, lock.z) == BlockId::VantoshCageLock) {
        latte->world.setBlockWithState(lock.x, lock.y, lock.z, BlockId::VantoshCageLock, kCageLockOpen);
        // The guests on the islands see it open, wherever the host's player is.
        if (!w.edits.joined())
            w.edits.recordBlockEdit(DimId::Latte, lock, BlockId::VantoshCageLock, kCageLockOpen, 0);
    }
    if (active)
        sayVantoshDefeated(w);
}

void creditedKillJournal(WorldSession& w, EntityType type, const glm::vec3& at)
{
    // Writes the journal and says the lines but leaves the cage lock alone; mobDied is what opens
    // it.
    if (journalKill(w, w.activeDim, type, at))
        sayVantoshDefeated(w);
}

void ensureKillHandler(WorldSession& w)
{
    Dimension* d = currentDimension(w);
    // A handler already installed is kept. Replacing the one from wireDungeonDimension would lose
    // the run that its kills are recorded for.
    if (d == nullptr || !d->entities || d->entities->onMobKilled)
        return;
    WorldSession* world = &w;
    const DimId id = w.activeDim;
    d->entities->onMobKilled = [world, id](EntityType type, const glm::vec3& at, int source) {
        mobDied(*world, id, type, at, source);
    };
}

std::function<void(const glm::ivec3&, BlockId, uint8_t)> dungeonEditReplicator(WorldSession& w, uint32_t group)
{
    WorldSession* world = &w;
    return [world, group](const glm::ivec3& p, BlockId block, uint8_t state) {
        if (net::Host* host = world->host.get()) {
            // The group is worked out at the time of the edit from the given one and the session's
            // current one. A result of 0 means there is no group to send to.
            const uint32_t g = dungeonEditGroup(group, world->dimensionRuns.dungeonGroup);
            if (g != 0)
                host->recordEditForDungeonGroup(g, p.x, p.y, p.z, static_cast<uint16_t>(block), state,
                                                static_cast<uint8_t>(DimId::Dungeon));
        } else if (net::Client* client = world->edits.client ? world->edits.client() : nullptr) {
            // A client only asks for the edit, and sends the held item and game mode along with
            // it.
            const ItemStack& held = world->inventory.slot(world->inventory.selectedHotbar());
            client->requestEdit(p.x, p.y, p.z, static_cast<uint16_t>(block), state, held.id,
                                static_cast<uint8_t>(world->player.mode));
        }
    };
}

void wireDungeonDimension(WorldSession& w, const std::shared_ptr<Dimension>& d, uint32_t group)
{
    if (!d)
        return;
    if (w.attachView)
        w.attachView(*d, DimId::Dungeon, true, group);
    onDimensionReady(w, *d, group);
    if (!d->entities)
        return;
    WorldSession* world = &w;
    // The handler is stored inside the dimension's own entities. A shared pointer here would make
    // the dimension keep itself alive, so it holds a weak one and locks it for each kill.
    std::weak_ptr<Dimension> weak = d;
    d->entities->onMobKilled = [world, weak, group](EntityType type, const glm::vec3& at, int source) {
        const std::shared_ptr<Dimension> dim = weak.lock();
        // Negative sources are recorded as 0, and group 0 belongs to no run, so nothing is
        // recorded for it.
        if (dim && group != 0)
            world->dungeons.recordKill(*dim, at, std::max(source, 0));
        const Dimension* running = world->dimensionRuns.dungeonRun.get();
        // Several mazes can share the Dungeon id, so the active id is not enough: the kill must
        // have happened in the maze of the player's current run.
        const bool here = world->activeDim == DimId::Dungeon && (dim ? dim.get() == running : running == nullptr);
        if (source <= 0 && here)
            heardKill(*world, type, at, source);
        else
            killInTheWorld(*world, DimId::Dungeon, type, at);
    };
}

bool restoreDungeonRun(WorldSession& w)
{
    DimensionTable t = dimensionTable(w);
    WorldSession* world = &w;
    const bool restored = restoreDungeonRun(t, w.dungeons, [world](const std::shared_ptr<Dimension>& d, uint32_t g) {
        wireDungeonDimension(*world, d, g);
    });
    // The restore works on a local table, so the active id it sets has to be copied back to the
    // session, and only when it succeeded.
    if (restored)
        w.activeDim = t.activeDim;
    return restored;
}

uint32_t openDungeonRun(WorldSession& w, const glm::ivec3& gate)
{
    Dimension* here = currentDimension(w);
    ContainerStore::Slots* slots = here ? here->containers.get(gate) : nullptr;
    // Slot 0 of the gate holds the stone that decides both the element and the cost. Each failure
    // in this function returns 0, so 0 is never a usable run id.
    if (slots == nullptr || (*slots)[0].empty())
        return 0;
    const ItemId stone = (*slots)[0].id;
    const int cost = VoroRadeveve::elenCostForStone(stone);
    if (VoroRadeveve::elementForStone(stone) < 0 || cost < 1)
        return 0;
    // Joining the open run is free, but the gate must still hold its charge.
    if (PowerGrid::elen(*slots) < cost)
        return 0;
    // Asked for only after stone and charge have passed, so a gate that cannot pay does not cause
    // the maze to be created.
    Dimension* maze = getOrCreateDimension(w, DimId::Dungeon, true);
    if (maze == nullptr)
        return 0;
    const VoroRadeveve::CreateResult run = w.dungeons.create(*maze, gate, stone, w.seed);
    if (!run.ok || !run.dimension)
        return 0;
    // Only a new run is wired and paid for. With a cost of 40, a gate holding 100 keeps 60 after
    // opening a run, and still 100 after joining one.
    if (!run.joinedExisting) {
        wireDungeonDimension(w, run.dimension, run.runId);
        PowerGrid::addElen(*slots, -cost, JadeMachines::elenCapacity(BlockId::DungeonGate));
    }
    w.dimensionRuns.dungeonRun = run.dimension;
    w.dimensionRuns.dungeonGroup = run.runId;
    return run.runId;
}

} // namespace tevak2
