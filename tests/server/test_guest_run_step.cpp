// A dungeon run that only a guest stands in, stepped by the host against a real
// guest on loopback: the run goes on as a shared world does (its creatures bite,
// its drops are the guest's, its fires burn out, its water flows), and the
// maze's own slot, where the guest does not stand, never acts on it.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/ChangedContainers.h"
#include "server/FluidStep.h"
#include "server/RemoteWorlds.h"
#include "server/Streaming.h"
#include "server/WorldSession.h"
#include "server/WorldStepFacts.h"
#include "support/Items.h"
#include "support/TempDir.h"
#include "world/Chunk.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"
#include "world/gen/WorldGen.h"
#include "world/machines/VoroRadeveve.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using namespace tevak2;

namespace guestrunstep {

// A host whose player stays in the overworld, with one guest alone in a run
// opened from the maze's slot; both worlds have a stone floor under the guest.
struct RunRig {
    std::filesystem::path dir = testsupport::freshTempDir("tevak2_guest_run_step");
    WorldSession w;
    net::Client guest;
    net::PlayerState hostState, guestState;
    // Neither pointer owns its world; the session keeps both alive. The run stays null if the
    // setup stops before it is opened.
    Dimension* maze = nullptr;
    Dimension* run = nullptr;
    double now = 1.0;
    // This turns true only when the whole setup has succeeded. A constructor cannot return a
    // failure, so tests must check it before they use the run.
    bool ready = false;
    // The feet are at y 61 on a floor at y 60, near the middle of chunk 0,0.
    const glm::vec3 stand{8.5f, 61.0f, 8.5f};

    RunRig()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        // The folder is set before the run is created, so that what the dungeons write goes to the
        // temporary directory.
        w.dungeons.setFolder(dir.string());
        auto& slot = w.dimensions[static_cast<size_t>(DimId::Dungeon)];
        slot = std::make_unique<Dimension>(DimId::Dungeon, 10u, "", false, GenMode::Dungeon, SuperflatConfig{});
        maze = slot.get();
        w.host = std::make_unique<net::Host>();
        EXPECT_TRUE(w.host->startDirect("127.0.0.1", 0, 5));
        EXPECT_TRUE(guest.connect("127.0.0.1", w.host->transport().localPort(), "guest"));
        if (!frameUntil([&] { return guest.worldEpoch() != 0; }))
            return;
        const VoroRadeveve::CreateResult opened = w.dungeons.create(*maze, {5, 70, 5}, items::FireGeode, 1u);
        if (!opened.ok || !opened.dimension)
            return;
        run = opened.dimension.get();
        // The guest's membership of the run is entered twice, in the session's map and with the
        // host, and this happens before the guest is moved into the dungeon.
        w.hostPlayers.dungeonGroupOfPlayer[guest.myId()] = opened.runId;
        w.host->setClientDungeonGroup(guest.myId(), opened.runId);
        // Both worlds get the same floor and the same six blocks of air from y 61 to 66. A
        // creature at given coordinates is then equally near in either, and only the world it
        // belongs to can make the difference.
        for (Dimension* d : {maze, run}) {
            d->world.getOrCreateChunk({0, 0})->setState(Chunk::State::Stitched);
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    d->world.setBlock(x, static_cast<int>(stand.y) - 1, z, BlockId::Stone);
                    for (int y = static_cast<int>(stand.y); y < static_cast<int>(stand.y) + 6; ++y)
                        d->world.setBlock(x, y, z, BlockId::Air);
                }
        }
        EXPECT_TRUE(w.host->transitionClient(guest.myId(), static_cast<uint8_t>(DimId::Dungeon), stand));
        guestState.dimension = static_cast<uint8_t>(DimId::Dungeon);
        guestState.pos = stand;
        // The steps go by where the host holds the guest, so the rig is ready only once the host's
        // own list shows it in the dungeon.
        ready = frameUntil([&] {
            for (const net::PlayerState& p : w.host->clientStates())
                if (p.id == guest.myId() && p.dimension == guestState.dimension)
                    return true;
            return false;
        });
    }
    // The guest leaves before the host stops, and the folder is removed last, when the connection
    // no longer runs.
    ~RunRig()
    {
        guest.disconnect();
        w.host->stop();
        std::filesystem::remove_all(dir);
    }
    bool frameUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 400 && !done(); ++i)
            frame();
        return done();
    }
    // A frame only carries messages between host and guest. The worlds themselves are advanced by
    // steps() or by the rows, on the session's separate clock.
    void frame()
    {
        now += 0.02;
        w.host->update(now, hostState);
        guest.update(now, guestState);
        std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    // Three seconds of the host's steps of the worlds only guests stand in.
    template <class Seen>
    void steps(const Seen& seen)
    {
        RemoteStandIns standIns;
        for (int i = 0; i < 60; ++i) {
            w.now += 0.05;
            // The worlds are stepped before the frame, so what a step causes can go out in the
            // same round. The callback then drains what the guest received.
            simulateDungeonRuns(w, 0.05f);
            simulateRemoteDimensions(w, standIns, 0.05f);
            frame();
            seen();
        }
    }
    // The damage is taken from what reached the guest's client, so a bite counts only if it was
    // also sent over the connection.
    float hurtOverSteps()
    {
        float hurt = 0.0f;
        steps([&] {
            for (const net::HurtEvent& h : guest.drainHurts())
                hurt += h.damage;
        });
        return hurt;
    }
};

// Each row plays its scene and puts the outcome into words, so a failed comparison shows what
// happened instead of a bare false.
struct Row {
    const char* what;
    std::function<std::string(RunRig&)> play;
    const char* expected;
};

// The zombie is placed 1.2 blocks from the guest, at the same coordinates whichever world is
// passed. Pending spawns are flushed so that it is there from the first step.
std::string zombieBeside(RunRig& r, Dimension& where)
{
    where.entities->spawn(EntityType::Zombie, r.stand + glm::vec3(0.0f, 0.0f, 1.2f));
    where.entities->flushPending();
    return r.hurtOverSteps() > 0.0f ? "bitten" : "unhurt";
}

const Row kRows[] = {
    {"a zombie of the run beside the guest bites it", [](RunRig& r) { return zombieBeside(r, *r.run); }, "bitten"},
    {"a zombie of the maze's slot where the guest stands in its run never reaches it",
     [](RunRig& r) { return zombieBeside(r, *r.maze); }, "unhurt"},
    {"a stack lying at the guest's feet is its to pick up",
     [](RunRig& r) {
         EntityManager& em = *r.run->entities;
         em.spawnDrop(r.stand + glm::vec3(0.0f, 0.3f, 0.0f), items::Berry, 3);
         // The flush has to come first: the drop must be in the entity list for back() to be the
         // berries. Its pickup delay is then cleared, so the delay cannot use up the three
         // seconds.
         em.flushPending();
         em.mutableEntities().back().pickupDelay = 0.0f;
         int got = 0;
         r.steps([&] {
             // Counts are added up, not grants, so three berries may arrive in several stacks,
             // while a stack granted twice would show as 6.
             for (const ItemStack& s : r.guest.drainStackGrants())
                 got += s.id == items::Berry ? s.count : 0;
         });
         return std::to_string(got) + " berries granted";
     },
     "3 berries granted"},
    {"a fire with nothing to stand on goes out",
     [](RunRig& r) {
         // The fire lands at (12, 64, 8), three blocks above the feet, with air beneath it and the
         // floor down at y 60.
         const glm::ivec3 fire = glm::ivec3(r.stand) + glm::ivec3(4, 3, 0);
         r.run->world.setBlock(fire.x, fire.y, fire.z, BlockId::Fire);
         // The fire is scheduled on the session's clock, which is the one steps() moves forward.
         r.run->fire->schedule(fire, r.w.now);
         r.steps([] {});
         return std::string(r.run->world.getBlock(fire.x, fire.y, fire.z) == BlockId::Fire ? "burning" : "out");
     },
     "out"},
    {"water poured beside the guest flows out over the floor",
     [](RunRig& r) {
         // The source is at (11, 61, 8), resting on the floor, and the block looked at afterwards
         // is the next one along x, at 12.
         const glm::ivec3 source = glm::ivec3(r.stand) + glm::ivec3(3, 0, 0);
         r.run->world.setBlockWithState(source.x, source.y, source.z, BlockId::Water, 0);
         r.run->fluid->scheduleAround(source, r.w.now);
         // This takes the place of the world the host's player is in. The fluid step is handed
         // this one, and the run's water has to flow all the same.
         Dimension hostsOwn(DimId::Overworld, 5u, "", false, GenMode::Superflat, SuperflatConfig{});
         const WorldStepFacts facts;
         FluidRunStats stats;
         for (int i = 0; i < 60; ++i) {
             r.w.now += 0.05;
             tickFluids(r.w, hostsOwn, facts, stats);
         }
         const BlockId beside = r.run->world.getBlock(source.x + 1, source.y, source.z);
         return std::string(beside == BlockId::Water ? "flowed" : "still");
     },
     "flowed"},
};

} // namespace guestrunstep

TEST(GuestRunStep, ARunOnlyAGuestStandsInGoesOnAroundIt)
{
    using namespace guestrunstep;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        // Every row gets its own rig, so creatures, water or drops of one row cannot decide the
        // next.
        RunRig rig;
        ASSERT_TRUE(rig.ready);
        EXPECT_EQ(row.play(rig), row.expected);
    }
}

namespace guestrunstep {

// A furnace of iron ore on coal, in one of the rig's worlds.
const glm::ivec3 kFurnace{3, 61, 3};

// Slot 0 takes the ore and slot 1 the coal; the ingot is looked for in slot 2.
void lightFurnace(Dimension& d)
{
    d.world.setBlock(kFurnace.x, kFurnace.y, kFurnace.z, BlockId::Furnace);
    ContainerStore::Slots& slots = d.containers.at(kFurnace);
    slots[0] = test::stackOf(itemOfBlock(BlockId::IronOre), 1);
    slots[1] = test::stackOf(items::Coal, 1);
}

// Twelve seconds of the host's machines (a furnace smelts in ten), then what
// the world's furnace made and whether the guest heard a furnace state of it.
std::string smeltAndListen(RunRig& r, Dimension& where)
{
    Crafting::init();
    lightFurnace(where);
    const WorldStepFacts facts;
    bool heard = false;
    for (int i = 0; i < 60; ++i) {
        // The step length and the clock move together by 0.2 s, and sixty rounds make the twelve
        // seconds.
        r.w.stepLength = 0.2f;
        r.w.now += 0.2;
        runMachines(r.w, facts, StreamView{});
        r.frame();
        // A state counts as heard only when its output slot is filled. One that shows just the ore
        // and coal going in does not.
        for (const net::ContainerState& c : r.guest.drainContainerStates())
            heard |= c.pos == kFurnace && !c.slots[2].empty();
    }
    // The machines stand still for these twenty frames, which only let states already sent reach
    // the guest.
    for (int i = 0; i < 20; ++i) {
        r.frame();
        for (const net::ContainerState& c : r.guest.drainContainerStates())
            heard |= c.pos == kFurnace && !c.slots[2].empty();
    }
    // A furnace with no slots stored is reported as raw, not dereferenced.
    const ContainerStore::Slots* slots = where.containers.get(kFurnace);
    const bool smelted = slots != nullptr && (*slots)[2].id == items::IronIngot;
    return std::string(smelted ? "smelted" : "raw") + (heard ? ", heard" : ", unheard");
}

const Row kMachineRows[] = {
    {"a furnace in the run only the guest stands in smelts, and the guest sees it",
     [](RunRig& r) { return smeltAndListen(r, *r.run); }, "smelted, heard"},
    {"a furnace in another run of the maze, where the host's player stands, is never the guest's",
     [](RunRig& r) {
         // The second run is opened from another spot in the maze. If the same run came back, the
         // row would test nothing, so that ends it with a text that cannot match.
         const VoroRadeveve::CreateResult other = r.w.dungeons.create(*r.maze, {40, 70, 5}, items::FireGeode, 1u);
         if (!other.ok || !other.dimension || other.dimension.get() == r.run)
             return std::string("no second run");
         // The rig prepared chunk 0,0 only for the maze and the first run, and the furnace at (3,
         // 61, 3) needs it here too.
         other.dimension->world.getOrCreateChunk({0, 0})->setState(Chunk::State::Stitched);
         // These three fields together put the host's player in the second run. The furnace has
         // coordinates that also exist in the guest's run, so a state sent to everyone in the
         // dungeon dimension would be heard and fail the row.
         r.w.dimensionRuns.dungeonRun = other.dimension;
         r.w.dimensionRuns.dungeonGroup = other.runId;
         r.w.activeDim = DimId::Dungeon;
         return smeltAndListen(r, *other.dimension);
     },
     "smelted, unheard"},
    {"a noted cell whose block shares no slots (a wire) sends the guest nothing",
     [](RunRig& r) {
         const glm::ivec3 wire{5, 61, 3};
         r.run->world.setBlock(wire.x, wire.y, wire.z, BlockId::Wire);
         // The wire's cell is given coal so that there is something to send; only the kind of
         // block can hold it back.
         r.run->containers.at(wire)[0] = test::stackOf(items::Coal, 1);
         const WorldStepFacts facts;
         bool heard = false;
         for (int i = 0; i < 10; ++i) {
             // The cell is noted anew in each round under the guest's own run, so neither a wrong
             // run nor a note already used up explains the silence.
             noteChangedContainer(r.w, DimId::Dungeon, r.w.hostPlayers.dungeonGroupOfPlayer[r.guest.myId()], wire);
             r.w.now += 0.25;
             runMachines(r.w, facts, StreamView{});
             r.frame();
             // Any state for this position counts, whatever its slots hold, unlike the furnace
             // check, which wants a filled output.
             for (const net::ContainerState& c : r.guest.drainContainerStates())
                 heard |= c.pos == wire;
         }
         return std::string(heard ? "heard" : "unheard");
     },
     "unheard"},
};

} // namespace guestrunstep

TEST(GuestRunStep, TheMachinesOfARunAreItsGuestsOnly)
{
    using namespace guestrunstep;
    for (const Row& row : kMachineRows) {
        SCOPED_TRACE(row.what);
        RunRig rig;
        ASSERT_TRUE(rig.ready);
        EXPECT_EQ(row.play(rig), row.expected);
    }
}
