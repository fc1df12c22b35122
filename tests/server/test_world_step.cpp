// The world step on the world record alone, as a dedicated host runs it: no
// client view is hooked in, the chunks around the player still load and light,
// and the meshes nobody takes do not keep the streaming busy for ever.

#include "support/TempDir.h"

#include "block/ItemIds.h"
#include "server/DimensionTable.h"
#include "server/DimensionWiring.h"
#include "server/FluidStep.h"
#include "server/WorldSession.h"
#include "server/WorldStep.h"
#include "server/WorldStepFacts.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/VoroRadeveve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

using namespace tevak2;

TEST(WorldStepAlone, StreamsAroundThePlayerWithoutAClientAndSettles)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_world_step_alone");
    auto w = std::make_unique<WorldSession>();
    w->worldFolder = dir.string();
    w->args.dedicated = true;
    Dimension* over = getOrCreateDimension(*w, DimId::Overworld, false);
    ASSERT_NE(over, nullptr);
    w->player.pos = glm::vec3(0.5f, 90.0f, 0.5f);
    const float startOfDay = w->weather.timeOfDay;

    WorldStepFacts f;
    f.renderDistance = 2;
    std::vector<AABB> holes;
    FluidRunStats stats;
    bool settled = false;
    for (int frame = 0; frame < 3000 && !settled; ++frame) {
        w->frameDelta = 1.0 / 60.0;
        w->stepLength = 1.0f / 60.0f;
        w->now += w->frameDelta;
        f.frameCounter = frame;
        ASSERT_EQ(stepWorld(*w, f, WorldStepView{}, holes, stats), over);
        settled = frame >= 10 && !over->cm->busy();
        if (!settled)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(settled) << "finished meshes that no view takes are dropped, not left waiting";
    const std::shared_ptr<Chunk> home = over->world.getChunk(ChunkPos{0, 0});
    ASSERT_NE(home, nullptr);
    EXPECT_GE(static_cast<int>(home->state()), static_cast<int>(Chunk::State::Stitched));
    EXPECT_EQ(over->cm->waitingResults(), 0u);
    EXPECT_NE(w->weather.timeOfDay, startOfDay) << "the weather moves on with the world";
    w.reset();
    std::filesystem::remove_all(dir);
}

// A provoked buffalo, which never flees, goes after a Survival player; a
// player in the flee mode is no prey, though it stands a few steps away.
TEST(WorldStepAlone, AProvokedBuffaloStrikesASurvivalPlayerButNotOneInTheFleeMode)
{
    struct Row {
        GameMode mode;
        bool struck;
    };
    for (const Row& row : {Row{GameMode::Survival, true}, Row{GameMode::Scare, false}}) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        const std::filesystem::path dir = testsupport::freshTempDir("tevak2_world_step_prey");
        auto w = std::make_unique<WorldSession>();
        w->worldFolder = dir.string();
        // A played world's: nobody plays a dedicated host's own player, and no creature goes for it.
        w->args.dedicated = false;
        w->genMode = GenMode::Superflat;
        Dimension* over = getOrCreateDimension(*w, DimId::Overworld, false);
        ASSERT_NE(over, nullptr);
        w->player.pos = glm::vec3(8.5f, 5.0f, 8.5f); // on the flat's grass
        w->player.mode = row.mode;
        w->weather.timeOfDay = 0.85f;
        WorldStepFacts f;
        f.renderDistance = 2;
        std::vector<AABB> holes;
        FluidRunStats stats;
        const auto frame = [&](int n) {
            w->frameDelta = 1.0 / 60.0;
            w->stepLength = 1.0f / 60.0f;
            w->now += w->frameDelta;
            f.frameCounter = n;
            stepWorld(*w, f, WorldStepView{}, holes, stats);
        };
        for (int i = 0; i < 600; ++i) {
            frame(i);
            const std::shared_ptr<Chunk> c = over->world.getChunk(ChunkPos{0, 0});
            if (c && c->state() >= Chunk::State::Stitched)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Entity& buffalo = over->entities->spawn(EntityType::Buffalo, w->player.pos + glm::vec3(3.0f, 0.0f, 0.0f));
        buffalo.angry = true;
        const uint32_t id = buffalo.netId;
        int blows = 0; // the game's own hook would take the health
        over->entities->onPlayerHurt = [&blows](float, const glm::vec3&) { ++blows; };
        bool aimed = false;
        for (int i = 0; i < 180; ++i) {
            w->weather.timeOfDay = 0.85f;
            frame(600 + i);
            if (const Entity* e = over->entities->entityByNetId(id))
                aimed = aimed || glm::length(e->focusPos - w->player.eyePos()) < 0.01f;
        }
        EXPECT_EQ(blows > 0, row.struck);
        EXPECT_EQ(aimed, row.struck) << "it aims only at its prey";
        w.reset();
        std::filesystem::remove_all(dir);
    }
}

// A campfire that burns out where the player is, in a dungeon run or a held
// pocket (worlds that stand in for their slots), goes dark in that world: its
// chunks there are queued for relighting, not those of whatever the slot holds.
TEST(WorldStepAlone, ACampfireBurningOutInARunOrAPocketRelightsThatWorld)
{
    for (const DimId dim : {DimId::Dungeon, DimId::JorvPocket}) {
        SCOPED_TRACE(static_cast<int>(dim));
        const std::filesystem::path dir = testsupport::freshTempDir("tevak2_world_step_campfire");
        auto w = std::make_unique<WorldSession>();
        w->worldFolder = dir.string();
        w->dungeons.setFolder((dir / "fluid-dungeons").string());
        std::unique_ptr<Dimension> pocket;
        glm::vec3 at{8.5f, 62.0f, 8.5f};
        if (dim == DimId::Dungeon) {
            w->activeDim = DimId::Jade;
            Dimension* jade = getOrCreateDimension(*w, DimId::Jade, false);
            ASSERT_NE(jade, nullptr);
            const glm::ivec3 gate{4, 70, -3};
            jade->containers.at(gate)[0] = ItemStack(items::FireGeode, 1);
            PowerGrid::addElen(jade->containers.at(gate), 1500000, JadeMachines::elenCapacity(BlockId::DungeonGate));
            const uint32_t run = openDungeonRun(*w, gate);
            ASSERT_NE(run, 0u);
            const VoroRadeveve::Run* r = w->dungeons.runById(run);
            ASSERT_NE(r, nullptr);
            at = {0.5f * static_cast<float>(r->minX + r->maxX), 62.0f, 0.5f * static_cast<float>(r->minZ + r->maxZ)};
            ASSERT_NE(w->dimensions[static_cast<size_t>(DimId::Dungeon)], nullptr) << "the maze's slot is taken";
        } else {
            pocket = std::make_unique<Dimension>(dim, 77u, "", false, GenMode::Overworld, SuperflatConfig{});
            w->dimensionRuns.pocket = pocket.get();
        }
        w->activeDim = dim;
        w->player.pos = at; // inside, so the run stays open
        Dimension* stand = currentDimension(*w);
        ASSERT_NE(stand, nullptr);
        ASSERT_NE(stand, w->dimensions[static_cast<size_t>(dim)].get());
        const glm::ivec3 fire{static_cast<int>(std::floor(at.x)), 40, static_cast<int>(std::floor(at.z))};
        auto chunk = std::make_shared<Chunk>(ChunkPos{fire.x >> 4, fire.z >> 4});
        chunk->setState(Chunk::State::Stitched);
        stand->world.insertChunk(chunk);
        stand->world.setBlock(fire.x, fire.y, fire.z, BlockId::CampfireLit);
        stand->containers.at(fire)[0] = ItemStack(items::Stick, 1); // one second of fuel
        stand->world.processRelights(1000);
        ASSERT_EQ(stand->world.pendingRelights(), 0u);

        WorldStepFacts facts;
        FluidRunStats stats;
        w->stepLength = 2.0f;
        w->now += 2.0;
        stepWorldSystems(*w, *stand, facts, stats);
        EXPECT_EQ(stand->world.getBlock(fire.x, fire.y, fire.z), BlockId::Campfire);
        EXPECT_GT(stand->world.pendingRelights(), 0u) << "the fire's light goes out of the world it stood in";
        w.reset();
        pocket.reset();
        std::filesystem::remove_all(dir);
    }
}
