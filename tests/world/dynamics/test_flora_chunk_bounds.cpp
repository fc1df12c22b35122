#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/dynamics/Flora.h"
#include "world/dynamics/FloraSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace tevak2;

namespace {

bool insideChunk(const glm::ivec3& cell, ChunkPos chunk)
{
    return cell.x >= chunk.x * 16 && cell.x < chunk.x * 16 + 16 && cell.z >= chunk.z * 16 && cell.z < chunk.z * 16 + 16;
}

} // namespace

// A sweep judges the cells of its own chunk only. A chunk of plants from
// bedrock to the sky, each standing on the one below, with nothing loaded
// around it, has nothing to shed: no edit and no drop, and none beside it.
TEST(FloraSweep, ASweepJudgesOnlyItsOwnChunk)
{
    BlockRegistry::init();
    for (const ChunkPos at : {ChunkPos{0, 0}, ChunkPos{-2, 3}}) {
        SCOPED_TRACE(testing::Message() << "chunk " << at.x << "," << at.z);
        World w;
        auto chunk = std::make_shared<Chunk>(at);
        for (int y = 0; y < 256; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    chunk->setBlock(x, y, z, BlockId::ShortGrass);
        chunk->compact();
        chunk->computeHeightmap();
        chunk->setState(Chunk::State::Stitched);
        w.insertChunk(chunk);
        FloraSystem flora;
        for (int pass = 0; pass < 3; ++pass) {
            Flora::TickOutput out;
            flora.sweepChunk(w, *chunk, {}, out);
            const auto outside = [&](const glm::ivec3& cell) { return !insideChunk(cell, at); };
            EXPECT_EQ(std::count_if(out.edits.begin(), out.edits.end(),
                                    [&](const Flora::Edit& e) { return outside(e.pos); }),
                      0);
            EXPECT_EQ(std::count_if(out.drops.begin(), out.drops.end(),
                                    [&](const Flora::Drop& d) { return outside(d.pos); }),
                      0);
            EXPECT_TRUE(out.edits.empty());
            EXPECT_TRUE(out.drops.empty());
        }
    }
}
