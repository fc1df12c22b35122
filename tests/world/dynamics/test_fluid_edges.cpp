#include "block/BlockRegistry.h"
#include "world/World.h"
#include "world/dynamics/Fluid.h"

#include <gtest/gtest.h>

using namespace tevak2;

namespace {

// Stone around x, z 0 from y 60 up to top, with a shaft at the centre from y 64.
void stoneShaft(World& w, int top)
{
    for (int y = 60; y <= top; ++y)
        for (int z = -1; z <= 1; ++z)
            for (int x = -1; x <= 1; ++x)
                if (x != 0 || z != 0 || y < 64)
                    w.setBlock(x, y, z, BlockId::Stone);
}

} // namespace

// A parcel landing in a full shaft of water climbs to the water's top and pours
// into the first cell above it; with no room anywhere it stays a parcel with
// all its units.
TEST(FluidParcels, SettlingInAFullShaftPoursOnTopOrKeepsTheUnits)
{
    BlockRegistry::init();
    struct Case {
        int stoneTop;  // the shaft is walled up to here
        int capAt;     // a stone lid in the shaft, or 0
        bool settles;
        int pouredAt;  // the cell that takes the units
    };
    const Case cases[] = {
        {70, 0, true, 66},
        {70, 66, false, 0},
    };
    for (const Case& c : cases) {
        World w;
        stoneShaft(w, c.stoneTop);
        w.setBlockWithState(0, 64, 0, BlockId::Water, 0);
        w.setBlockWithState(0, 65, 0, BlockId::Water, 0);
        if (c.capAt != 0)
            w.setBlock(0, c.capAt, 0, BlockId::Stone);
        Fluid f(w);
        FluidParcel p;
        p.fluid = BlockId::Water;
        p.volume = 5;
        p.pos = {0.5f, 64.5f, 0.5f};
        EXPECT_EQ(f.settle(p, 0.0), c.settles) << c.capAt;
        if (c.settles) {
            EXPECT_EQ(volumeAt(w, {0, c.pouredAt, 0}, BlockId::Water), 5);
            EXPECT_EQ(w.getBlock(0, c.pouredAt + 1, 0), BlockId::Air);
        } else {
            EXPECT_EQ(p.volume, 5);
        }
        EXPECT_EQ(volumeAt(w, {0, 65, 0}, BlockId::Water), 16);
    }
}

// Fluid can be lifted out of every height of the world, the bottom and top
// rows too, and out of none past them.
TEST(FluidParcels, LiftingWorksOnEveryRowOfTheWorld)
{
    BlockRegistry::init();
    World w;
    w.setBlock(3, 100, 3, BlockId::Stone); // loads the chunk
    Fluid f(w);
    for (int y : {0, 1, 254, 255}) {
        w.setBlockWithState(3, y, 3, BlockId::Water, 0);
        EXPECT_TRUE(f.liftCell({3, y, 3}, {0, 1, 0}, 0.0)) << y;
        EXPECT_EQ(w.getBlock(3, y, 3), BlockId::Air) << y;
    }
    EXPECT_FALSE(f.liftCell({3, -1, 3}, {0, 1, 0}, 0.0));
    EXPECT_FALSE(f.liftCell({3, 256, 3}, {0, 1, 0}, 0.0));
}

// Lava meeting water above it or on any side hardens: full lava to obsidian.
TEST(FluidRules, LavaTouchedByWaterOnAnySideHardens)
{
    BlockRegistry::init();
    const glm::ivec3 touches[] = {{0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::ivec3& d : touches) {
        World w;
        for (int z = -3; z <= 3; ++z)
            for (int x = -3; x <= 3; ++x)
                w.setBlock(x, 63, z, BlockId::Stone);
        w.setBlockWithState(0, 64, 0, BlockId::Lava, 0);
        const glm::ivec3 water = glm::ivec3(0, 64, 0) + d;
        w.setBlockWithState(water.x, water.y, water.z, BlockId::Water, 0);
        Fluid f(w);
        f.handle({{0, 64, 0}, 0.0}, 0.0);
        EXPECT_EQ(w.getBlock(0, 64, 0), BlockId::Obsidian) << d.x << "," << d.y << "," << d.z;
    }
}

// Water in a cell beside an open neighbour pushes a body towards it only when
// the neighbour is a drop (nothing solid and no water under it), on every side.
TEST(FluidMotion, WaterPushesTowardsALedgeButNotOntoFlatGround)
{
    BlockRegistry::init();
    const glm::ivec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::ivec3& side : sides) {
        for (bool ledge : {false, true}) {
            World w;
            for (int y = 60; y <= 65; ++y)
                for (int z = -2; z <= 2; ++z)
                    for (int x = -2; x <= 2; ++x)
                        w.setBlock(x, y, z, BlockId::Stone);
            w.setBlockWithState(0, 64, 0, BlockId::Water, 0);
            const glm::ivec3 open = glm::ivec3(0, 64, 0) + side;
            w.setBlock(open.x, open.y, open.z, BlockId::Air);
            w.setBlock(open.x, open.y + 1, open.z, BlockId::Air);
            if (ledge)
                w.setBlock(open.x, open.y - 1, open.z, BlockId::Air);
            Fluid f(w);
            const FluidPush push = f.pushAt({0.5f, 64.0f, 0.5f}, {0.3f, 0.5f, 0.3f}, 0.0);
            const float along = push.current.x * side.x + push.current.z * side.z;
            if (ledge) {
                EXPECT_GT(along, 1.0f) << side.x << "," << side.z;
            } else {
                EXPECT_EQ(along, 0.0f) << side.x << "," << side.z;
            }
        }
    }
}
