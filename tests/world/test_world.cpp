/*
 * Exercises block storage from the whole world down to one 16-cell section. Edits go through
 * World, which finds the chunk, writes the cell and raises flags and counters that tell other code
 * what to remesh or save; most tests clear those flags, make one edit and look at exactly what was
 * raised. Later tests cover the chunk map and its per-thread read cache, a chunk's chisels and
 * heights, and the palette forms a section switches between. The last ones run the map from
 * several threads and check the block-to-chunk arithmetic around zero.
 */
#include "game/progression/ArkProgression.h"
#include "world/Chisel.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tevak2 {
namespace {

// A world whose chunks around the origin are loaded and have no pending remesh.
class WorldEdits : public ::testing::Test {
protected:
    // Chunks that already exist are kept with their blocks, and settle then clears the flags of
    // every loaded chunk, not just the listed ones.
    void load(std::initializer_list<ChunkPos> positions)
    {
        for (ChunkPos p : positions)
            w.getOrCreateChunk(p);
        settle();
    }

    // A new chunk starts with its mesh flag set, so without this reset a check that an edit marked
    // a chunk would pass even if the edit did nothing.
    void settle()
    {
        for (ChunkPos p : w.loadedKeys()) {
            auto c = w.getChunk(p);
            c->setMeshDirty(false);
            c->setFluidMeshOnly(false);
            c->setDirty(false);
            c->setAuthoritative(false);
        }
    }

    // The chunk must be loaded, because the pointer is used without a null check.
    bool meshDirty(ChunkPos p) { return w.getChunk(p)->meshDirty(); }

    World w;
};

TEST(ArkProtection, CoversExactlyTheGateBlocks)
{
    // Both ends of the range count, which makes 15 protected ids; every other id has to come back
    // false.
    for (int id = 0; id < kBlockCount; ++id)
        EXPECT_EQ(ArkProgression::protectedBlock(static_cast<BlockId>(id)), id >= 359 && id <= 373) << id;
}

TEST_F(WorldEdits, EdgeEditMarksTheNeighboursAcrossThatEdge)
{
    struct Case {
        int x, z;
        std::vector<ChunkPos> marked;
    };
    // Chunks are 16 cells wide, so only x or z of 0 or 15 touches a neighbour. A corner such as
    // (15, 0) touches two: the one at +x and the one at -z.
    const Case cases[] = {
        {5, 5, {}},
        {15, 5, {{1, 0}}},
        {0, 5, {{-1, 0}}},
        {5, 15, {{0, 1}}},
        {5, 0, {{0, -1}}},
        {15, 0, {{1, 0}, {0, -1}}},
        {0, 15, {{-1, 0}, {0, 1}}},
    };
    const std::vector<ChunkPos> neighbours = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    BlockId block = BlockId::Stone;
    for (const Case& c : cases) {
        // Reloading in each round wipes the marks left by the previous case; the blocks themselves
        // stay.
        load({{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}});
        // Sets up a pending fluid-only remesh, so the check at the end of the round can see an
        // edge edit turn it into a full one.
        w.getChunk({1, 0})->setFluidMeshOnly(true);
        block = block == BlockId::Stone ? BlockId::Dirt : BlockId::Stone;
        w.setBlock(c.x, 70, c.z, block);
        EXPECT_TRUE(meshDirty({0, 0}));
        for (ChunkPos n : neighbours) {
            const bool expected = std::find(c.marked.begin(), c.marked.end(), n) != c.marked.end();
            EXPECT_EQ(meshDirty(n), expected) << "cell " << c.x << "," << c.z << " neighbour " << n.x << "," << n.z;
            // The neighbour's own blocks did not change; it needs a new mesh but is not marked
            // dirty.
            EXPECT_FALSE(w.getChunk(n)->dirty());
        }
        if (c.x == 15) {
            EXPECT_FALSE(w.getChunk({1, 0})->fluidMeshOnly());
        }
    }
}

TEST_F(WorldEdits, EdgeEditNeverCreatesNeighbours)
{
    // Cell (15, 0) is a corner that would mark both (1, 0) and (0, -1) if they were loaded.
    // Marking has to look chunks up without creating them.
    w.setBlock(15, 70, 0, BlockId::Stone);
    EXPECT_EQ(w.loadedCount(), 1u);
    EXPECT_EQ(w.getChunk({1, 0}), nullptr);
    EXPECT_EQ(w.getChunk({0, -1}), nullptr);
}

TEST_F(WorldEdits, EditSetsEveryFlagOnce)
{
    load({{0, 0}});
    auto c = w.getChunk({0, 0});
    c->setFluidMeshOnly(true);
    // Counters are compared with a starting value, so the test does not depend on what loading
    // added to them.
    const uint64_t epoch = w.meshEpoch();
    const uint64_t rev = c->geometryRevision();
    w.setBlock(3, 10, 3, BlockId::Stone);
    EXPECT_TRUE(c->dirty());
    EXPECT_TRUE(c->hasAuthoritativeData());
    EXPECT_TRUE(c->meshDirty());
    // A block edit needs the full mesh, so it cancels the fluid-only mark set above.
    EXPECT_FALSE(c->fluidMeshOnly());
    EXPECT_EQ(w.meshEpoch(), epoch + 1);
    EXPECT_EQ(c->geometryRevision(), rev + 1);

    // A state-only edit marks the chunk but leaves its geometry revision.
    settle();
    w.setBlockState(3, 10, 3, 5);
    EXPECT_EQ(w.getBlockState(3, 10, 3), 5);
    EXPECT_TRUE(c->dirty());
    EXPECT_TRUE(c->meshDirty());
    EXPECT_EQ(w.meshEpoch(), epoch + 2);
    // The revision still stands at one above the start: it follows block ids, while the world's
    // epoch also moves for a state byte.
    EXPECT_EQ(c->geometryRevision(), rev + 1);

    // setBlock clears the state byte.
    w.setBlock(3, 10, 3, BlockId::Dirt);
    EXPECT_EQ(w.getBlockState(3, 10, 3), 0);
}

TEST_F(WorldEdits, UnchangedEditTouchesNothing)
{
    // A cell at x 15 and z 15 borders both (1, 0) and (0, 1), so a stray mark on either neighbour
    // would show up below.
    w.setBlockWithState(15, 20, 15, BlockId::Water, 3);
    // This also clears the flags that the first write left on chunk (0, 0).
    load({{1, 0}, {0, 1}});
    auto c = w.getChunk({0, 0});
    const uint64_t epoch = w.meshEpoch();
    const uint64_t rev = c->geometryRevision();

    // The same id and state go in through four entry points, then air is written over air. Each
    // has to notice that nothing changes before it raises a flag or a counter.
    w.setBlockWithState(15, 20, 15, BlockId::Water, 3);
    w.setBlockState(15, 20, 15, 3);
    EXPECT_FALSE(w.setFluidCell(15, 20, 15, BlockId::Water, 3));
    const World::BlockChange same[] = {{15, 20, 15, BlockId::Water, 3}};
    EXPECT_TRUE(w.setBlocks(same, false).changes.empty());
    w.setBlock(5, 20, 5, BlockId::Air);

    EXPECT_EQ(w.meshEpoch(), epoch);
    EXPECT_EQ(c->geometryRevision(), rev);
    for (ChunkPos p : {ChunkPos{0, 0}, ChunkPos{1, 0}, ChunkPos{0, 1}}) {
        EXPECT_FALSE(w.getChunk(p)->meshDirty());
        EXPECT_FALSE(w.getChunk(p)->dirty());
    }
}

TEST_F(WorldEdits, SetBlockInUnloadedChunkCreatesAnEmptyChunk)
{
    w.setBlock(100, 64, -100, BlockId::Stone);
    EXPECT_EQ(w.loadedCount(), 1u);
    // Shifting right by 4 rounds down: 100 falls in 96 to 111, chunk 6, and -100 in -112 to -97,
    // chunk -7.
    auto c = w.getChunk({6, -7});
    ASSERT_NE(c, nullptr);
    // An edit alone does not count as generation, so the chunk stays a placeholder that generated
    // ground may still replace in a world that is not streamed.
    EXPECT_EQ(c->state(), Chunk::State::Empty);
    EXPECT_EQ(w.getBlock(100, 64, -100), BlockId::Stone);
}

TEST_F(WorldEdits, ProtectedCellRefusesEveryUnforcedEdit)
{
    // The second argument of setBlocks is the force flag; true gets past both the protection and
    // the edit guard.
    const World::BlockChange place[] = {{4, 64, 4, BlockId::ArkSocketOverworld, 2}};
    ASSERT_EQ(w.setBlocks(place, true).changes.size(), 1u);
    settle();
    const uint64_t epoch = w.meshEpoch();

    w.setBlock(4, 64, 4, BlockId::Air);
    w.setBlockState(4, 64, 4, 7);
    w.setBlockWithState(4, 64, 4, BlockId::Stone, 1);
    EXPECT_FALSE(w.setFluidCell(4, 64, 4, BlockId::Water, 0));
    // Half filled on purpose: an empty or full volume would be turned into air or a plain block,
    // while this one would have to be stored as a chisel.
    BitVolume half;
    for (int i = 0; i < BitVolume::kBits / 2; ++i)
        half.bits[i] = 1;
    half.palette.push_back(BlockId::Stone);
    // A refused chisel returns the block the cell still holds, so the caller can see that nothing
    // was placed.
    EXPECT_EQ(w.setChisel(4, 64, 4, half, 0), BlockId::ArkSocketOverworld);
    const World::BlockChange clear[] = {{4, 64, 4, BlockId::Air, 0}};
    EXPECT_TRUE(w.setBlocks(clear, false).changes.empty());

    EXPECT_EQ(w.getBlock(4, 64, 4), BlockId::ArkSocketOverworld);
    EXPECT_EQ(w.getBlockState(4, 64, 4), 2);
    EXPECT_EQ(w.meshEpoch(), epoch);
    EXPECT_FALSE(w.getChunk({0, 0})->dirty());

    // The same batch that was refused above goes through when forced, so the earlier refusal came
    // from the protection and not from the data.
    EXPECT_EQ(w.setBlocks(clear, true).changes.size(), 1u);
    EXPECT_EQ(w.getBlock(4, 64, 4), BlockId::Air);
}

TEST_F(WorldEdits, EditGuardIsAskedBeforeAnythingElse)
{
    std::vector<glm::ivec3> asked;
    // Returning true refuses the edit. Recording each cell lets the test tell a refused edit from
    // one the guard was never asked about.
    w.editGuard = [&](const glm::ivec3& cell) {
        asked.push_back(cell);
        return cell.x == 1;
    };
    // Height 300 is above the world, yet the guard still sees it, so it runs before the range
    // check.
    w.setBlock(1, 300, 1, BlockId::Stone);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], glm::ivec3(1, 300, 1));

    w.setBlock(1, 10, 1, BlockId::Stone);
    // The refusal comes before the chunk is looked up, so not even a placeholder is created.
    EXPECT_EQ(w.loadedCount(), 0u);
    w.setBlock(2, 10, 1, BlockId::Stone);
    EXPECT_EQ(w.getBlock(2, 10, 1), BlockId::Stone);

    const World::BlockChange batch[] = {{1, 11, 1, BlockId::Dirt, 0}, {2, 11, 1, BlockId::Dirt, 0}};
    auto refused = w.setBlocks(batch, false);
    ASSERT_EQ(refused.changes.size(), 1u);
    EXPECT_EQ(refused.changes[0].x, 2);
    const size_t askedBefore = asked.size();
    // Only one change is reported because (2, 11, 1) already holds the same dirt from the unforced
    // batch; the cell refused then is the one written now.
    EXPECT_EQ(w.setBlocks(batch, true).changes.size(), 1u);
    // A forced batch does not ask the guard at all, rather than asking and ignoring the answer.
    EXPECT_EQ(asked.size(), askedBefore);
    EXPECT_EQ(w.getBlock(1, 11, 1), BlockId::Dirt);
}

TEST_F(WorldEdits, GuardMayReadAndEditTheWorldDuringABatch)
{
    // The guard calls back into the world while setBlocks is running, so setBlocks must not hold a
    // lock that setBlock or getBlock needs while it asks.
    w.editGuard = [&](const glm::ivec3& cell) {
        if (cell.y != 12)
            return false;
        // This nested edit asks the guard again, but at height 200 it returns false at once, so
        // the recursion stops after one level.
        w.setBlock(cell.x, 200, cell.z, BlockId::Glass);
        return w.getBlock(cell.x, 5, cell.z) == BlockId::Bedrock;
    };
    w.setBlock(3, 5, 3, BlockId::Bedrock);
    const World::BlockChange batch[] = {{3, 12, 3, BlockId::Dirt, 0}, {4, 12, 4, BlockId::Dirt, 0}};
    auto result = w.setBlocks(batch, false);
    // Cell (3, 12, 3) is refused for the bedrock at (3, 5, 3); below (4, 12, 4) there is only air,
    // so that one goes through.
    ASSERT_EQ(result.changes.size(), 1u);
    EXPECT_EQ(w.getBlock(4, 12, 4), BlockId::Dirt);
    // The guard's own edit stands even though the cell it was asked about was refused.
    EXPECT_EQ(w.getBlock(3, 200, 3), BlockId::Glass);
}

TEST_F(WorldEdits, FluidLevelChangeShowsOnlyWhereExposed)
{
    // Unlike setBlock, a fluid write into an unloaded chunk is dropped and creates nothing.
    EXPECT_FALSE(w.setFluidCell(5, 64, 5, BlockId::Water, 0));
    EXPECT_EQ(w.loadedCount(), 0u);

    // Three cells in each direction, 27 in all, so that (5, 61, 5) has water on all six sides and
    // (5, 62, 5) has air above it.
    std::vector<World::BlockChange> pool;
    for (int y = 60; y <= 62; ++y)
        for (int z = 4; z <= 6; ++z)
            for (int x = 4; x <= 6; ++x)
                pool.push_back({x, y, z, BlockId::Water, 0});
    w.setBlocks(pool, false);
    settle();
    auto c = w.getChunk({0, 0});
    const uint64_t epoch = w.meshEpoch();
    const uint64_t rev = c->geometryRevision();

    // Buried: stored and saved, but no mesh shows it.
    EXPECT_FALSE(w.setFluidCell(5, 61, 5, BlockId::Water, 3));
    EXPECT_EQ(w.getBlockState(5, 61, 5), 3);
    EXPECT_TRUE(c->dirty());
    EXPECT_TRUE(c->hasAuthoritativeData());
    EXPECT_FALSE(c->meshDirty());
    EXPECT_EQ(w.meshEpoch(), epoch);
    EXPECT_EQ(c->geometryRevision(), rev);

    // Surface: a throttled fluid remesh.
    EXPECT_TRUE(w.setFluidCell(5, 62, 5, BlockId::Water, 2));
    EXPECT_TRUE(c->meshDirty());
    EXPECT_TRUE(c->fluidMeshOnly());
    EXPECT_EQ(w.meshEpoch(), epoch + 1);
    // A fluid level is only a state byte, so the geometry revision stays put even when the change
    // is visible.
    EXPECT_EQ(c->geometryRevision(), rev);

    // A pending full remesh is never downgraded.
    c->setFluidMeshOnly(false);
    EXPECT_TRUE(w.setFluidCell(5, 62, 5, BlockId::Water, 4));
    EXPECT_FALSE(c->fluidMeshOnly());

    // A new id is always shown, even buried.
    EXPECT_TRUE(w.setFluidCell(5, 61, 5, BlockId::Lava, 0));
    // The three level changes before this left the revision alone; only the swap from water to
    // lava raises it.
    EXPECT_EQ(c->geometryRevision(), rev + 1);
}

TEST_F(WorldEdits, FluidExposureRules)
{
    // The block of water straddles x 0 and z 0, so the neighbours of the middle cell lie in
    // different chunks.
    for (int y = 0; y <= 2; ++y)
        for (int z = -1; z <= 1; ++z)
            for (int x = -1; x <= 1; ++x)
                w.setBlock(x, y, z, BlockId::Water);
    for (int z = -1; z <= 1; ++z)
        for (int x = -1; x <= 1; ++x)
            w.setBlock(x, 255, z, BlockId::Lava);
    w.setBlock(0, 254, 0, BlockId::Lava);
    // The last argument is the fluid being asked about, and a side counts as covered only by that
    // same fluid. All six neighbours here are water.
    EXPECT_FALSE(fluidCellExposed(w, 0, 1, 0, BlockId::Water));
    // Below height 0 there is no cell, so the underside counts as open. The next check is the same
    // at the top, where 255 is the last height.
    EXPECT_TRUE(fluidCellExposed(w, 0, 0, 0, BlockId::Water));
    EXPECT_TRUE(fluidCellExposed(w, 0, 255, 0, BlockId::Lava));
    // The cell sits inside water, but water does not cover lava, so the answer depends on the id
    // passed in.
    EXPECT_TRUE(fluidCellExposed(w, 0, 1, 0, BlockId::Lava));
    EXPECT_TRUE(fluidCellExposed(w, 0, 1, 0, BlockId::Stone));
    // The neighbour at x 2 is air, and one open side is enough.
    EXPECT_TRUE(fluidCellExposed(w, 1, 1, 0, BlockId::Water));
}

BitVolume halfVolume(BlockId material)
{
    // A new volume has air as palette entry 0 and zero in every bit, so the pushed material
    // becomes entry 1 and the unset half stays air.
    BitVolume v;
    v.palette.push_back(material);
    for (int i = 0; i < BitVolume::kBits / 2; ++i)
        v.bits[i] = 1;
    return v;
}

TEST_F(WorldEdits, SetChiselPicksTheCellForm)
{
    BitVolume empty;
    // A volume with nothing filled is stored as plain air, not as a chiseled block with no shape.
    EXPECT_EQ(w.setChisel(2, 40, 2, empty, 0), BlockId::Air);
    EXPECT_EQ(w.getBlock(2, 40, 2), BlockId::Air);

    BitVolume solid;
    solid.palette.push_back(BlockId::Stone);
    std::fill(solid.bits.begin(), solid.bits.end(), uint8_t{1});
    // Filled with a single material, the volume collapses to that plain block. The state 9 goes
    // with it and no chisel entry is left behind.
    EXPECT_EQ(w.setChisel(2, 40, 2, solid, 9), BlockId::Stone);
    EXPECT_EQ(w.getBlock(2, 40, 2), BlockId::Stone);
    EXPECT_EQ(w.getBlockState(2, 40, 2), 0);
    EXPECT_TRUE(w.getChunk({0, 0})->chisels().empty());
    EXPECT_EQ(w.chiselAt(2, 40, 2), nullptr);

    settle();
    const uint64_t epoch = w.meshEpoch();
    BitVolume half = halfVolume(BlockId::Planks);
    half.palette.push_back(BlockId::Glass);  // unused: dropped by the rebuild
    EXPECT_EQ(w.setChisel(2, 40, 2, half, 6), BlockId::ChiseledBlock);
    EXPECT_EQ(w.getBlock(2, 40, 2), BlockId::ChiseledBlock);
    EXPECT_EQ(w.getBlockState(2, 40, 2), 6);
    // The id, the state and the volume all change, but they count as one edit.
    EXPECT_EQ(w.meshEpoch(), epoch + 1);
    EXPECT_TRUE(w.getChunk({0, 0})->meshDirty());
    auto stored = w.chiselAt(2, 40, 2);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->filled(), BitVolume::kBits / 2);
    // Palette entries that no bit uses are removed, so Glass is gone and Planks keeps index 1.
    EXPECT_EQ(stored->palette, (std::vector<BlockId>{BlockId::Air, BlockId::Planks}));
    EXPECT_EQ(w.getChunk({0, 0})->chisels().count(Chunk::cellKey(2, 40, 2)), 1u);

    // Outside heights 0 to 255 nothing is stored and the answer is air, the block such cells read
    // as.
    EXPECT_EQ(w.setChisel(2, -1, 2, half, 0), BlockId::Air);
    EXPECT_EQ(w.setChisel(2, 256, 2, half, 0), BlockId::Air);
}

TEST_F(WorldEdits, BrokenChiselIsHandedBackOnce)
{
    // A negative x puts the cell in chunk -1, so the lookup has to work with a cell index inside
    // the chunk and not with the raw coordinate.
    ASSERT_EQ(w.setChisel(-3, 90, 7, halfVolume(BlockId::Planks), 0), BlockId::ChiseledBlock);
    auto stored = w.chiselAt(-3, 90, 7);
    w.setBlock(-3, 90, 7, BlockId::Air);
    EXPECT_EQ(w.chiselAt(-3, 90, 7), nullptr);
    // Breaking the block moves its volume to a list of removed ones, from which the same object
    // can be taken once.
    EXPECT_EQ(w.takeBrokenChisel(-3, 90, 7), stored);
    EXPECT_EQ(w.takeBrokenChisel(-3, 90, 7), nullptr);
    // Heights outside the world and chunks that are not loaded give null rather than an error, and
    // create nothing.
    EXPECT_EQ(w.takeBrokenChisel(-3, 300, 7), nullptr);
    EXPECT_EQ(w.takeBrokenChisel(500, 90, 7), nullptr);

    // A chiseled block without a volume has nothing to show.
    w.setBlock(1, 1, 1, BlockId::ChiseledBlock);
    EXPECT_EQ(w.chiselAt(1, 1, 1), nullptr);
}

TEST_F(WorldEdits, BatchAppliesInInputOrderAndSortedChunks)
{
    // Chunk (2, 0) is loaded only to receive the mark from the edit at x 31, the last cell of
    // chunk (1, 0).
    load({{0, 0}, {1, 0}, {-1, 1}, {0, 1}, {2, 0}});
    const uint64_t epoch = w.meshEpoch();
    const World::BlockChange batch[] = {
        {20, 10, 3, BlockId::Stone, 0},   // chunk (1, 0)
        {5, 10, 20, BlockId::Stone, 0},   // chunk (0, 1)
        {5, 10, 5, BlockId::Dirt, 0},     // chunk (0, 0)
        {-5, 10, 20, BlockId::Stone, 0},  // chunk (-1, 1)
        {5, 10, 5, BlockId::Sand, 4},     // chunk (0, 0) again, same cell
        {5, -1, 5, BlockId::Stone, 0},    // ignored
        {31, 10, 3, BlockId::Stone, 0},   // chunk (1, 0), x edge to (2, 0)
    };
    auto result = w.setBlocks(batch, false);
    // Seven entries go in and six come out, because the one at height -1 is dropped. Both writes
    // to (5, 10, 5) are reported, first Dirt and then Sand.
    ASSERT_EQ(result.changes.size(), 6u);
    EXPECT_EQ(result.changes[0].id, BlockId::Dirt);
    EXPECT_EQ(result.changes[1].id, BlockId::Sand);
    // Changes are grouped by chunk, while inside a chunk they keep the input order: 20 comes
    // before 31.
    EXPECT_EQ(result.changes[2].x, 20);
    EXPECT_EQ(result.changes[3].x, 31);
    EXPECT_EQ(result.changes[4].x, -5);
    EXPECT_EQ(result.changes[5].x, 5);
    // Chunks are ordered by z first and then x, so (1, 0) comes before (-1, 1).
    const std::vector<ChunkPos> order = {{0, 0}, {1, 0}, {-1, 1}, {0, 1}};
    EXPECT_EQ(result.chunks, order);
    EXPECT_EQ(w.getBlock(5, 10, 5), BlockId::Sand);
    EXPECT_EQ(w.getBlockState(5, 10, 5), 4);
    // The whole batch raises the epoch once, however many cells and chunks it touches.
    EXPECT_EQ(w.meshEpoch(), epoch + 1);
    EXPECT_TRUE(meshDirty({2, 0}));
    EXPECT_FALSE(w.getChunk({2, 0})->dirty());
    EXPECT_TRUE(w.getChunk({-1, 1})->dirty());
    EXPECT_EQ(w.loadedCount(), 5u);
}

TEST_F(WorldEdits, RelightQueueDeduplicatesAndDrains)
{
    w.getOrCreateChunk({0, 0});
    w.queueRelight({0, 0});
    w.queueRelight({0, 0});
    EXPECT_EQ(w.pendingRelights(), 1u);
    // A budget of zero or less takes nothing from the queue and returns 0.
    EXPECT_EQ(w.processRelights(0), 0);
    EXPECT_EQ(w.processRelights(-3), 0);
    EXPECT_EQ(w.processRelights(1), 1);
    EXPECT_EQ(w.pendingRelights(), 0u);

    // Unloaded positions are taken and dropped; a drained position may be queued again.
    w.queueRelight({7, 7});
    w.queueRelight({0, 0});
    w.queueRelight({8, 8});
    // Taking an unloaded position counts towards the budget just like relighting a loaded one.
    EXPECT_EQ(w.processRelights(2), 2);
    EXPECT_EQ(w.pendingRelights(), 1u);
    // Position (7, 7) was drained above, so it is accepted again and joins (8, 8). Had its old
    // entry still blocked it, the next call would return 1.
    w.queueRelight({7, 7});
    EXPECT_EQ(w.processRelights(10), 2);
    EXPECT_EQ(w.pendingRelights(), 0u);
}

TEST(WorldReads, OutOfRangeAndUnloadedCells)
{
    World w;
    EXPECT_EQ(w.getSky(0, -1, 0), 0);
    // Unloaded cells and cells above the world read as full sky light, 15, and cells below it as
    // dark, so no caller has to test the range first.
    EXPECT_EQ(w.getSky(0, 256, 0), 15);
    EXPECT_EQ(w.getSky(0, 64, 0), 15);
    EXPECT_EQ(w.getBlockLight(0, 64, 0), 0);
    EXPECT_EQ(w.getLight(0, -1, 0), 0);
    EXPECT_EQ(w.getLight(0, 256, 0), 15);
    EXPECT_EQ(w.getBlockState(0, 999, 0), 0);
    EXPECT_EQ(w.chiselAt(0, 64, 0), nullptr);

    w.setBlock(0, 64, 0, BlockId::Water);
    w.setBlock(1, 64, 0, BlockId::Stone);
    EXPECT_TRUE(w.isLiquid(0, 64, 0));
    EXPECT_FALSE(w.isSolid(0, 64, 0));
    EXPECT_TRUE(w.isSolid(1, 64, 0));

    w.setSky(0, 64, 0, 4);
    w.setBlockLight(0, 64, 0, 9);
    // Light writes above the world, or into chunk 2 where x 40 lies, are dropped; unlike setBlock
    // they do not create a chunk.
    w.setSky(0, 300, 0, 4);
    w.setSky(40, 64, 0, 4);
    EXPECT_EQ(w.loadedCount(), 1u);
    EXPECT_EQ(w.getSky(0, 64, 0), 4);
    // With sky 4 and block light 9 the combined value is 9, the brighter of the two.
    EXPECT_EQ(w.getLight(0, 64, 0), 9);
    EXPECT_EQ(w.getSky(1, 64, 0), 15);
}

std::shared_ptr<Chunk> generatedChunk(ChunkPos pos, BlockId fill)
{
    auto c = std::make_shared<Chunk>(pos);
    // The block at the origin acts as a label, so a later read tells which of several chunks for
    // one position is in the map.
    c->setBlock(0, 0, 0, fill);
    c->setState(Chunk::State::Generated);
    return c;
}

// A generated chunk never replaces one already generated. An edit's
// placeholder it replaces in a world built by hand; in a streamed world the
// placeholder stays, for the streaming's main thread to lay its edits over the
// new chunk first.
TEST(WorldMap, GeneratedChunkReplacesAPlaceholderOnlyInAWorldBuiltByHand)
{
    World streamed;
    streamed.markStreamed();
    auto placeholder = streamed.getOrCreateChunk({4, 3});
    EXPECT_EQ(streamed.insertGeneratedChunk(generatedChunk({4, 3}, BlockId::Stone)),
              World::GroundInsert::UnderPlaceholder);
    EXPECT_EQ(streamed.getChunk({4, 3}), placeholder);
    // In a streamed world a placeholder does not count as loaded land; in a world built by hand,
    // checked below, it does.
    EXPECT_FALSE(streamed.landLoaded({4, 3}));

    World w;
    placeholder = w.getOrCreateChunk({2, 3});
    EXPECT_EQ(w.getOrCreateChunk({2, 3}), placeholder);
    EXPECT_TRUE(w.landLoaded({2, 3}));
    auto gen = generatedChunk({2, 3}, BlockId::Stone);
    EXPECT_EQ(w.insertGeneratedChunk(gen), World::GroundInsert::Inserted);
    EXPECT_EQ(w.getChunk({2, 3}), gen);
    // Kept means the chunk passed in was not used, so the map goes on returning the first one.
    EXPECT_EQ(w.insertGeneratedChunk(generatedChunk({2, 3}, BlockId::Dirt)), World::GroundInsert::Kept);
    EXPECT_EQ(w.getChunk({2, 3}), gen);

    auto received = generatedChunk({2, 3}, BlockId::Sand);
    // insertChunk replaces whatever is there, even a generated chunk, where insertGeneratedChunk
    // would keep it.
    w.insertChunk(received);
    EXPECT_EQ(w.getChunk({2, 3}), received);
    w.insertChunk(nullptr);
    w.insertGeneratedChunk(nullptr);
    EXPECT_EQ(w.loadedCount(), 1u);

    w.removeChunk({2, 3});
    // Removing a position that is not in the map has no effect.
    w.removeChunk({2, 3});
    EXPECT_EQ(w.loadedCount(), 0u);
    EXPECT_TRUE(w.loadedKeys().empty());
}

TEST(WorldReadScope, CachesGeneratedChunksOnlyWhileBound)
{
    World w;
    World other;
    w.insertChunk(generatedChunk({0, 0}, BlockId::Stone));
    w.getOrCreateChunk({1, 0});  // Empty: never cached
    other.insertChunk(generatedChunk({0, 0}, BlockId::Dirt));

    EXPECT_EQ(w.getBlock(0, 0, 0), BlockId::Stone);
    // The read above found the block without any scope bound, so it went to the map and left
    // nothing in a cache.
    EXPECT_EQ(w.cachedChunk({0, 0}), nullptr);
    {
        World::ReadScope outer(w);
        EXPECT_EQ(w.getBlock(0, 0, 0), BlockId::Stone);
        // Block 16 lies in chunk (1, 0), which is loaded but still Empty. It reads as air and must
        // stay out of the cache, since generated ground may replace it.
        EXPECT_EQ(w.getBlock(16, 0, 0), BlockId::Air);
        EXPECT_NE(w.cachedChunk({0, 0}), nullptr);
        EXPECT_EQ(w.cachedChunk({1, 0}), nullptr);
        {
            World::ReadScope inner(w);
            // The thread's cache stays bound to the first world. Reads of the other world are
            // still right, but they go around the cache instead of mixing two worlds at one
            // position.
            World::ReadScope otherScope(other);
            EXPECT_EQ(other.getBlock(0, 0, 0), BlockId::Dirt);
            EXPECT_EQ(other.cachedChunk({0, 0}), nullptr);
        }
        // The end of a nested scope must not clear the cache that the outer scope still uses.
        EXPECT_NE(w.cachedChunk({0, 0}), nullptr);

        // Replacing or removing a chunk forgets it in this thread's cache.
        w.insertChunk(generatedChunk({0, 0}, BlockId::Sand));
        // Had the cache kept the old pointer, this would still read Stone.
        EXPECT_EQ(w.getBlock(0, 0, 0), BlockId::Sand);
        w.removeChunk({0, 0});
        EXPECT_EQ(w.cachedChunk({0, 0}), nullptr);
        EXPECT_EQ(w.getBlock(0, 0, 0), BlockId::Air);

        w.insertChunk(generatedChunk({0, 0}, BlockId::Gravel));
        EXPECT_EQ(w.getBlock(0, 0, 0), BlockId::Gravel);
        // Forgetting drops only the cached pointer; the chunk stays in the map, so the next read
        // finds Gravel again.
        w.forgetCached({0, 0});
        EXPECT_EQ(w.cachedChunk({0, 0}), nullptr);
        EXPECT_EQ(w.getBlock(0, 0, 0), BlockId::Gravel);
    }
    EXPECT_EQ(w.cachedChunk({0, 0}), nullptr);
}

TEST(WorldReadScope, SlotCollisionsStayCorrect)
{
    // There are 12 by 12 = 144 chunks for 64 slots, so some slots have to be shared. The ids run
    // from 1 to 64 and are never air: chunk (-6, -6) gives -120, masked to 8, so id 9.
    World w;
    World::ReadScope scope(w);
    // Many chunks share the 64 slots; every read must still see its own chunk.
    for (int cz = -6; cz < 6; ++cz)
        for (int cx = -6; cx < 6; ++cx)
            w.insertChunk(generatedChunk({cx, cz}, static_cast<BlockId>(1 + ((cx * 7 + cz * 13) & 63))));
    // The second pass reads slots that the first has already overwritten, so an entry that is not
    // checked against its position would return another chunk's block.
    for (int pass = 0; pass < 2; ++pass)
        for (int cz = -6; cz < 6; ++cz)
            for (int cx = -6; cx < 6; ++cx)
                ASSERT_EQ(w.getBlock(cx * 16, 0, cz * 16), static_cast<BlockId>(1 + ((cx * 7 + cz * 13) & 63)));
}

TEST(ChunkColumn, RetiredChiselsKeepTheNewest32)
{
    Chunk c({0, 0});
    std::vector<std::shared_ptr<const BitVolume>> volumes;
    // One volume more than the limit of 32. Cells run along x and then up, so number 32 lands at
    // (0, 2, 0).
    for (int i = 0; i < 33; ++i) {
        auto v = std::make_shared<const BitVolume>(halfVolume(BlockId::Planks));
        volumes.push_back(v);
        c.setBlock(i & 15, i >> 4, 0, BlockId::ChiseledBlock);
        c.putChisel(Chunk::cellKey(i & 15, i >> 4, 0), v);
        // Writing ChiseledBlock over itself must keep the volume; writing Stone two lines on is
        // what retires it.
        c.setBlock(i & 15, i >> 4, 0, BlockId::ChiseledBlock);
        EXPECT_EQ(c.chisel(i & 15, i >> 4, 0), v);
        c.setBlock(i & 15, i >> 4, 0, BlockId::Stone);
    }
    EXPECT_TRUE(c.chisels().empty());
    // The 33rd retirement pushed out the oldest one, volume 0.
    EXPECT_EQ(c.takeRemovedChisel(0, 0, 0), nullptr);
    EXPECT_EQ(c.takeRemovedChisel(1, 0, 0), volumes[1]);
    EXPECT_EQ(c.takeRemovedChisel(0, 2, 0), volumes[32]);

    // The newest retirement of a cell comes back first.
    auto a = std::make_shared<const BitVolume>(halfVolume(BlockId::Planks));
    auto b = std::make_shared<const BitVolume>(halfVolume(BlockId::Glass));
    c.putChisel(Chunk::cellKey(9, 200, 9), a);
    // The cell is already air here, yet writing air still retires the volume that was put on it.
    c.setBlock(9, 200, 9, BlockId::Air);
    c.putChisel(Chunk::cellKey(9, 200, 9), b);
    c.setBlock(9, 200, 9, BlockId::Air);
    EXPECT_EQ(c.takeRemovedChisel(9, 200, 9), b);
    EXPECT_EQ(c.takeRemovedChisel(9, 200, 9), a);
    c.clearChisels();
    // Two volumes were taken and two added, so the list holds 32 again and volume 2 was still in
    // it. Null here means clearChisels empties the removed list as well.
    EXPECT_EQ(c.takeRemovedChisel(2, 0, 0), nullptr);
}

TEST(ChunkColumn, HeightmapReadsEveryForm)
{
    Chunk c({0, 0});
    // Three storage forms meet in one chunk: a section filled with one id, sections with an index,
    // and untouched empty ones.
    uint16_t raw[ChunkSection::VOL];
    std::fill(std::begin(raw), std::end(raw), static_cast<uint16_t>(BlockId::Stone));
    c.section(3).setBlocksFromRaw(raw);
    c.setBlock(2, 0, 2, BlockId::Dirt);
    c.setBlock(5, 200, 6, BlockId::Glass);
    c.setBlock(5, 201, 6, BlockId::Air);
    c.computeHeightmap();
    // Section 3 covers heights 48 to 63, and the height is one above the top block, so 64. A
    // column with no blocks gives 0.
    EXPECT_EQ(c.height(0, 0), 64);
    EXPECT_EQ(c.height(5, 6), 201);
    Chunk bare({0, 0});
    bare.setBlock(4, 0, 4, BlockId::Stone);
    bare.computeHeightmap();
    EXPECT_EQ(bare.height(4, 4), 1);
    EXPECT_EQ(bare.height(3, 4), 0);
}

TEST(ChunkColumn, OutOfRangeCellsAreIgnored)
{
    Chunk c({0, 0});
    c.setBlock(0, -1, 0, BlockId::Stone);
    c.setBlock(0, 256, 0, BlockId::Stone);
    c.setBlockState(0, 256, 0, 3);
    EXPECT_EQ(c.geometryRevision(), 0u);
    EXPECT_EQ(c.getBlock(0, 256, 0), BlockId::Air);
    EXPECT_EQ(c.getBlockState(0, -1, 0), 0);
    EXPECT_EQ(c.chisel(0, 999, 0), nullptr);
    // A new chunk wants a mesh although it is not dirty; the ignored writes caused neither.
    EXPECT_TRUE(c.meshDirty());
    EXPECT_FALSE(c.dirty());
    EXPECT_EQ(c.lastMeshTime(), -1.0);
}

// Reads every cell of a section back against what was written.
void expectCells(const ChunkSection& s, const std::vector<uint16_t>& want)
{
    int nonAir = 0;
    for (int i = 0; i < ChunkSection::VOL; ++i) {
        // The assertion leaves only this helper when it fails; the calling test goes on.
        ASSERT_EQ(static_cast<uint16_t>(s.getIndex(i)), want[i]) << "cell " << i;
        nonAir += want[i] != 0;
    }
    // The section counts its non-air cells as they are written, and a recount from the expected
    // values shows any drift.
    EXPECT_EQ(s.nonAir, nonAir);
    EXPECT_EQ(s.empty(), nonAir == 0);
}

TEST(SectionPalette, MoreThan256LiveIdsRoundTrip)
{
    ChunkSection s;
    std::vector<uint16_t> want(ChunkSection::VOL, 0);
    for (int i = 0; i < ChunkSection::VOL; ++i) {
        // 7 and 300 share no factor, so all ids from 1 to 300 occur and none is air.
        want[i] = static_cast<uint16_t>(1 + (i * 7) % 300);
        // The cell number holds x in its low four bits, then z, then y: cell 291 is x 3, z 2, y 1.
        s.set(i & 15, i >> 8, (i >> 4) & 15, static_cast<BlockId>(want[i]));
    }
    expectCells(s, want);
    // A one-byte index reaches 256 palette entries; 300 live ids need the wide form, and only one
    // of the two arrays exists at a time.
    EXPECT_EQ(s.idx, nullptr);
    EXPECT_NE(s.wide, nullptr);

    s.compact();
    expectCells(s, want);
    EXPECT_NE(s.wide, nullptr);

    // Back under 257 ids: compaction returns to one-byte indices.
    for (int i = 0; i < ChunkSection::VOL; ++i) {
        // Ids 201 to 300 become air, leaving 200 ids plus air, 201 entries, which fit in one byte
        // again. The section stays correct before compact is called.
        if (want[i] > 200) {
            want[i] = 0;
            s.set(i & 15, i >> 8, (i >> 4) & 15, BlockId::Air);
        }
    }
    expectCells(s, want);
    s.compact();
    EXPECT_NE(s.idx, nullptr);
    EXPECT_EQ(s.wide, nullptr);
    expectCells(s, want);

    for (int i = 0; i < ChunkSection::VOL; ++i)
        s.set(i & 15, i >> 8, (i >> 4) & 15, BlockId::Air);
    EXPECT_TRUE(s.empty());
    // Once the last block is gone, the section frees its arrays without a call to compact.
    EXPECT_EQ(s.wide, nullptr);
    EXPECT_EQ(s.idx, nullptr);
}

TEST(SectionPalette, StaleEntriesNeverOverflowTheIndex)
{
    ChunkSection s;
    std::vector<uint16_t> want(ChunkSection::VOL, static_cast<uint16_t>(BlockId::Stone));
    for (int i = 0; i < ChunkSection::VOL; ++i)
        s.set(i & 15, i >> 8, (i >> 4) & 15, BlockId::Stone);
    // One cell passes through 998 ids while only two are live at any moment. Unused entries have
    // to be reclaimed, or the palette would outgrow its one-byte index.
    for (int id = 2; id < 1000; ++id) {
        s.set(7, 7, 7, static_cast<BlockId>(id));
        want[ChunkSection::index(7, 7, 7)] = static_cast<uint16_t>(id);
    }
    EXPECT_NE(s.idx, nullptr);
    EXPECT_LE(s.palette.size(), 256u);
    expectCells(s, want);
}

TEST(SectionPalette, BulkLoadPicksTheForm)
{
    struct Case {
        int distinct;
        bool indexed;
        bool wideIds;
    };
    // One id needs no index at all, 2 to 256 use one byte and 257 or more use the wide form, so
    // 256 and 257 test the switch.
    const Case cases[] = {{1, false, false}, {2, true, false}, {256, true, false}, {257, false, true}, {4096, false, true}};
    for (const Case& c : cases) {
        std::vector<uint16_t> raw(ChunkSection::VOL);
        // Ids start at 2000, so air never adds an entry and the palette size equals the distinct
        // count.
        for (int i = 0; i < ChunkSection::VOL; ++i)
            raw[i] = static_cast<uint16_t>(2000 + i % c.distinct);
        ChunkSection s;
        s.setState(1, 1, 1, 9);
        s.setBlocksFromRaw(raw.data());
        EXPECT_EQ(s.idx != nullptr, c.indexed) << c.distinct;
        EXPECT_EQ(s.wide != nullptr, c.wideIds) << c.distinct;
        EXPECT_EQ(s.palette.size(), static_cast<size_t>(c.distinct));
        // A bulk load replaces the ids only; the state set before it survives, whereas a single
        // set clears it.
        EXPECT_EQ(s.getState(1, 1, 1), 9);
        expectCells(s, raw);
    }
    ChunkSection sandStone;
    std::vector<uint16_t> raw(ChunkSection::VOL, static_cast<uint16_t>(BlockId::Sand));
    raw[1] = static_cast<uint16_t>(BlockId::Stone);
    sandStone.setBlocksFromRaw(raw.data());
    // The palette follows the order in which ids first appear: cell 0 is Sand and cell 1 is Stone.
    EXPECT_EQ(sandStone.palette, (std::vector<BlockId>{BlockId::Sand, BlockId::Stone}));
}

TEST(SectionPalette, SetClearsTheStateAndCopiesAreDeep)
{
    ChunkSection s;
    s.set(1, 1, 1, BlockId::Stone);
    s.setState(1, 1, 1, 5);
    s.setState(2, 2, 2, 6);
    s.set(2, 2, 2, BlockId::Air);  // air onto air still clears the state
    EXPECT_EQ(s.getState(2, 2, 2), 0);
    EXPECT_EQ(s.getState(1, 1, 1), 5);
    s.setSky(0, 0, 0, 3);

    ChunkSection copy = s;
    copy.set(1, 1, 1, BlockId::Dirt);
    copy.setSky(0, 0, 0, 8);
    EXPECT_EQ(s.get(1, 1, 1), BlockId::Stone);
    EXPECT_EQ(s.getState(1, 1, 1), 5);
    EXPECT_EQ(s.getSky(0, 0, 0), 3);
    // The write cleared the state in the copy alone; the original still has 5, so the two share no
    // array.
    EXPECT_EQ(copy.getState(1, 1, 1), 0);

    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(copy.states, nullptr);
    EXPECT_EQ(copy.skyLight, nullptr);
    // With its light array freed, the cleared section gives one fill value for every cell, full
    // sky light.
    EXPECT_EQ(copy.skyFill, 15);
}

// Workers use the map from several threads at once, each with its own read cache.
TEST(WorldThreads, MapOperationsFromManyThreads)
{
    World w;
    constexpr int kThreads = 6;
    constexpr int kSide = 12;
    std::atomic<int> generatedSeen{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // The binding belongs to a thread, so each worker needs its own scope.
            World::ReadScope scope(w);
            for (int round = 0; round < 3; ++round) {
                for (int i = 0; i < kSide * kSide; ++i) {
                    const ChunkPos p{(i + t) % kSide, i / kSide};
                    // The round shifts the choice, so over three rounds each thread runs all three
                    // operations on every position, and the thread number keeps the threads out of
                    // step.
                    if ((i + t + round) % 3 == 0) {
                        w.getOrCreateChunk(p);
                    } else if ((i + t + round) % 3 == 1) {
                        auto c = std::make_shared<Chunk>(p);
                        // The block is written and the state set before the chunk is shared, so a
                        // reader that finds a generated chunk also finds its stone.
                        c->setBlock(0, 0, 0, BlockId::Stone);
                        c->setState(Chunk::State::Generated);
                        w.insertGeneratedChunk(c);
                    } else if (auto c = w.getChunk(p); c && c->state() >= Chunk::State::Generated) {
                        // Relaxed order is enough, because the total is read only after all
                        // threads have been joined.
                        generatedSeen.fetch_add(1, std::memory_order_relaxed);
                        EXPECT_EQ(c->getBlock(0, 0, 0), BlockId::Stone);
                    }
                }
                EXPECT_LE(w.loadedKeys().size(), static_cast<size_t>(kSide * kSide));
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(w.loadedCount(), static_cast<size_t>(kSide * kSide));
    for (ChunkPos p : w.loadedKeys()) {
        auto c = w.getChunk(p);
        ASSERT_NE(c, nullptr);
        // Every position got at least one generated chunk, and a placeholder never replaces one,
        // so the result is the same however the threads interleave.
        EXPECT_EQ(c->state(), Chunk::State::Generated);
        EXPECT_EQ(c->getBlock(0, 0, 0), BlockId::Stone);
    }
    // This cannot fail by bad timing: a thread that inserts in round 0 or 1 looks at the same
    // position in the next round, which covers 96 of its 144 positions.
    EXPECT_GT(generatedSeen.load(), 0);
}


// A block lands in the chunk and cell the shift and mask rules give, on both
// sides of zero and of every chunk edge, and its neighbours stay air.
TEST(WorldCoordinates, BlocksLandInTheChunkAndCellTheRulesGive)
{
    struct Place {
        int block, chunk, cell;
    };
    // The chunk is the block shifted right by 4 and the cell is the block masked with 15: -17
    // gives chunk -2, cell 15. Plain division would put -1 in chunk 0.
    const Place places[] = {{0, 0, 0}, {15, 0, 15}, {16, 1, 0}, {-1, -1, 15}, {-16, -1, 0}, {-17, -2, 15}};
    for (const Place& px : places)
        for (const Place& pz : places) {
            SCOPED_TRACE(::testing::Message() << "block " << px.block << "," << pz.block);
            // A new world for each of the 36 pairs keeps earlier stones away from the neighbours
            // checked below.
            World w;
            w.setBlock(px.block, 70, pz.block, BlockId::Stone);
            const std::shared_ptr<Chunk> c = w.getChunk({px.chunk, pz.chunk});
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->getBlock(px.cell, 70, pz.cell), BlockId::Stone);
            EXPECT_EQ(w.getBlock(px.block, 70, pz.block), BlockId::Stone);
            EXPECT_EQ(w.getBlock(px.block - 1, 70, pz.block), BlockId::Air);
            EXPECT_EQ(w.getBlock(px.block, 70, pz.block + 1), BlockId::Air);
        }
}

// Placing the block a cell already holds still resets the cell: its state
// byte goes back to 0 and the change is marked like any other edit; with the
// state already 0 nothing is touched.
TEST_F(WorldEdits, SameBlockOverAStateResetsTheState)
{
    w.setBlockWithState(15, 20, 15, BlockId::PlanksStairs, 6);
    load({{1, 0}});
    auto c = w.getChunk({0, 0});
    const uint64_t epoch = w.meshEpoch();

    w.setBlock(15, 20, 15, BlockId::PlanksStairs);
    EXPECT_EQ(w.getBlock(15, 20, 15), BlockId::PlanksStairs);
    EXPECT_EQ(w.getBlockState(15, 20, 15), 0);
    EXPECT_TRUE(c->dirty());
    EXPECT_TRUE(c->meshDirty());
    // The cell lies on the x 15 edge, so resetting the state also marks the neighbour, even though
    // the block looks unchanged.
    EXPECT_TRUE(meshDirty({1, 0}));
    EXPECT_EQ(w.meshEpoch(), epoch + 1);

    settle();
    w.setBlock(15, 20, 15, BlockId::PlanksStairs);
    EXPECT_FALSE(c->dirty());
    EXPECT_FALSE(c->meshDirty());
    // The state is already 0 this time, so the epoch stays where the first reset left it.
    EXPECT_EQ(w.meshEpoch(), epoch + 1);
}

} // namespace
} // namespace tevak2
