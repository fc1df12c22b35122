// Lighting the player-built portals: an obsidian outline in either upright plane
// with 2 to 80 air cells inside, and The Second's ring of twelve frames opened
// from its centre or from any of its frame blocks.

#include "support/EntityTestWorld.h"

#include "dimension/PortalFrames.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tevak2;
using testsupport::fillCells;

namespace {

// SetUp runs before each test body, so the block tables are filled before a test creates its
// World.
struct PortalFrames : ::testing::Test {
    void SetUp() override { testsupport::initBlockTables(); }
};

// An obsidian rectangle around an inside of wide x high cells from `low`,
// upright along x (alongZ false) or along z.
void obsidianFrame(World& w, const glm::ivec3& low, int wide, int high, bool alongZ)
{
    const glm::ivec3 across = alongZ ? glm::ivec3(0, 0, 1) : glm::ivec3(1, 0, 0);
    // The outline lies one cell outside the inside, at -1 and at wide or high, corners included. A
    // 2 x 3 inside gives 4 x 5 - 6 = 14 obsidian blocks. Inside cells are never written, so they
    // keep what the world already holds.
    for (int a = -1; a <= wide; ++a)
        for (int h = -1; h <= high; ++h)
            if (a == -1 || a == wide || h == -1 || h == high) {
                const glm::ivec3 c = low + across * a + glm::ivec3(0, h, 0);
                w.setBlock(c.x, c.y, c.z, BlockId::Obsidian);
            }
}

// Counts the cells of one block type in a box. Both corners are inclusive, and a box whose lo
// exceeds hi on an axis counts 0.
int blocksIn(const World& w, BlockId b, const glm::ivec3& lo, const glm::ivec3& hi)
{
    int n = 0;
    for (int x = lo.x; x <= hi.x; ++x)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z)
                n += w.getBlock(x, y, z) == b ? 1 : 0;
    return n;
}

// Lays the ring flat around its centre c: three passes of four blocks make the twelve frames. The
// corners at (±2, ±2) and the 3 x 3 inside are left untouched.
void secondRing(World& w, const glm::ivec3& c)
{
    for (int d = -1; d <= 1; ++d) {
        w.setBlock(c.x + d, c.y, c.z - 2, BlockId::SecondPortalFrame);
        w.setBlock(c.x + d, c.y, c.z + 2, BlockId::SecondPortalFrame);
        w.setBlock(c.x - 2, c.y, c.z + d, BlockId::SecondPortalFrame);
        w.setBlock(c.x + 2, c.y, c.z + d, BlockId::SecondPortalFrame);
    }
}

} // namespace

TEST_F(PortalFrames, AClosedFrameLightsFromAnyInsideCellInEitherPlane)
{
    for (bool alongZ : {false, true})
        for (int a = 0; a < 2; ++a)
            for (int h = 0; h < 3; ++h) {
                // A new world for each of the 12 combinations, so portal cells from an earlier
                // lighting can't satisfy the counts below.
                World w;
                obsidianFrame(w, {10, 70, 10}, 2, 3, alongZ);
                const glm::ivec3 across = alongZ ? glm::ivec3(0, 0, 1) : glm::ivec3(1, 0, 0);
                const std::vector<glm::ivec3> lit = Portal::igniteInferno(w, glm::ivec3(10, 70 + h, 10) + across * a);
                EXPECT_EQ(lit.size(), 6u) << alongZ << " " << a << " " << h;
                // The box spans the frame in both planes (9 to 12 across, 69 to 73 high), so a
                // portal cell written just outside the frame would be counted too.
                EXPECT_EQ(blocksIn(w, BlockId::InfernoPortal, {8, 68, 8}, {14, 75, 14}), 6);
                // All 14 outline blocks must survive the lighting.
                EXPECT_EQ(blocksIn(w, BlockId::Obsidian, {8, 68, 8}, {14, 75, 14}), 14);
            }
}

TEST_F(PortalFrames, BrokenLeakyTinyOrFilledFramesLightNothing)
{
    struct FrameCase {
        const char* what;
        glm::ivec3 spoil; // offset from the inside's low corner; (99,..) none
        BlockId with;
        glm::ivec3 ignite;
        int wide, high;
    };
    // With a 2 x 3 inside, {1, 3, 0} falls in the top row and {-1, 1, 0} in a side column. The
    // last case has 9 x 9 = 81 cells, one over the limit.
    const FrameCase cases[] = {
        {"a stone block in the outline", {1, 3, 0}, BlockId::Stone, {0, 0, 0}, 2, 3},
        {"a gap to the open air", {-1, 1, 0}, BlockId::Air, {0, 0, 0}, 2, 3},
        {"one enclosed cell", {99, 0, 0}, BlockId::Air, {0, 0, 0}, 1, 1},
        {"the igniting cell is a block", {0, 0, 0}, BlockId::Glass, {0, 0, 0}, 2, 3},
        {"more than 80 cells inside", {99, 0, 0}, BlockId::Air, {0, 0, 0}, 9, 9},
    };
    for (const FrameCase& c : cases) {
        World w;
        const glm::ivec3 low{20, 80, 20};
        obsidianFrame(w, low, c.wide, c.high, false);
        // Only x is compared with the 99 marker, so a real spoil offset must not use 99 there.
        if (c.spoil.x != 99)
            w.setBlock(low.x + c.spoil.x, low.y + c.spoil.y, low.z + c.spoil.z, c.with);
        const glm::ivec3 at = low + c.ignite;
        EXPECT_TRUE(Portal::igniteInferno(w, at).empty()) << c.what;
        // An empty result alone could hide cells that were written but not reported, so the world
        // is counted as well.
        EXPECT_EQ(blocksIn(w, BlockId::InfernoPortal, {10, 70, 10}, {32, 92, 30}), 0) << c.what;
    }
    // An 8 x 10 inside holds exactly 80 cells and still lights.
    World w;
    obsidianFrame(w, {0, 100, 0}, 8, 10, true);
    EXPECT_EQ(Portal::igniteInferno(w, {0, 104, 3}).size(), 80u);
}

TEST_F(PortalFrames, SecondRingOpensFromItsCentreOrAnyFrameBlock)
{
    const glm::ivec3 centre{0, 64, 0};
    std::vector<glm::ivec3> clicks{centre};
    for (int d = -1; d <= 1; ++d)
        for (const glm::ivec3 f : {glm::ivec3(d, 0, -2), glm::ivec3(d, 0, 2), glm::ivec3(-2, 0, d), glm::ivec3(2, 0, d)})
            clicks.push_back(centre + f);
    // The centre plus 3 x 4 frame blocks; these offsets must match the ones secondRing places.
    ASSERT_EQ(clicks.size(), 13u);
    for (const glm::ivec3& click : clicks) {
        World w;
        secondRing(w, centre);
        EXPECT_EQ(Portal::activateSecond(w, click).size(), 9u) << click.x << "," << click.z;
        EXPECT_EQ(blocksIn(w, BlockId::SecondPortal, {-1, 64, -1}, {1, 64, 1}), 9);
        EXPECT_EQ(blocksIn(w, BlockId::SecondPortalFrame, {-2, 64, -2}, {2, 64, 2}), 12);
        // A second activation finds no air left inside, so it reports no cells.
        EXPECT_TRUE(Portal::activateSecond(w, click).empty()) << "already all portal";
    }
}

TEST_F(PortalFrames, IncompleteOrBlockedRingsStayShut)
{
    // One world serves all the steps, so each fault is undone before the next is set and every
    // refusal has a single cause.
    World w;
    const glm::ivec3 centre{5, 64, 5};
    secondRing(w, centre);
    w.setBlock(centre.x + 1, centre.y, centre.z + 2, BlockId::Air);
    EXPECT_TRUE(Portal::activateSecond(w, centre).empty()) << "a missing frame block";
    w.setBlock(centre.x + 1, centre.y, centre.z + 2, BlockId::SecondPortalFrame);
    w.setBlock(centre.x, centre.y, centre.z, BlockId::Stone);
    // Clicked from a frame block on the +x side, as the centre itself is now stone.
    EXPECT_TRUE(Portal::activateSecond(w, {centre.x + 2, centre.y, centre.z}).empty()) << "a block inside";
    EXPECT_EQ(blocksIn(w, BlockId::SecondPortal, {0, 60, 0}, {10, 70, 10}), 0);

    // A partly opened ring finishes: only the cells still air are written.
    w.setBlock(centre.x, centre.y, centre.z, BlockId::Air);
    w.setBlock(centre.x - 1, centre.y, centre.z - 1, BlockId::SecondPortal);
    // One of the nine inside cells is already portal, which leaves 9 - 1 = 8 to write.
    EXPECT_EQ(Portal::activateSecond(w, centre).size(), 8u);
}
