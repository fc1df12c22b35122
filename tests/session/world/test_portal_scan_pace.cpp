// The gateway scan sweeps the columns it is given each frame and no more: a portal in the far corner
// of the scan is heard after as many frames as the sweep needs at that pace.

#include "support/EntityTestWorld.h"

#include "session/world/PortalSoundscape.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(PortalScanPace, APortalIsHeardAfterTheFramesItsPaceNeeds)
{
    testsupport::initBlockTables();
    World world;
    for (int cz = -2; cz <= 2; ++cz)
        for (int cx = -2; cx <= 2; ++cx)
            world.setBlock(cx * 16 + 8, 60, cz * 16 + 8, BlockId::Stone);
    world.setBlock(2 * 16 + 5, 64, 2 * 16 + 5, BlockId::InfernoPortal); // the last column swept
    testsupport::markGenerated(world);
    struct Case {
        int columns;
        int frames;
    };
    for (const Case c : {Case{1, 25}, Case{2, 13}, Case{3, 9}, Case{25, 1}}) {
        BlockPortalScanner scan;
        int frames = 0;
        while (scan.sources().empty() && frames < 40) {
            scan.step(world, {8.5f, 64.0f, 8.5f}, c.columns);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.columns << " columns a frame";
        EXPECT_FALSE(scan.sources().empty());
    }
}

} // namespace
} // namespace tevak2
