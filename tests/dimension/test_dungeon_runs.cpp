/*
 * Tests the life of a dungeon run, from the stone that opens it to the deletion of its folder. A
 * run is created from the dungeon slot but lives in a dimension of its own, so the tests do their
 * work on the dimension in the create result and read progress back from the registry by run id.
 * Floor chunks are inserted by hand before upkeep is called, since chests and mobs need generated
 * ground to work on. Spawned entities are counted only after the entity manager has flushed its
 * pending list. Element numbers link the parts: 0 to 9 are the single elements and 10 is rainbow.
 */
#include "world/machines/VoroRadeveve.h"

#include "support/TempDir.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace tevak2;

namespace {

// The dungeon slot a gate opens runs from, and the registry under a scratch folder.
struct DungeonRunsBench {
    // Comes before the registry so that it is initialised first; the constructor body then passes
    // it on.
    std::filesystem::path dir = testsupport::freshTempDir("tevak2_dungeon_runs");
    Dimension maze{DimId::Dungeon, 10u, "", false, GenMode::Dungeon, SuperflatConfig{}};
    VoroRadeveve runs;
    DungeonRunsBench() { runs.setFolder(dir.string()); }
    ~DungeonRunsBench() { std::filesystem::remove_all(dir); }
};

// A generated chunk of plain maze floor with the cells above it clear.
void plainFloorChunk(Dimension& d, ChunkPos pos, int element)
{
    auto chunk = std::make_shared<Chunk>(pos);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) {
            chunk->setBlock(x, VoroRadeveve::kFloorY, z, BlockId::DungeonFloor);
            // Element 4 is stored as 5 and detectElement gives 4 back, so no element is ever
            // written as state 0.
            chunk->setBlockState(x, VoroRadeveve::kFloorY, z, static_cast<uint8_t>(element + 1));
        }
    chunk->setState(Chunk::State::Generated);
    d.world.insertGeneratedChunk(chunk);
}

} // namespace

TEST(DungeonRuns, ElementTable)
{
    EXPECT_EQ(VoroRadeveve::elenCostForStone(items::FireGeode), 1000000);
    EXPECT_EQ(VoroRadeveve::elenCostForStone(items::RainbowStone), 10000000);
    // A key is not an opening stone, so it has no price.
    EXPECT_EQ(VoroRadeveve::elenCostForStone(items::FireDungeonKey), 0);
    EXPECT_EQ(VoroRadeveve::stoneForElement(9), items::IceGeode);
    // Rainbow has no key of its own, and an index outside the table gives ITEM_NONE instead of
    // reading past it.
    EXPECT_EQ(VoroRadeveve::keyForElement(10), ITEM_NONE);
    EXPECT_EQ(VoroRadeveve::heartForElement(-1), ITEM_NONE);
    EXPECT_EQ(VoroRadeveve::signatureLootForElement(9), items::IceShovel);
    // Bricks differ from keys here: rainbow falls back to the fire brick, so a brick cannot tell a
    // rainbow run from a fire one.
    EXPECT_EQ(VoroRadeveve::brickForElement(10), BlockId::FireElementalBrick);
    EXPECT_EQ(VoroRadeveve::elementForBrick(BlockId::IceElementalBrick), 9);
    EXPECT_EQ(VoroRadeveve::elementForBrick(BlockId::Stone), -1);
    EXPECT_STREQ(VoroRadeveve::elementName(1), "WATER");
    EXPECT_STREQ(VoroRadeveve::elementName(10), "RAINBOW");
    EXPECT_STREQ(VoroRadeveve::elementName(11), "UNKNOWN");
    // Out-of-range colours clamp to the single elements: -3 acts as 0 and 12 acts as 9, not as
    // rainbow's 10.
    EXPECT_EQ(VoroRadeveve::skyColor(-3), VoroRadeveve::skyColor(0));
    EXPECT_EQ(VoroRadeveve::skyColor(12), VoroRadeveve::skyColor(9));
    EXPECT_NE(VoroRadeveve::skyColor(10), VoroRadeveve::skyColor(9));
    // An id becomes a folder name that is deleted recursively on closing, so it must not be able
    // to form a path. The last two are twenty characters long, the valid length, so they have to
    // fail on the slash and the dot alone.
    for (const char* bad : {"", "..", "../../../../Documents", "ABCDEFGHJKLMNPQRST/9", "ABCDEFGHJKLMNPQRST.9"})
        EXPECT_FALSE(VoroRadeveve::validInstanceId(bad)) << bad;
    EXPECT_TRUE(VoroRadeveve::validInstanceId("abcdefghijABCDEFGHIJ"));
    EXPECT_TRUE(VoroRadeveve::validInstanceId("01234567890123456789"));
}

TEST(DungeonRuns, OpeningJoiningAndRefusals)
{
    DungeonRunsBench b;
    Dimension jade(DimId::Jade, 4u, "", false, GenMode::Jade, SuperflatConfig{});
    EXPECT_FALSE(b.runs.create(jade, {5, 70, 5}, items::FireGeode, 1u).ok) << "only from the dungeon slot";
    EXPECT_FALSE(b.runs.create(b.maze, {5, 70, 5}, items::FireHeart, 1u).ok);
    // Both refusals must leave nothing registered behind.
    EXPECT_EQ(b.runs.activeRuns(), 0u);

    const VoroRadeveve::CreateResult fire = b.runs.create(b.maze, {5, 70, 5}, items::FireGeode, 1u);
    ASSERT_TRUE(fire.ok);
    EXPECT_FALSE(fire.joinedExisting);
    EXPECT_EQ(fire.element, 0);
    ASSERT_TRUE(fire.dimension);
    // The seed carries the element as its remainder by 11, which is 0 for fire.
    EXPECT_EQ(fire.dimension->seed % 11u, 0u);
    for (const char c : fire.instanceId)
        EXPECT_NE(VoroRadeveve::alphabet.find(c), std::string_view::npos) << c;
    EXPECT_EQ(fire.instanceId.size(), 20u);

    // The gate position decides the join: the same gate leads back to the open run, and the ice
    // stone changes nothing.
    const VoroRadeveve::CreateResult again = b.runs.create(b.maze, {5, 70, 5}, items::IceGeode, 1u);
    EXPECT_TRUE(again.ok && again.joinedExisting);
    EXPECT_EQ(again.instanceId, fire.instanceId);
    EXPECT_EQ(again.element, 0) << "the open run's element, whatever stone was offered";
    EXPECT_EQ(b.runs.activeRuns(), 1u);

    const VoroRadeveve::CreateResult rainbow = b.runs.create(b.maze, {9, 70, 5}, items::RainbowStone, 1u);
    ASSERT_TRUE(rainbow.ok);
    EXPECT_EQ(rainbow.element, 10);
    EXPECT_NE(rainbow.runId, fire.runId);
    EXPECT_NE(rainbow.instanceId, fire.instanceId);
    EXPECT_NE(rainbow.dimension, fire.dimension);
    // Runs share the same spawn and exit gate coordinates because each has its own dimension. A
    // position alone therefore cannot name a run, and runForExitGate needs the dimension as well.
    EXPECT_EQ(rainbow.spawn, fire.spawn);
    EXPECT_EQ(b.runs.runById(fire.runId)->exitGate, b.runs.runById(rainbow.runId)->exitGate);
    EXPECT_EQ(b.runs.runForExitGate(*rainbow.dimension, {0, 61, 0})->id, rainbow.runId);
    // One block above the gate is already a miss; the position has to match exactly.
    EXPECT_EQ(b.runs.runForExitGate(*fire.dimension, {0, 62, 0}), nullptr);
    EXPECT_EQ(b.runs.dimensionForRun(999), nullptr);

    // Element 11 lies just past rainbow, the last valid index.
    EXPECT_FALSE(b.runs.restore({0, 0, 0}, 11, 5u, "abcdefghijABCDEFGHIJ").ok);
    EXPECT_FALSE(b.runs.restore({0, 0, 0}, 3, 5u, "../../../../Documents").ok);
    // 36 is 3 times 11 plus 3, so the seed agrees with element 3, and it must come back unchanged.
    const VoroRadeveve::CreateResult back = b.runs.restore({1, 2, 3}, 3, 36u, "abcdefghijABCDEFGHIJ");
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.dimension->seed, 36u);
    EXPECT_EQ(b.runs.runById(back.runId)->sourceGate, glm::ivec3(1, 2, 3));
}

TEST(DungeonRuns, ClosingDeletesOnlyItsOwnFolder)
{
    DungeonRunsBench b;
    const VoroRadeveve::CreateResult first = b.runs.create(b.maze, {5, 70, 5}, items::FireGeode, 1u);
    ASSERT_TRUE(first.ok);
    const std::filesystem::path folder = b.dir / first.instanceId;
    // The nested folder makes the deletion prove itself recursive, and the sibling below shows
    // that it stops at the run's own folder.
    std::filesystem::create_directories(folder / "region");
    const std::filesystem::path neighbour = b.dir / "keep";
    std::filesystem::create_directories(neighbour);
    // Asking for a position creates its container entry, which closing must then remove.
    first.dimension->containers.at({3, 61, 3});
    plainFloorChunk(*first.dimension, {0, 0}, 0);

    const std::vector<glm::vec3> inside = {first.spawn};
    // The two refusals come before the successful call, because that one closes the run and leaves
    // nothing to refuse.
    EXPECT_FALSE(b.runs.retireIfUnoccupied(*first.dimension, first.runId, inside));
    EXPECT_FALSE(b.runs.retireIfUnoccupied(b.maze, first.runId, {})) << "another dimension";
    EXPECT_TRUE(b.runs.retireIfUnoccupied(*first.dimension, first.runId, {}));
    EXPECT_EQ(b.runs.activeRuns(), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(std::filesystem::exists(neighbour));
    // The create result still holds the dimension, so its emptied contents can be inspected after
    // the run is gone.
    EXPECT_FALSE(first.dimension->containers.exists({3, 61, 3}));
    EXPECT_EQ(first.dimension->world.getChunk({0, 0}), nullptr);
    ASSERT_TRUE(first.dimension->cm);
    const std::vector<ChunkPos> gone = first.dimension->cm->drainRemovals(16);
    ASSERT_EQ(gone.size(), 1u) << "its mesh is dropped with it";
    EXPECT_EQ(gone[0], (ChunkPos{0, 0}));
    ASSERT_EQ(b.runs.closedRuns().size(), 1u);
    EXPECT_EQ(b.runs.closedRuns()[0], first.runId);

    // The same gate no longer joins anything once its run is closed; it opens a new run with a new
    // id and folder.
    const VoroRadeveve::CreateResult second = b.runs.create(b.maze, {5, 70, 5}, items::FireGeode, 1u);
    ASSERT_TRUE(second.ok);
    EXPECT_FALSE(second.joinedExisting);
    EXPECT_NE(second.runId, first.runId);
    EXPECT_NE(second.instanceId, first.instanceId);
}

TEST(DungeonRuns, IdleRunsCloseAfterFifteenEmptyChecks)
{
    DungeonRunsBench b;
    const VoroRadeveve::CreateResult run = b.runs.create(b.maze, {5, 70, 5}, items::FireGeode, 1u);
    ASSERT_TRUE(run.ok);
    Dimension& d = *run.dimension;
    // Forty checks are well past the limit of fifteen. The fourteen empty ones that follow still
    // do not close the run, so checks with a player inside leave nothing on the count.
    for (int i = 0; i < 40; ++i)
        b.runs.collectUnused(d, {run.spawn});
    EXPECT_EQ(b.runs.activeRuns(), 1u) << "a player inside keeps it";
    for (int i = 0; i < 14; ++i)
        b.runs.collectUnused(d, {});
    EXPECT_EQ(b.runs.activeRuns(), 1u);
    b.runs.collectUnused(d, {});
    EXPECT_EQ(b.runs.activeRuns(), 0u) << "the fifteenth empty check closes it";
}

TEST(DungeonRuns, SafeReturnAndFloorQueries)
{
    // The queries below need only a world, so no run or registry is set up.
    Dimension flat(DimId::Jade, 4u, "", false, GenMode::Dungeon, SuperflatConfig{});
    plainFloorChunk(flat, {0, 0}, 4);
    const glm::ivec3 gate(8, VoroRadeveve::kFloorY, 8);
    const glm::vec3 at = VoroRadeveve::safeReturnPosition(flat.world, gate);
    // Allows the gate's own column and the eight around it, whose centres lie at 7.5, 8.5 and 9.5.
    EXPECT_LE(std::abs(at.x - 8.5f), 1.5f);
    EXPECT_LE(std::abs(at.z - 8.5f), 1.5f);
    EXPECT_FALSE(flat.world.isSolid(static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.z)));
    // The floor block at 60 ends at height 61, and the extra 0.01 keeps the player just above it.
    EXPECT_FLOAT_EQ(at.y, 61.01f);

    // Falls in column 3,4 and stands above the floor, so the element has to be read from the floor
    // block below. Its state of 5 gives element 4.
    EXPECT_EQ(VoroRadeveve::detectElement(flat.world, {3.2f, 62.0f, 4.9f}), 4);
    EXPECT_EQ(VoroRadeveve::detectElement(flat.world, {-3.0f, 62.0f, 4.0f}), -1) << "no chunk there";
    EXPECT_TRUE(VoroRadeveve::validMobSpawnCell(flat.world, 3, 3));
    // A spawn cell needs dungeon floor at 60 and three clear cells above it. Water is enough to
    // block one, though it is not a solid block.
    const struct { int y; BlockId block; } blocking[] = {
        {61, BlockId::Stone}, {62, BlockId::Water}, {63, BlockId::Stone}, {60, BlockId::Stone}};
    for (const auto& c : blocking) {
        flat.world.setBlock(5, c.y, 5, c.block);
        EXPECT_FALSE(VoroRadeveve::validMobSpawnCell(flat.world, 5, 5)) << c.y;
        // Undo each change, so the next case fails for its own block only; the check after the
        // loop confirms that the cell is valid again.
        flat.world.setBlock(5, c.y, 5, c.y == 60 ? BlockId::DungeonFloor : BlockId::Air);
    }
    EXPECT_TRUE(VoroRadeveve::validMobSpawnCell(flat.world, 5, 5));
}

TEST(DungeonRuns, ChestsFillOncePerChunkEightAtATime)
{
    DungeonRunsBench b;
    const VoroRadeveve::CreateResult run = b.runs.create(b.maze, {5, 70, 5}, items::FireGeode, 1u);
    ASSERT_TRUE(run.ok);
    Dimension& d = *run.dimension;
    // Ten chunks against a limit of eight per call: the first call handles eight and the second
    // the remaining two.
    for (int i = 0; i < 10; ++i)
        plainFloorChunk(d, {i, 0}, 0);
    d.world.setBlock(2, 61, 2, BlockId::LockedElementalChest);
    d.world.setBlock(18, 61, 2, BlockId::ElementalChest);
    d.world.setBlock(34, 61, 2, BlockId::Chest);
    d.world.setBlock(35, 61, 2, BlockId::Chest);
    // This chest has contents before the first upkeep call, unlike its neighbour at 34, which has
    // no entry yet.
    d.containers.at({35, 61, 2})[4] = ItemStack(items::Compass, 7);

    b.runs.maintainPopulation(d, {});
    const VoroRadeveve::Run& r = *b.runs.runById(run.runId);
    EXPECT_EQ(r.initializedChestChunks.size(), 8u);
    b.runs.maintainPopulation(d, {});
    EXPECT_EQ(r.initializedChestChunks.size(), 10u);

    const ContainerStore::Slots* locked = d.containers.get({2, 61, 2});
    ASSERT_NE(locked, nullptr);
    // While locked, the chest keeps its heart in slot 13 and leaves slot 0 empty. Block state 1 is
    // the fire element plus one.
    EXPECT_EQ((*locked)[13].id, items::FireHeart);
    EXPECT_TRUE((*locked)[0].empty());
    EXPECT_EQ(d.world.getBlockState(2, 61, 2), 1);
    ASSERT_NE(d.containers.get({18, 61, 2}), nullptr);
    EXPECT_EQ((*d.containers.get({18, 61, 2}))[0].id, items::FireHeart);
    EXPECT_TRUE(d.containers.exists({34, 61, 2}));
    EXPECT_EQ((*d.containers.get({35, 61, 2}))[4].count, 7) << "a stored chest is never refilled";

    // Keys: the fire key opens a fire lock, the ice key does not.
    EXPECT_FALSE(b.runs.unlockChest(d, {2, 61, 2}, items::IceDungeonKey));
    EXPECT_FALSE(b.runs.unlockChest(d, {34, 61, 2}, items::FireDungeonKey)) << "not a locked chest";
    EXPECT_EQ(d.world.getBlock(2, 61, 2), BlockId::LockedElementalChest);
    ASSERT_TRUE(b.runs.unlockChest(d, {2, 61, 2}, items::FireDungeonKey));
    EXPECT_EQ(d.world.getBlock(2, 61, 2), BlockId::ElementalChest);
    // Unlocking changes the layout to that of the chest at 18, which was never locked: one heart
    // in slot 0 and nothing in 13.
    EXPECT_EQ((*d.containers.get({2, 61, 2}))[0].id, items::FireHeart);
    EXPECT_EQ((*d.containers.get({2, 61, 2}))[0].count, 1);
    EXPECT_TRUE((*d.containers.get({2, 61, 2}))[13].empty());

    const VoroRadeveve::CreateResult rainbow = b.runs.create(b.maze, {9, 70, 9}, items::RainbowStone, 1u);
    Dimension& rd = *rainbow.dimension;
    plainFloorChunk(rd, {0, 0}, 10);
    rd.world.setBlock(4, 61, 4, BlockId::LockedElementalChest);
    // Upkeep never runs in this dimension, so the chest is empty and the heart found in slot 0
    // below comes from the unlocking itself.
    rd.containers.at({4, 61, 4});
    EXPECT_FALSE(b.runs.unlockChest(rd, {4, 61, 4}, items::FireHeart));
    // keyForElement has no key for rainbow, so its locks take the dawn key instead.
    ASSERT_TRUE(b.runs.unlockChest(rd, {4, 61, 4}, items::DawnDungeonKey));
    EXPECT_EQ((*rd.containers.get({4, 61, 4}))[0].id, items::RainbowHeart);
}

TEST(DungeonRuns, WavesTopUpTheRunAwayFromPlayers)
{
    DungeonRunsBench b;
    const VoroRadeveve::CreateResult fire = b.runs.create(b.maze, {5, 70, 5}, items::FireGeode, 1u);
    const VoroRadeveve::CreateResult rainbow = b.runs.create(b.maze, {9, 70, 9}, items::RainbowStone, 1u);
    ASSERT_TRUE(fire.ok && rainbow.ok);
    // The four chunks cover blocks 0 to 31 on both axes, which puts the player at 16,16 in the
    // middle with free floor on every side.
    for (Dimension* d : {fire.dimension.get(), rainbow.dimension.get()})
        for (int i = 0; i < 4; ++i)
            plainFloorChunk(*d, {i % 2, i / 2}, 0);
    const std::vector<glm::vec3> players = {{16.0f, 61.0f, 16.0f}};
    auto mobsIn = [](Dimension& d) {
        d.entities->flushPending();
        size_t alive = 0;
        for (const Entity& e : d.entities->entities())
            alive += e.alive ? 1 : 0;
        return alive;
    };
    for (int call = 1; call <= 10; ++call) {
        b.runs.maintainPopulation(*fire.dimension, players);
        b.runs.maintainPopulation(*rainbow.dimension, players);
        // A fire wave adds one mob per call up to eight, so calls nine and ten add none. Rainbow
        // adds three per call and reaches 30 without meeting a cap.
        EXPECT_EQ(mobsIn(*fire.dimension), static_cast<size_t>(std::min(call, 8)));
        EXPECT_EQ(mobsIn(*rainbow.dimension), static_cast<size_t>(3 * call));
    }
    for (const Entity& e : fire.dimension->entities->entities()) {
        const float dx = e.pos.x - 16.0f, dz = e.pos.z - 16.0f;
        // Compares squared distances: 81 is nine blocks, measured on the floor plane only.
        EXPECT_GE(dx * dx + dz * dz, 81.0f);
        EXPECT_EQ(e.variant, 0);
        EXPECT_TRUE(e.angry);
        EXPECT_FLOAT_EQ(e.homeRadius, 42.0f);
        EXPECT_FLOAT_EQ(e.pos.y, 61.01f);
    }

    bool spawningOff = false;
    // The manager keeps a pointer to the flag, so the flag has to outlive the upkeep call below.
    fire.dimension->entities->mobSpawningRule = &spawningOff;
    // Clear the mobs first. A fire run already at its cap of eight would spawn nothing anyway, and
    // the rule would go untested.
    fire.dimension->entities->despawnInHorizontalBounds(-1e9f, 1e9f, -1e9f, 1e9f);
    const uint32_t waves = b.runs.runById(fire.runId)->spawnSequence;
    b.runs.maintainPopulation(*fire.dimension, players);
    EXPECT_EQ(mobsIn(*fire.dimension), 0u);
    // A wave that is switched off must not use up a sequence number either.
    EXPECT_EQ(b.runs.runById(fire.runId)->spawnSequence, waves);
}

TEST(DungeonRuns, KillsCountPerSlotAndDropKeys)
{
    DungeonRunsBench b;
    const VoroRadeveve::CreateResult fire = b.runs.create(b.maze, {5, 70, 5}, items::FireGeode, 1u);
    ASSERT_TRUE(fire.ok);
    Dimension& d = *fire.dimension;
    EXPECT_FALSE(b.runs.recordKill(b.maze, {0, 61, 0})) << "no run in the slot dimension";
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(b.runs.recordKill(d, {3.5f, 61.0f, 3.5f}));
    EXPECT_EQ(b.runs.runById(fire.runId)->kills, 50u);
    // The kill count is kept twice, once on the run and once per player slot and element. With no
    // slot given, recordKill uses slot 0.
    EXPECT_EQ(b.runs.playerKills(0)[0], 50u);
    d.entities->flushPending();
    size_t keys = 0;
    for (const Entity& e : d.entities->entities())
        keys += e.type == EntityType::Item && e.item.id == items::FireDungeonKey ? 1 : 0;
    // Fifty kills drop exactly one key, lying in the world as an item entity.
    EXPECT_EQ(keys, 1u);

    std::array<uint32_t, 10> counters{};
    counters[3] = 7;
    // Slots clamp to 0 to 31: -5 lands in 0, while 40 and 99 both land in 31.
    b.runs.setPlayerKills(-5, counters);
    EXPECT_EQ(b.runs.playerKills(0)[3], 7u);
    b.runs.setPlayerKills(40, counters);
    EXPECT_EQ(b.runs.playerKills(31)[3], 7u);
    b.runs.recordKill(d, {1.0f, 61.0f, 1.0f}, 99);
    // The stored counters held 0 for fire, so this single kill in slot 31 makes it 1.
    EXPECT_EQ(b.runs.playerKills(31)[0], 1u);
}
