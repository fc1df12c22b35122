// What the edits that no single cell edit covers leave on the nine chunks
// about one: a batch, a buried fluid's level, refused and forced edits, and
// reads outside the loaded world.

#include "support/ChunkMarks.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace tevak2 {

namespace {

using testsupport::chunkMarksOf;
using testsupport::takeChunkMarks;

constexpr int kCentre = 4; // the origin's chunk in takeChunkMarks

} // namespace

// A batch marks each chunk it changed once, and the loaded neighbours of its
// changed side cells once; entries off the height or changing nothing are left
// out, and the epoch moves once for the whole batch.
TEST(ChunkEditMarks, ABatchOfEditsMarksEachChunkItChangedOnce)
{
    std::unique_ptr<World> w = testsupport::nineStitchedChunks();
    takeChunkMarks(*w);
    // Each batch: the cell in the centre chunk, the same local cell in the chunk east of
    // it, one off the height and the first again unchanged.
    struct Row {
        int lx, lz;
        std::string flags;
    };
    const Row rows[] = {
        {0, 0, ".... ..m. ..m. ..m. dam. dam. .... .... .... "},   // west and north of both; the east one's west is the centre
        {15, 0, ".... ..m. ..m. .... dam. dam. .... .... .... "},  // the east chunk's east is not loaded
        {1, 1, ".... .... .... .... dam. dam. .... .... .... "},
        {0, 15, ".... .... .... ..m. dam. dam. .... ..m. ..m. "},
        {15, 15, ".... .... .... .... dam. dam. .... ..m. ..m. "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("batch at " + std::to_string(r.lx) + "," + std::to_string(r.lz));
        const World::BlockChange batch[] = {{r.lx, 43, r.lz, BlockId::Sand, 1},
                                            {r.lx + 16, 43, r.lz, BlockId::Sand, 0},
                                            {r.lx, 300, r.lz, BlockId::Sand, 0},
                                            {r.lx, 43, r.lz, BlockId::Sand, 1}};
        const uint64_t before = w->meshEpoch();
        const World::BlockBatchResult got = w->setBlocks(batch, false);
        EXPECT_EQ(w->meshEpoch() - before, 1u);
        ASSERT_EQ(got.changes.size(), 2u);
        EXPECT_EQ(got.changes[0].x, r.lx);
        EXPECT_EQ(got.changes[1].x, r.lx + 16);
        ASSERT_EQ(got.chunks.size(), 2u);
        EXPECT_TRUE(got.chunks[0] == (ChunkPos{0, 0}) && got.chunks[1] == (ChunkPos{1, 0}));
        EXPECT_EQ(w->getBlockState(r.lx, 43, r.lz), 1);
        EXPECT_EQ(takeChunkMarks(*w), r.flags);
        const uint64_t again = w->meshEpoch();
        EXPECT_TRUE(w->setBlocks(batch, false).changes.empty());
        EXPECT_EQ(w->meshEpoch(), again);
        EXPECT_EQ(takeChunkMarks(*w), chunkMarksOf({}));
        w->setBlock(r.lx, 43, r.lz, BlockId::Air);
        w->setBlock(r.lx + 16, 43, r.lz, BlockId::Air);
        takeChunkMarks(*w);
    }
    // Two entries for one cell apply in input order.
    const World::BlockChange twice[] = {{5, 43, 5, BlockId::Sand, 0}, {5, 43, 5, BlockId::Gravel, 0}};
    EXPECT_EQ(w->setBlocks(twice, false).changes.size(), 2u);
    EXPECT_EQ(w->getBlock(5, 43, 5), BlockId::Gravel);
}

// Only the level of a fluid cell closed in on all six sides by the same fluid
// is hidden from every mesh: that change is stored and saved but marks no remesh.
TEST(ChunkEditMarks, ABuriedFluidsLevelMarksNoRemesh)
{
    std::unique_ptr<World> w = testsupport::nineStitchedChunks();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
                for (const auto& [at, id] : {std::pair{glm::ivec3(8, 50, 8), BlockId::Water},
                                             {glm::ivec3(4, 254, 4), BlockId::Water},
                                             {glm::ivec3(12, 30, 12), BlockId::Stone}})
                    w->setBlock(at.x + dx, at.y + dy, at.z + dz, id);
    const struct {
        const char* what;
        int y;
        BlockId id;
        bool exposed;
    } cells[] = {
        {"water inside water", 50, BlockId::Water, false}, {"the water's top", 51, BlockId::Water, true},
        {"lava inside water", 50, BlockId::Lava, true},    {"stone inside water", 50, BlockId::Stone, true},
        {"the world's floor", 0, BlockId::Water, true},    {"the world's top", 255, BlockId::Water, true},
    };
    for (const auto& c : cells)
        EXPECT_EQ(fluidCellExposed(*w, 8, c.y, 8, c.id), c.exposed) << c.what;
    EXPECT_FALSE(fluidCellExposed(*w, 4, 254, 4, BlockId::Water)) << "water closed in just below the top";
    EXPECT_TRUE(fluidCellExposed(*w, 4, 255, 4, BlockId::Water)) << "water at the top, closed in on five sides";
    EXPECT_TRUE(fluidCellExposed(*w, 12, 30, 12, BlockId::Stone)) << "stone closed in by stone is no fluid";
    takeChunkMarks(*w);
    uint64_t before = w->meshEpoch();
    EXPECT_FALSE(w->setFluidCell(8, 50, 8, BlockId::Water, 3));
    EXPECT_EQ(w->getBlockState(8, 50, 8), 3);
    EXPECT_EQ(w->meshEpoch(), before);
    EXPECT_EQ(takeChunkMarks(*w), chunkMarksOf({{kCentre, "da.."}}));
    EXPECT_TRUE(w->setFluidCell(8, 51, 8, BlockId::Water, 3));
    EXPECT_EQ(w->meshEpoch() - before, 1u);
    EXPECT_EQ(takeChunkMarks(*w), chunkMarksOf({{kCentre, "damf"}}));
    // A fluid edit in a chunk that is not loaded creates nothing.
    const size_t loaded = w->loadedCount();
    EXPECT_FALSE(w->setFluidCell(100, 50, 100, BlockId::Water, 1));
    EXPECT_EQ(w->loadedCount(), loaded);
}

// A guarded cell, an ark gate block and a cell off the height refuse every
// single edit and every unforced batch entry; a forced batch writes any cell
// of the height.
TEST(ChunkEditMarks, RefusedEditsChangeNothingAndForcedBatchesPass)
{
    std::unique_ptr<World> w = testsupport::nineStitchedChunks();
    w->editGuard = [](const glm::ivec3& p) { return p.x == 3 && p.z == 3; };
    w->setBlock(4, 60, 4, BlockId::ArkFrame);
    takeChunkMarks(*w);
    const struct {
        const char* what;
        glm::ivec3 at;
        BlockId held, afterForce;
    } cells[] = {
        {"a guarded cell", {3, 60, 3}, BlockId::Air, BlockId::Gravel},
        {"an ark frame", {4, 60, 4}, BlockId::ArkFrame, BlockId::Gravel},
        {"below the world", {5, -1, 5}, BlockId::Air, BlockId::Air},
        {"above the world", {5, 256, 5}, BlockId::Air, BlockId::Air},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.what);
        const glm::ivec3 p = c.at;
        EXPECT_TRUE(w->editRefused(p.x, p.y, p.z));
        const uint64_t before = w->meshEpoch();
        w->setBlock(p.x, p.y, p.z, BlockId::Stone);
        w->setBlockState(p.x, p.y, p.z, 1);
        w->setBlockWithState(p.x, p.y, p.z, BlockId::Dirt, 1);
        EXPECT_FALSE(w->setFluidCell(p.x, p.y, p.z, BlockId::Lava, 1));
        const World::BlockChange one[] = {{p.x, p.y, p.z, BlockId::Gravel, 0}};
        EXPECT_TRUE(w->setBlocks(one, false).changes.empty());
        EXPECT_EQ(w->getBlock(p.x, p.y, p.z), c.held);
        EXPECT_EQ(w->getBlockState(p.x, p.y, p.z), 0);
        EXPECT_EQ(w->meshEpoch(), before);
        EXPECT_EQ(takeChunkMarks(*w), chunkMarksOf({}));
        const bool inHeight = c.afterForce != BlockId::Air;
        EXPECT_EQ(w->setBlocks(one, true).changes.size(), inHeight ? 1u : 0u);
        EXPECT_EQ(w->getBlock(p.x, p.y, p.z), c.afterForce);
        EXPECT_EQ(w->meshEpoch() - before, inHeight ? 1u : 0u);
        takeChunkMarks(*w);
    }
    // The guard still holds its cell; the gravel that replaced the frame is free.
    EXPECT_TRUE(w->editRefused(3, 60, 3));
    EXPECT_FALSE(w->editRefused(4, 60, 4));
}

// Reads outside the loaded chunks and outside the height never fail.
TEST(ChunkEditMarks, ReadsOutsideTheLoadedWorld)
{
    std::unique_ptr<World> w = testsupport::nineStitchedChunks();
    const struct {
        const char* what;
        int got, want;
    } reads[] = {
        {"sky in an absent chunk", w->getSky(100, 10, 100), 15},
        {"block light in an absent chunk", w->getBlockLight(100, 10, 100), 0},
        {"sky below the world", w->getSky(0, -1, 0), 0},
        {"sky above the world", w->getSky(0, 256, 0), 15},
        {"block light below the world", w->getBlockLight(0, -1, 0), 0},
        {"block below the world", int(w->getBlock(0, -5, 0)), 0},
        {"block above the world", int(w->getBlock(0, 999, 0)), 0},
        {"state above the world", w->getBlockState(0, 256, 0), 0},
    };
    for (const auto& r : reads)
        EXPECT_EQ(r.got, r.want) << r.what;
}


} // namespace tevak2
