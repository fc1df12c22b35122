// A sweep counts at most one full section's worth of gateway cells; cells past
// that are not heard until the next sweep starts counting afresh.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "session/world/PortalSoundscape.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(PortalSweepCap, CellsPastTheCapAreNotCounted)
{
    BlockRegistry::init();
    struct Case {
        int wallCells; // filled in the first column swept, before the lone gateway
        size_t sources;
    };
    // The listener's sweep starts at chunk (-2,-2) and ends at chunk (2,2).
    const Case cases[] = {{4095, 2}, {4096, 1}};
    for (const Case& c : cases) {
        World w;
        for (int cz = -3; cz <= 3; ++cz)
            for (int cx = -3; cx <= 3; ++cx)
                w.getOrCreateChunk(ChunkPos{cx, cz})->setState(Chunk::State::Stitched);
        for (int i = 0; i < c.wallCells; ++i)
            w.setBlock(-32 + (i & 15), 64 + (i >> 8), -32 + ((i >> 4) & 15), BlockId::InfernoPortal);
        w.setBlock(40, 64, 40, BlockId::SecondPortal);
        BlockPortalScanner scanner;
        scanner.step(w, {0.5f, 64.0f, 0.5f}, 25);
        ASSERT_EQ(scanner.sources().size(), c.sources) << c.wallCells;
        EXPECT_EQ(scanner.sources()[0].hum, PortalHum::Inferno) << c.wallCells;
        if (c.sources == 2) {
            EXPECT_EQ(scanner.sources()[1].hum, PortalHum::Second) << c.wallCells;
        }
    }
}

} // namespace
} // namespace tevak2
