#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/dynamics/Flora.h"
#include "world/dynamics/FloraSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

using namespace tevak2;

namespace {

// Dirt on stone over chunk (0, 0) with one grass cell, stitched.
void dirtField(World& w, const glm::ivec3& grass)
{
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) {
            w.setBlock(x, 9, z, BlockId::Stone);
            w.setBlock(x, 10, z, BlockId::Dirt);
        }
    w.setBlock(grass.x, grass.y, grass.z, BlockId::Grass);
    for (const ChunkPos& p : w.loadedKeys()) {
        w.getChunk(p)->computeHeightmap();
        w.getChunk(p)->setState(Chunk::State::Stitched);
    }
}

// Where passes over one chunk turn dirt to grass.
std::set<std::pair<int, int>> greened(const World& w, ChunkPos chunk, int passes)
{
    FloraSystem f;
    std::set<std::pair<int, int>> at;
    for (int s = 0; s < passes; ++s) {
        Flora::TickOutput out;
        f.sweepChunk(w, *w.getChunk(chunk), {}, out);
        for (const Flora::Edit& e : out.edits)
            if (e.expect == BlockId::Dirt && e.block == BlockId::Grass && e.pos.y == 10)
                at.insert({e.pos.x, e.pos.z});
    }
    return at;
}

} // namespace

// Grass spreads onto the dirt around it, to each of the eight cells beside and
// across its corners and no further.
TEST(FloraSweep, GrassSpreadsToEveryCellAroundIt)
{
    BlockRegistry::init();
    World w;
    dirtField(w, {8, 10, 8});
    const std::set<std::pair<int, int>> at = greened(w, {0, 0}, 300);
    std::set<std::pair<int, int>> around;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dz != 0)
                around.insert({8 + dx, 8 + dz});
    EXPECT_EQ(at, around);
}

// Bone meal on a flower plants copies on the grass up to two cells away on
// each side, the same reach along x and z.
TEST(FloraRules, BoneMealOnAFlowerReachesTwoCellsEveryWay)
{
    BlockRegistry::init();
    World w;
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) {
            w.setBlock(x, 9, z, BlockId::Stone);
            w.setBlock(x, 10, z, BlockId::Grass);
        }
    w.setBlock(8, 11, 8, BlockId::Tulip);
    int lo[2] = {0, 0};
    int hi[2] = {0, 0};
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Flora::TickOutput out;
        Flora::applyBoneMeal(w, {8, 11, 8}, {}, seed, out);
        for (const Flora::Edit& e : out.edits) {
            const int d[2] = {e.pos.x - 8, e.pos.z - 8};
            for (int a = 0; a < 2; ++a) {
                lo[a] = std::min(lo[a], d[a]);
                hi[a] = std::max(hi[a], d[a]);
            }
        }
    }
    for (int a = 0; a < 2; ++a) {
        EXPECT_EQ(lo[a], -2) << "axis " << a;
        EXPECT_EQ(hi[a], 2) << "axis " << a;
    }
}

// Grass grows a new plant only while fewer than three stand within two cells of
// it; a plant three cells away, on either side, does not count.
TEST(FloraSweep, NewPlantsCountOnlyThePlantsWithinTwoCells)
{
    BlockRegistry::init();
    struct Case {
        int thirdDz;
        bool grows;
    };
    const Case cases[] = {{3, true}, {-3, true}, {2, false}, {-2, false}};
    for (const Case& c : cases) {
        World w;
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                w.setBlock(x, 10, z, BlockId::Stone);
        w.setBlock(8, 10, 8, BlockId::Grass);
        for (const glm::ivec3& p : {glm::ivec3(6, 11, 8), glm::ivec3(10, 11, 8), glm::ivec3(8, 11, 8 + c.thirdDz)})
            w.setBlock(p.x, p.y, p.z, BlockId::ShortGrass);
        for (const ChunkPos& p : w.loadedKeys()) {
            w.getChunk(p)->computeHeightmap();
            w.getChunk(p)->setState(Chunk::State::Stitched);
        }
        FloraSystem f;
        bool grew = false;
        for (int s = 0; s < 6000 && !grew; ++s) {
            Flora::TickOutput out;
            f.sweepChunk(w, *w.getChunk({0, 0}), {}, out);
            for (const Flora::Edit& e : out.edits)
                grew |= e.pos == glm::ivec3(8, 11, 8) && e.expect == BlockId::Air;
        }
        EXPECT_EQ(grew, c.grows) << "third plant at dz " << c.thirdDz;
    }
}
