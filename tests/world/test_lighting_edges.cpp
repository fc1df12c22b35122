#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/Lighting.h"

#include <gtest/gtest.h>

#include <vector>

namespace tevak2 {
namespace {

// A roof of more kinds of opaque block than a section's byte palette holds
// (so the section keeps raw ids) still keeps the sky out, like any roof.
TEST(LightingEdges, ARoofOfManyKindsOfBlockKeepsTheSkyOut)
{
    BlockRegistry::init();
    std::vector<BlockId> opaque;
    for (int id = 1; id < kBlockCount; ++id)
        if (BlockRegistry::get(static_cast<BlockId>(id)).opaque)
            opaque.push_back(static_cast<BlockId>(id));
    ASSERT_GT(opaque.size(), 256u);
    Chunk c({0, 0});
    int k = 0;
    for (int y = 96; y < 112; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                c.setBlock(x, y, z, opaque[k++ % opaque.size()]);
    ASSERT_TRUE(c.section(6).wide != nullptr);
    Lighting::computeChunk(c);
    EXPECT_EQ(c.getSky(8, 112, 8), 15);
    EXPECT_EQ(c.getSky(8, 95, 8), 0);
    EXPECT_EQ(c.getSky(8, 40, 8), 0);
}

} // namespace
} // namespace tevak2
