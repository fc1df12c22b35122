#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/dynamics/Flora.h"
#include "world/dynamics/FloraSystem.h"

#include <gtest/gtest.h>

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
