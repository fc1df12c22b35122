#include "block/BlockRegistry.h"
#include "game/portalguns/JorvSample.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Sampling in mid-air reads as shards once eight or more of the sixteen cells
// right under the gun are open; the cell just below the gun counts.
TEST(JorvSampleHollow, EightOpenCellsUnderTheGunReadAsShards)
{
    BlockRegistry::init();
    World flat;
    for (int x = -14; x <= 14; ++x)
        for (int z = -14; z <= 14; ++z)
            for (int y = 40; y <= 60; ++y)
                flat.setBlock(x, y, z, y == 60 ? BlockId::Grass : BlockId::Stone);
    const struct {
        int y;
        uint8_t terrain;
    } cases[] = {{61, 2}, {68, 2}, {69, 10}, {76, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(sampleJorvEnvironment(flat, nullptr, DimId::Overworld, {0, c.y, 0}, nullptr).terrain, c.terrain)
            << "sampled at y " << c.y;
}

} // namespace
} // namespace tevak2
