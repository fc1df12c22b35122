// The world step builds the Latte gate once: the gateway block in the cell
// next to the gate's centre column, two above its floor, marks it as built,
// and the same block anywhere else does not.

#include "block/BlockRegistry.h"
#include "server/WorldGates.h"
#include "world/World.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(LatteGateMarker, OnlyTheMarkerCellTellsAGateIsBuilt)
{
    BlockRegistry::init();
    const glm::ivec3 g(4, 60, 2);
    struct Case {
        glm::ivec3 gatewayAt; // offset from the gate
        bool builds;
    };
    const Case cases[] = {
        {{-1, 2, 0}, false}, {{-2, 2, 0}, true}, {{0, 2, 0}, true}, {{-1, 3, 0}, true}, {{-1, 2, 1}, true},
    };
    for (const Case& c : cases) {
        World world;
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx)
                world.getOrCreateChunk({cx, cz});
        const glm::ivec3 at = g + c.gatewayAt;
        world.setBlock(at.x, at.y, at.z, BlockId::CirrusPortal);
        int recorded = 0;
        EXPECT_EQ(buildLatteGate(world, g, [&](const glm::ivec3&, BlockId) { ++recorded; }), c.builds)
            << c.gatewayAt.x << "," << c.gatewayAt.y << "," << c.gatewayAt.z;
        EXPECT_EQ(recorded > 0, c.builds);
        EXPECT_EQ(world.getBlock(g.x - 3, g.y + 1, g.z) == BlockId::EspressoStone, c.builds);
    }
}
