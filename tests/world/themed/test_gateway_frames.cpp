// Finding the inside of a player-built gateway frame: a lapis or lumenite
// rectangle, corners included, upright along x or z, 2 to 21 wide and 3 to 21
// high inside, found from any inside cell.

#include "support/EntityTestWorld.h"

#include "world/themed/GatewayFrames.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tevak2;

namespace {

// A rectangle of frame blocks around an inside wide x high from `low`.
void gatewayFrame(World& w, BlockId frame, const glm::ivec3& low, int wide, int high, bool alongZ)
{
    const glm::ivec3 across = alongZ ? glm::ivec3(0, 0, 1) : glm::ivec3(1, 0, 0);
    for (int a = -1; a <= wide; ++a)
        for (int h = -1; h <= high; ++h)
            if (a == -1 || a == wide || h == -1 || h == high) {
                const glm::ivec3 c = low + across * a + glm::ivec3(0, h, 0);
                w.setBlock(c.x, c.y, c.z, frame);
            }
}

} // namespace

TEST(GatewayFrames, ARectangleIsFoundFromEveryInsideCellColumnByColumn)
{
    testsupport::initBlockTables();
    for (bool alongZ : {false, true}) {
        World w;
        const glm::ivec3 low{4, 70, -6};
        gatewayFrame(w, BlockId::BlockOfLapisLazuli, low, 2, 3, alongZ);
        const glm::ivec3 across = alongZ ? glm::ivec3(0, 0, 1) : glm::ivec3(1, 0, 0);
        w.setBlock(low.x, low.y, low.z, BlockId::Water); // water may fill the opening
        for (int a = 0; a < 2; ++a)
            for (int h = 0; h < 3; ++h) {
                const std::vector<glm::ivec3> inside = zodazedPortalInterior(w, low + across * a + glm::ivec3(0, h, 0));
                ASSERT_EQ(inside.size(), 6u) << alongZ << " " << a << " " << h;
                EXPECT_EQ(inside.front(), low);
                EXPECT_EQ(inside[1], low + glm::ivec3(0, 1, 0)) << "rows from the bottom up";
                EXPECT_EQ(inside[3], low + across) << "then the next column";
            }
        EXPECT_TRUE(cirrusPortalInterior(w, low).empty()) << "a lapis frame is no lumenite frame";
    }
}

TEST(GatewayFrames, IncompleteFilledOrOversizedFramesAreNotFound)
{
    testsupport::initBlockTables();
    struct GatewayCase {
        const char* what;
        int wide, high;
        glm::ivec3 spoil; // offset from the inside's low corner; x 99: none
        BlockId with;
        size_t expected;
    };
    const GatewayCase cases[] = {
        {"whole 2 x 3", 2, 3, {99, 0, 0}, BlockId::Air, 6},
        {"a corner missing", 2, 3, {-1, -1, 0}, BlockId::Air, 0},
        {"stone inside", 2, 3, {0, 2, 0}, BlockId::Stone, 0},
        {"21 wide", 21, 3, {99, 0, 0}, BlockId::Air, 63},
        {"22 wide", 22, 3, {99, 0, 0}, BlockId::Air, 0},
        {"too low inside", 2, 2, {99, 0, 0}, BlockId::Air, 0},
        {"a lit gateway", 3, 4, {2, 3, 0}, BlockId::CirrusPortal, 12},
    };
    for (const GatewayCase& c : cases) {
        World w;
        const glm::ivec3 low{0, 64, 0};
        gatewayFrame(w, BlockId::Lumenite, low, c.wide, c.high, false);
        if (c.spoil.x != 99)
            w.setBlock(low.x + c.spoil.x, low.y + c.spoil.y, low.z + c.spoil.z, c.with);
        EXPECT_EQ(cirrusPortalInterior(w, low + glm::ivec3(1, 1, 0)).size(), c.expected) << c.what;
    }
}
