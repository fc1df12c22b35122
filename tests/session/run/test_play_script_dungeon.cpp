// The play loop through an elemental dungeon run: a charged gate in Jade opens
// a fire run, a kill in the maze counts, a fire key opens a locked chest and is
// spent, a save inside keeps the run with its chests and kills, and the exit
// gate under the arrival leads back to Jade.

#include "support/GlTestSupport.h"
#include "support/PastMenusRun.h"

#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "level/LevelData.h"
#include "session/state/GameState.h"
#include "session/Session.h"
#include "server/Args.h"
#include "session/run/GameLoop.h"
#include "session/run/ScreenWiring.h"
#include "render/Screenshots.h"
#include "session/screens/WorldPages.h"
#include "session/run/TravelWiring.h"
#include "session/travel/TravelScreen.h"
#include "session/run/WorldWiring.h"
#include "session/world/Streaming.h"
#include "util/Paths.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/VoroRadeveve.h"
#include "staging/StagedRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tevak2 {
namespace {

void dungeonRunShot(Session& s, const char* name)
{
    writeScreenshot(*s.device, paths::exeDir() + "/" + name, s.window->fbWidth, s.window->fbHeight);
}

// A charged gate with a fire geode two cells in front of the eye, looked at.
glm::ivec3 stageDungeonGate(Session& s)
{
    Player& p = s.world.player;
    p.camera.pitch = -20.0f;
    p.syncCamera();
    const glm::ivec3 gate = glm::ivec3(glm::floor(p.eyePos() + p.camera.front() * 2.0f));
    Dimension& jade = *currentDimension(s.world);
    jade.world.setBlock(gate.x, gate.y, gate.z, BlockId::DungeonGate);
    ContainerStore::Slots& slots = jade.containers.at(gate);
    slots[0] = ItemStack(items::FireGeode, 1);
    PowerGrid::addElen(slots, 1000000, JadeMachines::elenCapacity(BlockId::DungeonGate));
    return gate;
}

// A chest the maze filled itself: the staged lock below does not count.
bool mazeHasChest(const Dimension& maze, const glm::ivec3& staged)
{
    bool any = false;
    maze.containers.forEach([&](const glm::ivec3& at, const ContainerStore::Slots&) { any = any || at != staged; });
    return any;
}

// A locked chest of the run two cells in front of the eye, looked at, and two
// fire keys in the hand.
glm::ivec3 stageLockedChest(Session& s)
{
    Player& p = s.world.player;
    p.camera.pitch = -30.0f;
    p.syncCamera();
    const glm::ivec3 lock = glm::ivec3(glm::floor(p.eyePos() + p.camera.front() * 2.0f));
    Dimension& maze = *currentDimension(s.world);
    maze.world.setBlock(lock.x, lock.y, lock.z, BlockId::LockedElementalChest);
    maze.containers.set(lock, ContainerStore::Slots{});
    s.world.inventory.slot(s.world.inventory.selectedHotbar()) = ItemStack(items::FireDungeonKey, 2);
    return lock;
}

} // namespace

TEST(PlayScriptDungeon, EnterAFireRunKillSaveAndLeaveByItsGate)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    testsupport::PastMenusRun run("tevak2_play_dungeon", 2);
    int playStart = -1, inJade = -1, inRun = -1, savedAt = -1, backInJade = -1, useAt = -1;
    glm::ivec3 gate{0};
    glm::ivec3 lock{INT32_MIN};
    BlockId lockAfter = BlockId::Air;
    int keysAfter = -1;
    uint32_t netKill = 0;
    bool savedInside = false, savedAfter = false;
    LevelData inside, after;
    std::string saveProblem;
    run.driver.afterEvents = [&](Session& s) {
        Input& in = s.input;
        run.beginPass(s);
        if (run.pass == 0) {
            // The world behind the title is nobody's and its level is never
            // saved: the run plays the player's first world, which saves.
            s.worldPages.form.seedText = "1337";
            ScreenRefs screens = screenRefs(s);
            createWorldFromForm(screens);
        }
        if (playStart < 0)
            return;
        if (run.pass == playStart + 5) {
            TravelRefs travel = travelRefs(s);
            travelToDimension(travel, DimId::Jade, {8.5f, 120.0f, 8.5f}, false, 0, false);
        }
        if (inJade > 0 && useAt < 0 && run.pass >= inJade + 20 && s.world.player.onGround) {
            s.frame.hudPanels.trailCardShown = true; // read already, so it hides nothing
            s.frame.hudPanels.trailCardStart = -1.0;
            gate = stageDungeonGate(s);
            useAt = run.pass + 2;
        }
        // A fire key in the hand opens a locked chest of the run, and is spent.
        if (inRun > 0 && run.pass == inRun + 10)
            lock = stageLockedChest(s);
        if (inRun > 0 && run.pass == inRun + 12)
            in.scripted.mouse[1] = 1;
        if (inRun > 0 && run.pass == inRun + 20) {
            const Dimension& maze = *currentDimension(s.world);
            lockAfter = maze.world.getBlock(lock.x, lock.y, lock.z);
            keysAfter = s.world.inventory.count(items::FireDungeonKey);
            s.world.inventory.slot(s.world.inventory.selectedHotbar()) = ItemStack{};
            // Stand on the exit gate of the maze and look down at it.
            s.world.player.camera.pitch = -89.0f;
            s.world.player.syncCamera();
        }
        if (savedAt > 0 && run.pass == savedAt + 10)
            useAt = run.pass;
        if (run.pass == useAt)
            in.scripted.mouse[1] = 1;
    };
    run.driver.afterFrame = [&](Session& s) {
        run.endPass();
        const bool playing = s.frame.gameState == GameState::Playing;
        if (playing && playStart < 0)
            playStart = run.pass;
        if (playing && inJade < 0 && s.world.activeDim == DimId::Jade)
            inJade = run.pass;
        if (playing && inRun < 0 && s.world.activeDim == DimId::Dungeon)
            inRun = run.pass;
        if (inRun > 0 && run.pass == inRun + 5) {
            Dimension& maze = *currentDimension(s.world);
            Entity& brute = maze.entities->spawn(EntityType::DungeonSkitter, s.world.player.pos + glm::vec3(2, 0, 0));
            netKill = brute.netId;
            maze.entities->damageEntity(maze.entities->indexOfNetId(netKill), 1000.0f, glm::vec3(0.0f), false, 0);
        }
        if (inRun > 0 && run.pass == inRun + 18)
            dungeonRunShot(s, "play_dungeon_lock.png");
        // Saved once the maze has filled a chest (a pass each second over the
        // chunks that have loaded), or at the latest 6 s in.
        if (inRun > 0 && savedAt < 0 && run.pass >= inRun + 90 &&
            (mazeHasChest(*currentDimension(s.world), lock) || run.pass >= inRun + 360)) {
            savedAt = run.pass;
            dungeonRunShot(s, "play_dungeon_run.png");
            savedInside = saveRunningWorld(s) && loadLevel(s.world.worldFolder + "/level.dat", inside);
            saveProblem = s.world.worldState.saveProblem + " loaded " + std::to_string(s.world.worldLoaded) + " " + s.world.worldFolder;
        }
        if (inRun > 0 && backInJade < 0 && playing && s.world.activeDim == DimId::Jade)
            backInJade = run.pass;
        if (backInJade > 0 && run.pass == backInJade + 10) {
            dungeonRunShot(s, "play_dungeon_back.png");
            savedAfter = saveRunningWorld(s) && loadLevel(s.world.worldFolder + "/level.dat", after);
        }
        if ((backInJade > 0 && run.pass > backInJade + 11) || run.pass > 2400)
            s.window->setShouldClose(true);
    };
    EXPECT_EQ(run.run(), 0);
    ASSERT_GE(playStart, 0) << "the world never finished loading";
    ASSERT_GT(inJade, 0) << "the player reaches Jade";
    ASSERT_GT(inRun, 0) << "using the charged gate takes the player into its run";
    EXPECT_EQ(lockAfter, BlockId::ElementalChest) << "the run's own key opens its lock";
    EXPECT_EQ(keysAfter, 1) << "the lock keeps the key it opened with";
    ASSERT_TRUE(savedInside) << saveProblem;
    EXPECT_TRUE(inside.dungeonResumeValid) << "a save inside keeps the run to reopen";
    EXPECT_TRUE(VoroRadeveve::validInstanceId(inside.dungeonInstanceId));
    EXPECT_EQ(inside.dungeonElement, 0) << "a fire run";
    EXPECT_EQ(glm::ivec3(inside.dungeonSourceX, inside.dungeonSourceY, inside.dungeonSourceZ), gate);
    EXPECT_GE(inside.dungeonKills[0][0], 1u) << "the kill in the maze counts for fire";
    EXPECT_TRUE(std::any_of(inside.chests.begin(), inside.chests.end(), [&lock](const LevelData::Chest& c) {
        return c.dim == static_cast<int32_t>(DimId::Dungeon) && glm::ivec3(c.x, c.y, c.z) != lock;
    })) << "the maze's chests are saved with it";
    ASSERT_GT(backInJade, 0) << "the exit gate under the arrival leads back to Jade";
    ASSERT_TRUE(savedAfter);
    EXPECT_EQ(after.dungeonKills[0][0], inside.dungeonKills[0][0]) << "the kills stay with the world";
    EXPECT_EQ(after.activeDim, static_cast<int32_t>(DimId::Jade));
}

} // namespace tevak2
