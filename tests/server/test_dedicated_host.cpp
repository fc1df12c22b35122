// A dedicated host's loop on the world record alone: its passes keep the
// world's clock, status file and saves going, and end where they are told to;
// what the world saves between passes reaches the disk without a client; and
// its own player, whom nobody plays, takes nothing.

#include "support/TempDir.h"
#include "support/TempHome.h"

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "world/World.h"
#include "entity/EntityManager.h"
#include "game/progression/ArkProgression.h"
#include "inventory/Inventory.h"
#include "server/DedicatedHost.h"
#include "server/WorldSave.h"
#include "server/WorldSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

using namespace tevak2;

namespace {

// A world record on a scripted clock that gains `step` seconds every reading.
struct ScriptedWorld {
    explicit ScriptedWorld(double step) : w(std::make_unique<WorldSession>())
    {
        w->clock = [this, step] { return t += step; };
        w->writeStatusFile = [this] { ++statusWrites; };
    }
    std::unique_ptr<WorldSession> w;
    double t = 100.0;
    int statusWrites = 0;
};

} // namespace

TEST(DedicatedHost, PassesKeepTheClockStatusAndSavesUntilTheStopRequest)
{
    ScriptedWorld s(5.0);
    WorldSession& w = *s.w;
    w.saveRequested = true;
    std::atomic<bool> stop{false};
    DedicatedHostRun run;
    run.passesPerSecond = 0;
    run.stop = &stop;
    int passes = 0;
    run.afterPass = [&] {
        if (++passes == 12)
            stop.store(true);
    };
    runDedicatedHost(w, run);
    EXPECT_EQ(passes, 13) << "the pass that reads the request still runs";
    EXPECT_FALSE(w.saveRequested) << "an asked-for save is taken";
    EXPECT_GE(s.statusWrites, 12) << "the status file is written each second";
    EXPECT_GT(w.autosaveClock, 0.0) << "the autosave came round";
    EXPECT_NEAR(w.level.playTime, 13 * 5.0f, 0.01f) << "every pass counts as play";
    EXPECT_NEAR(w.frameDelta, 5.0, 1e-9);
    EXPECT_LE(w.stepLength, 0.0334f) << "the simulation step is capped";
}

TEST(DedicatedHost, EndsAtOnceAfterThePassThatAsksAndDrainsEveryPass)
{
    ScriptedWorld s(0.1);
    WorldSession& w = *s.w;
    DedicatedHostRun run;
    run.passesPerSecond = 0;
    int passes = 0, drains = 0;
    run.afterPass = [&] { ++passes; };
    run.drainEvents = [&] {
        ++drains;
        w.events.take();
    };
    run.endAtOnce = [&] { return passes == 3; };
    w.events.say("kept for the client");
    runDedicatedHost(w, run);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(drains, 3);
    EXPECT_TRUE(w.events.pending.empty());

    // Without a drain the world's events are dropped, not kept for ever.
    DedicatedHostRun bare;
    bare.passesPerSecond = 0;
    int more = 0;
    bare.endAtOnce = [&] { return ++more == 2; };
    w.events.say("nobody hears this");
    runDedicatedHost(w, bare);
    EXPECT_TRUE(w.events.pending.empty());
}

// A guest's first trip into the Ark saves the progression; on a host without a
// client that save is the world record's own.
TEST(DedicatedHost, TheWorldRecordSavesItsProgressionAlone)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_dedicated_progression");
    WorldSession w;
    w.worldFolder = dir.string();
    w.worldState.savingEnabled = true;
    ArkProgression::State state = w.level.progression;
    state.world = 42;
    state.revision = 7;
    ASSERT_TRUE(saveWorldProgression(w, state));
    EXPECT_EQ(w.level.progression.revision, 7u);
    ArkProgression::State back;
    ASSERT_TRUE(ArkProgression::load((dir / "progression.dat").string(), back));
    EXPECT_EQ(back.revision, 7u);

    // A file where the world's folder should be: nothing can be written there.
    std::ofstream(dir / "blocked") << "not a folder";
    w.worldFolder = (dir / "blocked").string();
    state.revision = 8;
    EXPECT_FALSE(saveWorldProgression(w, state)) << "a failed write is not taken";
    EXPECT_EQ(w.level.progression.revision, 7u);
    std::filesystem::remove_all(dir);
}

// Nobody plays a dedicated host's own player: a stack and an orb by where it
// stands are left for the guests who arrive beside it.
TEST(DedicatedHost, ItsOwnPlayerTakesNoDropOrOrb)
{
    testsupport::TempHome home("tevak2_dedicated_nobody");
    BlockRegistry::init();
    ItemRegistry::init();
    ScriptedWorld s(1.0 / 30.0);
    WorldSession& w = *s.w;
    w.args.dedicated = true;
    w.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    w.activeDim = DimId::Overworld;
    w.player.pos = glm::vec3(0.5f, 5.0f, 0.5f); // on the flat ground
    DedicatedPassState state;
    DedicatedHostRun run;
    run.renderDistance = 2;
    // The ground under it is made first, as for a host that has been running.
    const World& ground = w.dimensions[0]->world;
    for (int i = 0; i < 1000 && ground.getBlock(0, 3, 0) == BlockId::Air; ++i) {
        dedicatedPass(w, state, run);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(ground.getBlock(0, 3, 0), BlockId::Air);
    EntityManager& em = *w.dimensions[0]->entities;
    const auto cobble = static_cast<ItemId>(BlockId::Cobblestone);
    em.spawnDrop(w.player.pos + glm::vec3(0.3f, 0.3f, 0.0f), cobble, 3);
    em.spawnXp(w.player.pos + glm::vec3(0.3f, 0.8f, 0.6f), 5);
    for (int i = 0; i < 90; ++i)
        dedicatedPass(w, state, run);
    int lying = 0;
    for (const Entity& e : em.entities())
        lying += e.alive && (e.type == EntityType::DroppedItem || e.type == EntityType::XpOrb) ? 1 : 0;
    EXPECT_EQ(lying, 2);
    EXPECT_EQ(w.inventory.count(cobble), 0);
    EXPECT_EQ(w.player.xp, 0);
}
