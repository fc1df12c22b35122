// The world's landing warm-up without a client view: a cold spot ends
// generated and lit, and the meshes nobody takes do not hold it to its pass
// limit.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "server/LandingWarmup.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tevak2;

TEST(WorldWarmup, ColdSpotWithoutAViewEndsLitBeforeItsPassLimit)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Dimension dim{DimId::Overworld, 1337, "", false, GenMode::Overworld, SuperflatConfig{}};
    const glm::vec3 spot(-120000.5f, 90.0f, 64000.5f);
    const WarmUpPlan plan = warmUpPlan(false, false, 2, 12, false);
    // A stream left waiting on meshes nobody takes would run to the pass limit.
    ASSERT_TRUE(warmUpChunksAround(*dim.cm, dim.world, plan, spot, WarmUpView{}));
    EXPECT_EQ(dim.cm->waitingResults(), 0u);
    const ChunkPos centre{static_cast<int32_t>(std::floor(spot.x)) >> 4, static_cast<int32_t>(std::floor(spot.z)) >> 4};
    for (int z = -plan.radius; z <= plan.radius; ++z)
        for (int x = -plan.radius; x <= plan.radius; ++x) {
            const std::shared_ptr<Chunk> c = dim.world.getChunk(ChunkPos{centre.x + x, centre.z + z});
            ASSERT_NE(c, nullptr) << x << "," << z;
            EXPECT_GE(static_cast<int>(c->state()), static_cast<int>(Chunk::State::Stitched)) << x << "," << z;
        }
}
