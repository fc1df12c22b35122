// Where a player who died in the world wakes: beside the gate of an open
// dungeon run, at the Jade arrival point while bound to Jade (travelling there
// first), at a bed or campfire that still stands, or else at the world spawn,
// always whole.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "server/DimensionWiring.h"
#include "server/Respawn.h"
#include "server/WorldSession.h"

#include "support/TempDir.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/PowerGrid.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// The arguments of one call to the travel hook, kept so that a test can check where the respawn
// wanted to go and why.
struct Trip {
    DimId to;
    glm::vec3 at;
    int32_t cause;
};

TEST(RespawnPlaces, JadeArrivalPointOrWorldSpawn)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        const char* what;
        bool jadeBound;
        int campfireDim; // -1: no campfire slept at
        bool travelSucceeds;
        glm::vec3 wakesAt;
        const char* line; // empty: none
        size_t trips;
    };
    const glm::vec3 diedAt(1.0f, 90.0f, 1.0f);
    const glm::vec3 home(3.5f, 65.0f, 7.5f);
    // When the way to Jade is closed, one trip is still attempted, but the player stays where he
    // died and no line is said. A campfire in dimension 15 falls back to the world spawn silently,
    // while a missing one in the loaded dimension is announced.
    const Case cases[] = {
        {"bound to Jade", true, -1, true, {10.5f, 70.0f, -3.5f}, "[JADE] You reform at your Jade arrival point.", 1},
        {"bound to Jade, the way there closed", true, -1, false, diedAt, "", 1},
        {"free: the world spawn", false, -1, true, home, "", 0},
        {"a campfire here that is gone", false, 0, true, home,
         "[SPAWN] Your bed/campfire is unavailable. Returning to world spawn.", 0},
        {"a campfire in a dimension that is not", false, 15, true, home, "", 0},
    };
    for (const Case& c : cases) {
        auto w = std::make_unique<WorldSession>();
        w->dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat,
                                                       SuperflatConfig{});
        w->activeDim = DimId::Overworld;
        w->level.jadeBound = c.jadeBound;
        w->level.jadeSpawnValid = true;
        // The arrival point is stored as a block and the player wakes at its centre: x 10 becomes
        // 10.5 and z -4 becomes -3.5, while y stays 70.
        w->level.jadeSpawnX = 10;
        w->level.jadeSpawnY = 70;
        w->level.jadeSpawnZ = -4;
        w->level.campfireSpawnValid = c.campfireDim >= 0;
        w->level.campfireSpawnDim = c.campfireDim;
        // No campfire is placed at this position, so the row with dimension 0 finds its campfire
        // gone.
        w->level.campfireSpawnX = 2;
        w->level.campfireSpawnY = 64;
        w->level.campfireSpawnZ = 2;
        w->player.pos = diedAt;
        w->player.health = 0.0f;
        // Starts as true so that the check after the call proves it was cleared; the refs work on
        // this variable itself.
        bool fellOut = true;
        std::vector<Trip> trips;
        RespawnRefs r(*w, w->activeWorld, fellOut);
        // Only records the call and answers; it does not move the player or switch dimension, so
        // the position checked below was set by respawnInWorld.
        r.travel = [&](DimId to, const glm::vec3& at, int32_t cause) {
            trips.push_back({to, at, cause});
            return c.travelSucceeds;
        };
        r.home = [&] { return home; };
        respawnInWorld(r);

        EXPECT_EQ(w->player.pos, c.wakesAt) << c.what;
        // Holds for the failed trip too: health is restored even when the player has not been
        // moved.
        EXPECT_EQ(w->player.health, w->player.maxHealth) << c.what;
        EXPECT_FALSE(fellOut) << c.what;
        ASSERT_EQ(trips.size(), c.trips) << c.what;
        if (c.jadeBound) {
            EXPECT_EQ(trips[0].to, DimId::Jade) << c.what;
            EXPECT_EQ(trips[0].at, glm::vec3(10.5f, 70.0f, -3.5f)) << c.what;
            EXPECT_EQ(trips[0].cause, 3) << c.what; // a respawn
        }
        std::vector<std::string> said;
        // Events without text are passed over, so said holds chat lines only and can be compared
        // as a whole, which also catches an extra line.
        for (const WorldEvent& e : w->events.take())
            if (!e.text.empty())
                said.push_back(e.text);
        if (*c.line) {
            EXPECT_EQ(said, std::vector<std::string>{c.line}) << c.what;
        } else {
            EXPECT_TRUE(said.empty()) << c.what << ": " << (said.empty() ? "" : said[0]);
        }
    }
}

TEST(RespawnPlaces, ADeathInAnOpenDungeonRunReturnsBesideItsGateOnly)
{
    BlockRegistry::init();
    ItemRegistry::init();
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_respawn_dungeon");
    auto w = std::make_unique<WorldSession>();
    // The world folder and the dungeon folder are both set before a dimension is created or a run
    // opened, so their files go to the temporary directory.
    w->worldFolder = dir.string();
    w->dungeons.setFolder((dir / "fluid-dungeons").string());
    w->activeDim = DimId::Jade;
    Dimension* jade = getOrCreateDimension(*w, DimId::Jade, false);
    ASSERT_NE(jade, nullptr);
    const glm::ivec3 gate{4, 70, -3};
    // The gate needs its geode and its charge before openDungeonRun is called; a result of 0 would
    // mean that no run was opened.
    jade->containers.at(gate)[0] = ItemStack(items::FireGeode, 1);
    PowerGrid::addElen(jade->containers.at(gate), 1500000, JadeMachines::elenCapacity(BlockId::DungeonGate));
    ASSERT_NE(openDungeonRun(*w, gate), 0u);
    // Switching the active dimension is enough to stand for a player inside the run; the Dungeon
    // dimension itself is not created here.
    w->activeDim = DimId::Dungeon;

    bool fellOut = false;
    std::vector<Trip> trips;
    RespawnRefs r(*w, w->activeWorld, fellOut);
    r.travel = [&](DimId to, const glm::vec3& at, int32_t cause) {
        trips.push_back({to, at, cause});
        return true;
    };
    r.home = [] { return glm::vec3(0.5f, 80.0f, 0.5f); };
    respawnInWorld(r);
    ASSERT_EQ(trips.size(), 1u) << "back to Jade, and no further";
    EXPECT_EQ(trips[0].to, DimId::Jade);
    EXPECT_EQ(trips[0].cause, 3);
    // Only nearness to the gate is required, within 8 blocks, so the exact arrival cell is left
    // open.
    EXPECT_LT(glm::distance(trips[0].at, glm::vec3(gate)), 8.0f);
    bool told = false;
    // Searches the taken events for the line, since opening the run may have queued others before
    // it.
    for (const WorldEvent& e : w->events.take())
        told = told || e.text == "[DUNGEON] You keep your inventory as the collapsing maze returns you.";
    EXPECT_TRUE(told);
    // The session is released before its folder is deleted, so that it no longer works on files in
    // there.
    w.reset();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tevak2
