/*
 * Checks portal ignition, the search for a safe arrival spot, the building of a return portal, and
 * which blocks a tsunami may replace. Helpers lay out small block scenes in a World, the Portal
 * functions run on them, and the checks look at both the returned values and the blocks left
 * behind. Most scenes have a scope and World of their own. The exception is travel: the arrival
 * found there supplies the feet position for the later chest scene, so that search has to run
 * first.
 */
#include "block/BlockRegistry.h"
#include "dimension/PortalArrival.h"
#include "dimension/PortalFrames.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "game/storms/CataclysmSystem.h"

#include <cstdlib>
#include <vector>

namespace tevak2 {

namespace {

// Takes chunk coordinates with both ends included, so 0, 0, 0, 0 readies the single chunk at the
// origin. The arrival and return warp scenes call this before placing blocks; the ignition and
// ring scenes do without it.
void portalSuiteReadyChunks(World& world, int fromX, int toX, int fromZ, int toZ)
{
    for (int cz = fromZ; cz <= toZ; ++cz)
        for (int cx = fromX; cx <= toX; ++cx)
            world.getOrCreateChunk(ChunkPos{cx, cz})->setState(Chunk::State::Stitched);
}

// Both corners are included. lo must not exceed hi on any axis, because a reversed range runs no
// iterations and silently places nothing.
void portalSuiteFill(World& world, glm::ivec3 lo, glm::ivec3 hi, BlockId id)
{
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                world.setBlock(x, y, z, id);
}

// Upright frame in the plane z = 0, 4 wide and 5 tall, around an opening of x 1 to 2 and y 1 to 3.
// Without withTop just one block, (1, 4, 0), is left out.
void portalSuiteObsidianFrame(World& world, bool withTop)
{
    for (int x = 0; x <= 3; ++x) {
        world.setBlock(x, 0, 0, BlockId::Obsidian);
        if (withTop || x != 1)
            world.setBlock(x, 4, 0, BlockId::Obsidian);
    }
    for (int y = 1; y <= 3; ++y) {
        world.setBlock(0, y, 0, BlockId::Obsidian);
        world.setBlock(3, y, 0, BlockId::Obsidian);
    }
}

// Twelve frame blocks around a 3 by 3 opening at y 64. The corners, such as (2, 64, 2), stay
// unset, and a check below expects Air there.
void portalSuiteSecondRing(World& world)
{
    for (int i = -1; i <= 1; ++i) {
        world.setBlock(i, 64, -2, BlockId::SecondPortalFrame);
        world.setBlock(i, 64, 2, BlockId::SecondPortalFrame);
        world.setBlock(-2, 64, i, BlockId::SecondPortalFrame);
        world.setBlock(2, 64, i, BlockId::SecondPortalFrame);
    }
}

// Two floors, so a start at y 80 has standing room below it with feet at 71 and above it with feet
// at 103.
void portalSuiteTravelWorld(World& world)
{
    portalSuiteReadyChunks(world, 0, 0, 0, 0);
    portalSuiteFill(world, {2, 70, 2}, {12, 70, 12}, BlockId::Ashrock);
    portalSuiteFill(world, {2, 102, 2}, {12, 102, 12}, BlockId::Ashrock);
}

// Reads the world as it stands now, so it shows what a change list really left behind. A position
// listed twice is counted twice.
int portalSuiteCount(const World& world, const std::vector<glm::ivec3>& cells, BlockId id)
{
    int n = 0;
    for (const glm::ivec3& c : cells)
        if (world.getBlock(c.x, c.y, c.z) == id)
            ++n;
    return n;
}

} // namespace

void testPortals()
{
    selftest::describe("portals");
    // Settled by the build: they only add to the count.
    CHECK(Portal::kInfernoRoofSafeLimit == 228);
    CHECK(BlockId::InfernoPortal != BlockId::SecondPortal);
    CHECK(BlockId::Obsidian != BlockId::SecondPortalFrame);
    CHECK(Portal::kInfernoRoofSafeLimit < 256);
    CHECK(sizeof(BlockId) >= 1);
    CHECK(Chunk::State::Stitched != Chunk::State::Empty);

    {
        World world;
        portalSuiteObsidianFrame(world, true);
        const auto lit = Portal::igniteInferno(world, {1, 1, 0});
        // The opening is 2 by 3, so six cells light up.
        CHECK(lit.size() == 6);
        CHECK(world.getBlock(1, 1, 0) == BlockId::InfernoPortal);
        CHECK(world.getBlock(2, 3, 0) == BlockId::InfernoPortal);
        CHECK(world.getBlock(0, 0, 0) == BlockId::Obsidian);
    }
    {
        World world;
        portalSuiteObsidianFrame(world, false);
        CHECK(Portal::igniteInferno(world, {1, 1, 0}).empty());
    }
    {
        World world;
        portalSuiteSecondRing(world);
        // The position passed in is a frame block of the ring, not a cell of the opening; the nine
        // opened cells are the 3 by 3 inside.
        const auto opened = Portal::activateSecond(world, {2, 64, 0});
        CHECK(opened.size() == 9);
        CHECK(world.getBlock(0, 64, 0) == BlockId::SecondPortal);
        CHECK(world.getBlock(2, 64, 0) == BlockId::SecondPortalFrame);
        CHECK(world.getBlock(2, 64, 2) == BlockId::Air);
    }
    {
        World world;
        // A solid 3 by 3 of frame blocks encloses no opening, so nothing may open.
        portalSuiteFill(world, {-1, 64, -1}, {1, 64, 1}, BlockId::SecondPortalFrame);
        CHECK(Portal::activateSecond(world, {0, 64, 0}).empty());
    }
    {
        World world;
        portalSuiteSecondRing(world);
        // One foreign block in the middle of an otherwise complete ring must stop the activation.
        world.setBlock(0, 64, 0, BlockId::Stone);
        CHECK(Portal::activateSecond(world, {2, 64, 0}).empty());
    }

    World travel;
    portalSuiteTravelWorld(travel);
    const Portal::SafeArrival between = Portal::findSafeArrival(travel, {7.5f, 80.0f, 7.5f}, 5, 56, -1);
    CHECK(between.found);
    CHECK(between.feet.y == 71);
    CHECK(between.feet.y < Portal::kInfernoRoofSafeLimit);
    CHECK(!travel.isSolid(between.feet.x, between.feet.y, between.feet.z));
    CHECK(!travel.isSolid(between.feet.x, between.feet.y + 1, between.feet.z));

    {
        World world;
        portalSuiteReadyChunks(world, 0, 0, 0, 0);
        // The start cell (7, 80, 7) has a floor at 79 but a block at 81, leaving room one cell
        // high. Feet at 82 would fit on top of that block, yet the expected spot is the lower one
        // in the next column, on the floor at 76.
        world.setBlock(7, 79, 7, BlockId::Ashrock);
        world.setBlock(7, 81, 7, BlockId::Ashrock);
        world.setBlock(8, 76, 7, BlockId::Ashrock);
        const auto spot = Portal::findSafeArrival(world, {7.5f, 80.0f, 7.5f}, 2, 12, 228);
        CHECK(spot.found);
        CHECK(spot.feet == glm::ivec3(8, 77, 7));
    }
    {
        World world;
        portalSuiteReadyChunks(world, 0, 0, 0, 0);
        world.setBlock(7, 76, 7, BlockId::Ashrock);
        world.setBlock(8, 76, 7, BlockId::Ashrock);
        world.setBlock(7, 77, 7, BlockId::InfernoPortal);
        auto spot = Portal::findSafeArrival(world, {7.5f, 77.0f, 7.5f}, 1, 4, 228);
        CHECK(spot.found);
        CHECK(spot.feet == glm::ivec3(8, 77, 7));
        CHECK(world.getBlock(7, 77, 7) == BlockId::InfernoPortal);
        world.setBlock(7, 77, 7, BlockId::Air);
        // The portal moves from the feet cell to the head cell. Either way the column at x = 7
        // must be passed over for x = 8, and the portal block must survive the search.
        world.setBlock(7, 78, 7, BlockId::SecondPortal);
        spot = Portal::findSafeArrival(world, {7.5f, 77.0f, 7.5f}, 1, 4, 228);
        CHECK(spot.found);
        CHECK(spot.feet == glm::ivec3(8, 77, 7));
        CHECK(world.getBlock(7, 78, 7) == BlockId::SecondPortal);
    }
    {
        // The chest stands in the way three cells along +z at feet height, and the builder has to
        // leave it alone.
        const glm::ivec3 chest = between.feet + glm::ivec3(0, 0, 3);
        travel.setBlock(chest.x, chest.y, chest.z, BlockId::Chest);
        const Portal::ReturnWarp warp = Portal::buildInfernoReturnWarp(travel, between.feet);
        CHECK(warp.success);
        // A 4 by 5 frame has 14 border cells around 6 portal cells, hence at least 20 changes.
        CHECK(warp.changed.size() >= 20);
        CHECK(portalSuiteCount(travel, warp.changed, BlockId::InfernoPortal) == 6);
        CHECK(portalSuiteCount(travel, warp.changed, BlockId::Obsidian) >= 14);
        CHECK(travel.getBlock(chest.x, chest.y, chest.z) == BlockId::Chest);
        CHECK(travel.getBlock(between.feet.x, between.feet.y, between.feet.z) != BlockId::InfernoPortal);
    }
    {
        World world;
        portalSuiteReadyChunks(world, 0, 0, 0, 0);
        portalSuiteFill(world, {7, 70, 7}, {9, 73, 9}, BlockId::Bedrock);
        world.setBlock(8, 71, 8, BlockId::Air);
        world.setBlock(8, 72, 8, BlockId::Air);
        const auto warp = Portal::buildInfernoReturnWarp(world, {8, 71, 8});
        CHECK(!warp.success);
        // A failed build must leave no trace: the change list is empty, and the loop below
        // confirms that the bedrock shell and the two air cells of the body are as they were.
        CHECK(warp.changed.empty());
        for (int y = 70; y <= 73; ++y)
            for (int z = 7; z <= 9; ++z)
                for (int x = 7; x <= 9; ++x) {
                    const bool body = x == 8 && z == 8 && (y == 71 || y == 72);
                    CHECK(world.getBlock(x, y, z) == (body ? BlockId::Air : BlockId::Bedrock));
                }
    }
    {
        World world;
        portalSuiteReadyChunks(world, 0, 0, 0, 0);
        world.setBlock(8, 70, 8, BlockId::Ashrock);
        const glm::ivec3 dirs[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
        std::vector<glm::ivec3> planted;
        for (const glm::ivec3& d : dirs)
            for (int m = 3; m <= 8; ++m) {
                // Runs six cells outward in each direction, shifted one cell sideways and one
                // above the feet. For d = (0, 0, 1) and m = 3 this gives (7, 72, 11); for d = (1,
                // 0, 0) it gives (11, 72, 9).
                const glm::ivec3 c{8 + m * d.x - d.z, 72, 8 + m * d.z + d.x};
                world.setBlock(c.x, c.y, c.z, BlockId::InfernoPortal);
                planted.push_back(c);
            }
        world.setBlock(10, 72, 11, BlockId::SecondPortal);
        const auto warp = Portal::buildInfernoReturnWarp(world, {8, 71, 8});
        CHECK(warp.success);
        CHECK(!warp.changed.empty());
        for (const glm::ivec3& c : planted)
            CHECK(world.getBlock(c.x, c.y, c.z) == BlockId::InfernoPortal);
        CHECK(world.getBlock(10, 72, 11) == BlockId::SecondPortal);
    }
    {
        World world;
        portalSuiteReadyChunks(world, -2, 2, -2, 2);
        portalSuiteFill(world, {-10, 58, -10}, {10, 88, 10}, BlockId::Bedrock);
        // A corridor two high leads from the feet at x = 0 to the edge of the bedrock block at x =
        // 10, the one way out.
        portalSuiteFill(world, {0, 71, 0}, {10, 72, 0}, BlockId::Air);
        const auto warp = Portal::buildInfernoReturnWarp(world, {0, 71, 0});
        CHECK(warp.success);
        CHECK(!warp.changed.empty());
        bool outside = false;
        // Only x and z are tested, so a cell above or below the bedrock would not count as
        // outside.
        for (const glm::ivec3& c : warp.changed)
            outside = outside || std::abs(c.x) > 10 || std::abs(c.z) > 10;
        CHECK(outside);
        CHECK(portalSuiteCount(world, warp.changed, BlockId::InfernoPortal) == 6);
    }

    CHECK(!CataclysmSystem::canTsunamiReplace(BlockId::InfernoPortal));
    CHECK(!CataclysmSystem::canTsunamiReplace(BlockId::SecondPortal));
    CHECK(!CataclysmSystem::canTsunamiReplace(BlockId::Chest));
    CHECK(CataclysmSystem::canTsunamiReplace(BlockId::Air));
    CHECK(CataclysmSystem::canTsunamiReplace(BlockId::Planks));
}

} // namespace tevak2
