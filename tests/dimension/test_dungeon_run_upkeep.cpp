// Upkeep of the dungeon slot between runs: wave mobs stand in the middle of
// the free cells they were placed in, and an emptied slot is wiped only once no run and no player is
// left in it.

#include "world/machines/VoroRadeveve.h"

#include "support/TempDir.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

using namespace tevak2;

namespace {

// The folder path is the first member, so it is ready when the constructor body hands it to the
// registry. The destructor body runs before the members go.
struct UpkeepBench {
    std::filesystem::path dir = testsupport::freshTempDir("tevak2_dungeon_upkeep");
    Dimension maze{DimId::Dungeon, 10u, "", false, GenMode::Dungeon, SuperflatConfig{}};
    VoroRadeveve runs;
    UpkeepBench() { runs.setFolder(dir.string()); }
    ~UpkeepBench() { std::filesystem::remove_all(dir); }
};

// Maze floor; with `walls`, every odd column of x is walled up to head height.
void upkeepFloorChunk(Dimension& d, ChunkPos pos, bool walls = false)
{
    auto chunk = std::make_shared<Chunk>(pos);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) {
            chunk->setBlock(x, VoroRadeveve::kFloorY, z, BlockId::DungeonFloor);
            // The state is the element index plus one, so 1 marks element 0, fire.
            chunk->setBlockState(x, VoroRadeveve::kFloorY, z, 1);
            // Chunks are 16 wide, so local and world x have the same parity, even in chunks at
            // negative positions.
            if (walls && x % 2 == 1)
                for (int y = 1; y <= 3; ++y)
                    chunk->setBlock(x, VoroRadeveve::kFloorY + y, z, BlockId::FireElementalBrick);
        }
    chunk->setState(Chunk::State::Generated);
    d.world.insertGeneratedChunk(chunk);
}

} // namespace

TEST(DungeonRunUpkeep, WaveMobsStandInTheMiddleOfTheFreeCellsTheyWereGiven)
{
    UpkeepBench b;
    const VoroRadeveve::CreateResult run = b.runs.create(b.maze, {5, 70, 5}, items::RainbowStone, 1u);
    ASSERT_TRUE(run.ok);
    // Covers chunks -1 and 0 on both axes, blocks -16 to 15, so centring is also tried at negative
    // coordinates.
    for (int i = 0; i < 4; ++i)
        upkeepFloorChunk(*run.dimension, {i % 2 - 1, i / 2 - 1}, true);
    for (int call = 0; call < 3; ++call)
        b.runs.maintainPopulation(*run.dimension, {{60.0f, 61.0f, 60.0f}});
    run.dimension->entities->flushPending();
    int mobs = 0;
    for (const Entity& e : run.dimension->entities->entities()) {
        ++mobs;
        // Needs floor, not a cast: x -3.5 floors to -4 and leaves 0.5, while truncating to -3
        // would leave -0.5.
        EXPECT_FLOAT_EQ(e.pos.x - std::floor(e.pos.x), 0.5f);
        EXPECT_FLOAT_EQ(e.pos.z - std::floor(e.pos.z), 0.5f);
        const int cellX = static_cast<int>(std::floor(e.pos.x));
        EXPECT_EQ(((cellX % 2) + 2) % 2, 0) << "stands in the wall at x " << cellX;
        EXPECT_FLOAT_EQ(e.homePos.x, e.pos.x);
    }
    // Guards the loop above, which would pass with no mobs at all.
    EXPECT_GT(mobs, 3);
}

TEST(DungeonRunUpkeep, AnEmptySlotIsWipedOnlyWithNoRunAndNoPlayer)
{
    struct Case {
        bool openRun, player, wiped;
    };
    const Case cases[] = {{false, false, true}, {false, true, false}, {true, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        UpkeepBench b;
        Dimension* slot = &b.maze;
        if (c.openRun) {
            const VoroRadeveve::CreateResult run = b.runs.create(b.maze, {5, 70, 5}, items::FireGeode, 1u);
            ASSERT_TRUE(run.ok);
            // A bare pointer used after the result leaves scope, so the registry has to keep the
            // open run's dimension alive.
            slot = run.dimension.get();
        }
        upkeepFloorChunk(*slot, {3, 3});
        std::vector<glm::vec3> players;
        // Far from chunk 3,3, which starts at block 48: a player anywhere in the dimension blocks
        // the wipe, not just one nearby.
        if (c.player)
            players.push_back({-400.0f, 61.0f, -400.0f});
        // One call is too few to close an idle run, so an open run still protects its chunks here.
        b.runs.collectUnused(*slot, players);
        EXPECT_EQ(slot->world.getChunk({3, 3}) == nullptr, c.wiped) << "run " << c.openRun << " player " << c.player;
    }
}
