// The ground a guest's vehicle finds under it on the host: the nearest solid
// cell in the column it scans (the bus's taller than the car's), each end of
// that column on both sides, and the terrain's height when the column is empty.

#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "server/HostVehicles.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <memory>

namespace tevak2 {

TEST(HostVehicleProbe, TheColumnEachVehicleScansAndItsEnds)
{
    BlockRegistry::init();
    Dimension d{DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{}};
    for (int cx = -1; cx <= 0; ++cx) {
        auto c = std::make_shared<Chunk>(ChunkPos{cx, 0});
        c->setState(Chunk::State::Stitched);
        d.world.insertChunk(c);
    }
    const struct {
        const char* name;
        bool bus;
        int blockX, blockY;
        float x;
        bool found;
    } rows[] = {
        {"car, top of its column", false, 2, 103, 2.9f, true},
        {"car, above it", false, 2, 104, 2.9f, false},
        {"car, foot of its column", false, 2, 92, 2.0f, true},
        {"car, below it", false, 2, 91, 2.0f, false},
        {"bus, top of its column", true, 2, 104, 2.5f, true},
        {"bus, above it", true, 2, 105, 2.5f, false},
        {"bus, foot of its column", true, 2, 90, 2.5f, true},
        {"bus, below it", true, 2, 89, 2.5f, false},
        {"west of the origin", false, -1, 100, -0.5f, true},
        {"the cell beside", false, -1, 100, 0.5f, false},
    };
    for (const auto& row : rows) {
        d.world.setBlock(row.blockX, row.blockY, 3, BlockId::Stone);
        const VehicleWorldProbe probe = vehicleWorldProbe(d, row.bus);
        const int cx = row.x < 0.0f ? -1 : static_cast<int>(row.x);
        const float terrain = static_cast<float>(d.generator().terrainHeightAt(cx, 3) + 1);
        const float want = row.found ? static_cast<float>(row.blockY + 1) : terrain;
        EXPECT_EQ(probe.groundHeight(row.x, 3.4f, 100), want) << row.name;
        EXPECT_TRUE(probe.solidAt(row.blockX, row.blockY, 3)) << row.name;
        EXPECT_FALSE(probe.solidAt(row.blockX, row.blockY + 1, 3)) << row.name;
        d.world.setBlock(row.blockX, row.blockY, 3, BlockId::Air);
    }
    // The nearest cell from the top wins over a lower one.
    d.world.setBlock(2, 95, 3, BlockId::Stone);
    d.world.setBlock(2, 101, 3, BlockId::Stone);
    EXPECT_EQ(vehicleWorldProbe(d, false).groundHeight(2.5f, 3.5f, 100), 102.0f);
}

} // namespace tevak2
