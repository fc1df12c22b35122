/*
 * Connects dimensions to the session playing them. A dimension created through the table runs the
 * wire callback, which gives it render records, hooks, fluid routes and entity callbacks; dungeon
 * runs take a separate path, because several can exist and each carries its own group. Kills then
 * flow back through onMobKilled into dungeon records, gate progress and journal signals. The
 * installed callbacks hold a raw Session pointer, so the session has to outlive the dimensions it
 * wired.
 */
#include "session/world/DimensionWiring.h"

#include "server/DimensionRestore.h"
#include "game/progression/WinterQuest.h"
#include "session/view/DimensionRenders.h"
#include "session/world/SessionServices.h"
#include "server/PortalDimensions.h"
#include "session/sim/DimensionReactions.h"
#include "session/Session.h"
#include "session/story/SixfoldGate.h"
#include "world/ChunkManager.h"
#include "world/dynamics/Fluid.h"
#include "level/LevelData.h"
#include "world/themed/LatteIslands.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/VoroRadeveve.h"

#include <glm/geometric.hpp>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace tevak2 {

DimensionTable dimensionTable(Session& s)
{
    DimensionTable t{s.world.dimensions, s.world.dimensionRuns, s.world.level,         s.world.seed, s.world.worldFolder, s.world.genMode,
                     s.world.superflat,  s.world.activeDim, s.world.interactiveRun, {},     {}};
    Session* session = &s;
    // Runs for a dimension already stored in its slot, since the slot is dereferenced without a
    // check.
    t.wire = [session](DimId d) {
        Dimension& made = *session->world.dimensions[static_cast<size_t>(d)];
        if (session->frame.client)
            made.cm->clientWorld = true;
        ensureChunkRenders(made);
        installDimensionHooks(*session, d);
        wireDimension(*session, d);
    };
    t.restore = [session](DimId d) { restoreDimension(session->world, d); };
    return t;
}

Dimension* getOrCreateDimension(Session& s, DimId d, bool restore)
{
    // The table is built for this one call; its wire and restore callbacks capture the session,
    // not the table.
    DimensionTable t = dimensionTable(s);
    return getOrCreateDimension(t, d, restore);
}

namespace {

constexpr uint32_t kSignalWatchedCreatureFell = 0x100000u;
constexpr uint32_t kSignalVantoshDefeated = 0x400000u;
constexpr float kCageReach = 96.0f;
constexpr uint8_t kCageLockOpen = 2;

double wallClock(const Session& s)
{
    // A clock set on the world takes precedence; GLFW's timer is only the fallback. Fluid
    // scheduling and fluid routing both take their time from here, so they share one time base.
    return s.world.clock ? s.world.clock() : glfwGetTime();
}

} // namespace

void wireFluidPortals(Session& s, Dimension& d, uint32_t instance)
{
    Session* session = &s;
    // The table is rebuilt on each call, so a parcel is routed by the dimensions and portal pairs
    // of that moment, not by those present when the route was installed.
    FluidRouter route = [session](DimId here, uint32_t inst, const FluidPortalEntry& e, FluidPortalRoute& out) {
        const DimensionTable t = dimensionTable(*session);
        return routeFluidThroughPortals(t, session->portalGun.pairs, here, inst, e, out);
    };
    // Saved cells are queued only until flyingFluidRestored is set, so wiring the dimension again
    // after that does not queue them twice.
    if (d.fluid && !d.flyingFluidRestored) {
        // The cells a save left waiting flow on: now when their chunk is here,
        // else when it loads.
        for (const LevelData::FlowingCell& f : s.world.level.flowingCells)
            if (f.dimension == static_cast<uint32_t>(d.id) && f.instance == instance)
                d.resumeFlow.push_back(f.cell);
        const double now = wallClock(s);
        // The predicate also does the work: a cell whose chunk is loaded is scheduled and dropped
        // from the list, the others stay waiting. The shift gives the chunk of negative cells too:
        // x 35 is in chunk 2, x -1 in chunk -1.
        std::erase_if(d.resumeFlow, [&](const glm::ivec3& c) {
            if (!d.world.getChunk(ChunkPos{c.x >> 4, c.z >> 4}))
                return false;
            d.fluid->scheduleAround(c, now);
            return true;
        });
    }
    wireFluidPortals(d, instance, s.world.level.flyingFluids, wallClock(s), route);
}

void wireDimension(Session& s, DimId id)
{
    const auto slot = static_cast<size_t>(id);
    if (slot >= s.world.dimensions.size() || !s.world.dimensions[slot])
        return;
    Dimension& d = *s.world.dimensions[slot];
    // The instance must match the one stored with the saved flowing cells. JorvPocket uses its
    // seed, so cells saved under another seed are not resumed; the other slots use 0.
    wireFluidPortals(s, d, id == DimId::JorvPocket ? d.seed : 0);
    if (!d.entities)
        return;
    Session* session = &s;
    if (id == DimId::Overworld) {
        // Read at each call: the quest moves on while the dimension lives.
        const WinterQuest::State* quest = &s.world.level.winterQuest;
        const World* world = &d.world;
        d.entities->winterQuestReady = [world](const glm::ivec3& v) { return WinterQuest::ready(*world, v); };
        d.entities->winterQuestOpenAt = [quest](const glm::ivec3& v) { return WinterQuest::openAt(quest, v); };
    }
    // The slot id is captured by value, so mobDied knows where the mob fell even when the player
    // is in another dimension.
    d.entities->onMobKilled = [session, id](EntityType type, const glm::vec3& at, int source) {
        mobDied(*session, id, type, at, source);
    };
}

// Works in stages: the dungeon record first, then the checks on source, then the Vantosh case,
// which returns early for any other type or dimension. Only the gate progress, the recorded edit
// and the chat lines depend on the dimension being active.
void mobDied(Session& s, DimId id, EntityType type, const glm::vec3& at, int source)
{
    if (id == DimId::Dungeon)
        if (Dimension* dungeon = s.world.dimensions[static_cast<size_t>(DimId::Dungeon)].get())
            s.world.dungeons.recordKill(*dungeon, at, 0);
    const bool active = s.world.activeDim == id;
    if (source <= 0 && active)
        gateKill(s, type, at, source);
    if (source <= 0 && static_cast<int>(type) == 144)
        s.world.level.journalSignals |= kSignalWatchedCreatureFell;
    if (type != EntityType::Vantosh || id != DimId::Latte)
        return;
    Dimension* latte = s.world.dimensions[static_cast<size_t>(DimId::Latte)].get();
    // Without a loaded dimension the seed is derived from the world seed, so the distance to the
    // cage can still be tested and the journal signal set.
    const uint32_t seed = latte != nullptr ? latte->seed : dimSeed(s.world.seed, DimId::Latte);
    const glm::vec3 cage = glm::vec3(latte::cageCenter(seed)) - at;
    // Compares squared distances, 96 * 96 = 9216, which spares a square root. A death exactly 96
    // blocks away is already too far.
    if (glm::dot(cage, cage) >= kCageReach * kCageReach)
        return;
    s.world.level.journalSignals |= kSignalVantoshDefeated;
    const glm::ivec3 lock = latte::cageLockPos(seed);
    // The lock changes state only if its block is still there; otherwise the defeat counts but
    // nothing is placed.
    if (latte != nullptr && latte->world.getBlock(lock.x, lock.y, lock.z) == BlockId::VantoshCageLock) {
        latte->world.setBlockWithState(lock.x, lock.y, lock.z, BlockId::VantoshCageLock, kCageLockOpen);
        if (active)
            s.world.edits.recordBlockEdit(s.world.activeDim, lock, BlockId::VantoshCageLock, kCageLockOpen, 0);
    }
    if (active) {
        s.chat.addLine("<Vantosh> Overdue... forever...");
        s.chat.addLine("[LIMINAL LATTE] Vantosh is defeated. Its cage on Torfeen stays empty.");
    }
}

void wireDungeonDimension(Session& s, const std::shared_ptr<Dimension>& d, uint32_t group)
{
    if (!d)
        return;
    Session* session = &s;
    DimHookGame game = sessionHookGame(s, DimId::Dungeon);
    // A host records the edit for the run's group and drops it when that resolves to 0. A client
    // asks the host instead, sending the held item and game mode along. With neither, nothing is
    // sent.
    game.replicate = [session, group](const glm::ivec3& p, BlockId block, uint8_t state) {
        if (net::Host* host = session->world.host.get()) {
            const uint32_t g = dungeonEditGroup(group, session->world.dimensionRuns.dungeonGroup);
            if (g != 0)
                host->recordEditForDungeonGroup(g, p.x, p.y, p.z, static_cast<uint16_t>(block), state,
                                                static_cast<uint8_t>(DimId::Dungeon));
        } else if (net::Client* client = session->frame.client.get()) {
            const ItemStack& held = session->world.inventory.slot(session->world.inventory.selectedHotbar());
            client->requestEdit(p.x, p.y, p.z, static_cast<uint16_t>(block), state, held.id,
                                static_cast<uint8_t>(session->world.player.mode));
        }
    };
    game.debrisCheck = [](const EntityManager::DebrisImpact&) { return false; };
    setupDimCallbacks(*d, game);
    wireFluidPortals(s, *d, group);
    if (!d->entities)
        return;
    // The hook is stored inside the dimension's own entities, so a shared pointer here would make
    // the dimension keep itself alive.
    std::weak_ptr<Dimension> weak = d;
    d->entities->onMobKilled = [session, weak, group](EntityType type, const glm::vec3& at, int source) {
        const std::shared_ptr<Dimension> dim = weak.lock();
        // Negative sources are clamped to 0 for the record, while the gate check below still sees
        // the original value.
        if (dim && group != 0)
            session->world.dungeons.recordKill(*dim, at, std::max(source, 0));
        if (session->world.activeDim != DimId::Dungeon || source > 0)
            return;
        const Dimension* running = session->world.dimensionRuns.dungeonRun.get();
        // Of several dungeon dimensions only the session's running one advances the gate. If the
        // dimension is already gone, the kill counts only when no run is set.
        if (dim ? dim.get() == running : running == nullptr)
            gateKill(*session, type, at, source);
    };
}

bool restoreDungeonRun(Session& s)
{
    DimensionTable t = dimensionTable(s);
    Session* session = &s;
    const bool restored = restoreDungeonRun(t, s.world.dungeons, [session](const std::shared_ptr<Dimension>& d, uint32_t g) {
        wireDungeonDimension(*session, d, g);
    });
    // The restore changes the table's activeDim, so the result is copied back into the session,
    // and only on success.
    if (restored)
        s.world.activeDim = t.activeDim;
    return restored;
}

// Checks everything that can fail before paying: stone, price, charge, dungeon dimension and the
// run itself. Each failure returns 0 with the gate's elen untouched.
uint32_t openDungeonRun(Session& s, const glm::ivec3& gate)
{
    Dimension* here = currentDimension(s.world);
    ContainerStore::Slots* slots = here ? here->containers.get(gate) : nullptr;
    if (slots == nullptr || (*slots)[0].empty())
        return 0;
    const ItemId stone = (*slots)[0].id;
    const int cost = VoroRadeveve::elenCostForStone(stone);
    if (VoroRadeveve::elementForStone(stone) < 0 || cost < 1)
        return 0;
    // A gate that already has a run can be joined without charge. With a price of 20, a gate
    // holding 19 refuses a new run but still lets the player into the existing one.
    if (s.world.dungeons.runForSourceGate(gate) == nullptr && PowerGrid::elen(*slots) < cost)
        return 0;
    Dimension* maze = getOrCreateDimension(s, DimId::Dungeon, true);
    if (maze == nullptr)
        return 0;
    const VoroRadeveve::CreateResult run = s.world.dungeons.create(*maze, gate, stone, s.world.seed);
    if (!run.ok || !run.dimension)
        return 0;
    // Only a new run is wired and paid for; a joined one was wired when it was opened or restored.
    if (!run.joinedExisting) {
        wireDungeonDimension(s, run.dimension, run.runId);
        PowerGrid::addElen(*slots, -cost, JadeMachines::elenCapacity(BlockId::DungeonGate));
    }
    s.world.dimensionRuns.dungeonRun = run.dimension;
    s.world.dimensionRuns.dungeonGroup = run.runId;
    return run.runId;
}

} // namespace tevak2
