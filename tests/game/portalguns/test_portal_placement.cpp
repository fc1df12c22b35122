/*
 * Exercises the placing of portal openings on block walls, floors and entity bodies, and the check
 * that accepts or refuses a finished record. The wall fixture builds a small world and two
 * PortalSurface rule sets, each a pair of callbacks plus a pointer to that world; placePortal goes
 * by them to tell which cells can hold an opening and which count as clear. Results land in the
 * caller's PortalOpening, which the tests then inspect or hand to portalsOverlap and
 * validPortalOpening.
 */
#include "block/BlockRegistry.h"
#include "game/portalguns/PortalPlacement.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// A floor at y = 63 and a wall of stone at z = 10 (y 64..70), with one glass
// block in the wall at (3, 65, 10).
class PortalPlacementWall : public ::testing::Test {
protected:
    void SetUp() override
    {
        BlockRegistry::init();
        for (int x = -4; x <= 4; ++x) {
            for (int z = 0; z <= 12; ++z)
                world.setBlock(x, 63, z, BlockId::Stone);
            for (int y = 64; y <= 70; ++y)
                world.setBlock(x, y, 10, BlockId::Stone);
        }
        world.setBlock(3, 65, 10, BlockId::Glass);
        // Both surfaces keep a bare pointer to the fixture's world, which the callbacks cast back,
        // so neither may outlive it.
        strict = {&strictHolds, &strictClear, &world};
        anywhere = {&anywhereHolds, &anywhereClear, &world};
    }

    // Glass fails this rule, which is what makes the block at (3, 65, 10) a bad surface later; a
    // liquid or a block that is no full cube fails too.
    static bool strictHolds(const void* c, const glm::ivec3& p)
    {
        const BlockDef& b = BlockRegistry::get(static_cast<const World*>(c)->getBlock(p.x, p.y, p.z));
        return b.solid && b.opaque && b.shape == BlockShape::Cube && !b.liquid;
    }
    static bool strictClear(const void* c, const glm::ivec3& p)
    {
        return !BlockRegistry::get(static_cast<const World*>(c)->getBlock(p.x, p.y, p.z)).solid;
    }
    static bool anywhereHolds(const void* c, const glm::ivec3& p)
    {
        return static_cast<const World*>(c)->getBlock(p.x, p.y, p.z) != BlockId::Air;
    }
    static bool anywhereClear(const void*, const glm::ivec3&) { return true; }

    // Fires along +z at the wall's near face, whose normal points back along -z, so hits have z
    // 10.0 and the cells behind have z 10.
    PortalPlacement wallShot(PortalOpening& out, glm::ivec3 cell, glm::vec3 hit,
                             PortalPlacementMode mode = PortalPlacementMode::Free)
    {
        return placePortal(out, 0, cell, {0, 0, -1}, hit, {0, 0, 1}, strict, {0, 1, 0}, mode);
    }

    World world;
    PortalSurface strict;
    PortalSurface anywhere;
};

TEST_F(PortalPlacementWall, FreeShotKeepsTheHitPointAndCollectsTheCellsBehind)
{
    PortalOpening o;
    ASSERT_EQ(wallShot(o, {0, 65, 10}, {0.5f, 65.7f, 10.0f}), PortalPlacement::Placed);
    EXPECT_TRUE(o.open);
    EXPECT_EQ(o.cellLow, glm::ivec3(0, 64, 10));
    EXPECT_EQ(o.cellHigh, glm::ivec3(0, 66, 10));
    EXPECT_EQ(o.supportCount, 3);
    EXPECT_EQ(o.up, glm::vec3(0, 1, 0));
    EXPECT_LT(glm::length(o.center - glm::vec3(0.5f, 65.7f, 10.0f)), 1e-4f);
    EXPECT_NEAR(glm::dot(o.right, o.up), 0.0f, 1e-5f);
    EXPECT_TRUE(validPortalOpening(o));
}

TEST_F(PortalPlacementWall, SlidesDownFromTheTopAndSpansASeam)
{
    PortalOpening top;
    // The centre steps 70.9, 70.65, 70.4, 70.15, 69.9; the wall ends at y 71, and the last step is
    // the first that fits, covering cells 68 to 70.
    ASSERT_EQ(wallShot(top, {-2, 70, 10}, {-1.5f, 70.9f, 10.0f}), PortalPlacement::Placed);
    EXPECT_NEAR(top.center.y, 69.9f, 1e-3f) << "four 0.25 slides, not a snap to the block";
    EXPECT_EQ(top.cellLow, glm::ivec3(-2, 68, 10));
    EXPECT_EQ(top.cellHigh, glm::ivec3(-2, 70, 10));

    PortalOpening seam;
    // x 1.0 is the edge between blocks 0 and 1, so the opening needs two columns of three cells.
    ASSERT_EQ(wallShot(seam, {0, 65, 10}, {1.0f, 65.7f, 10.0f}), PortalPlacement::Placed);
    EXPECT_EQ(seam.cellLow.x, 0);
    EXPECT_EQ(seam.cellHigh.x, 1);
    EXPECT_EQ(seam.supportCount, 6);
}

TEST_F(PortalPlacementWall, RefusedSurfacesLeaveTheOpeningUntouched)
{
    PortalOpening o;
    o.center = {7, 7, 7};
    EXPECT_EQ(wallShot(o, {3, 65, 10}, {3.5f, 65.7f, 10.0f}), PortalPlacement::BadSurface);
    EXPECT_EQ(wallShot(o, {0, 68, 4}, {0.5f, 68.5f, 4.0f}), PortalPlacement::BadSurface);
    EXPECT_EQ(o.center, glm::vec3(7, 7, 7));
    EXPECT_FALSE(o.open);
    EXPECT_EQ(placePortal(o, 0, {3, 65, 10}, {0, 0, -1}, {3.5f, 65.7f, 10.0f}, {0, 0, 1}, anywhere),
              PortalPlacement::Placed);
    EXPECT_LT(glm::length(o.center - glm::vec3(3.5f, 65.7f, 10.0f)), 1e-4f);
    PortalSurface none;
    EXPECT_EQ(placePortal(o, 0, {0, 65, 10}, {0, 0, -1}, {0.5f, 65.7f, 10}, {0, 0, 1}, none), PortalPlacement::Invalid);
    EXPECT_EQ(placePortal(o, 0, {0, 65, 10}, {0, 0, 0}, {0.5f, 65.7f, 10}, {0, 0, 1}, strict), PortalPlacement::Invalid);
}

TEST_F(PortalPlacementWall, FloorOpeningFollowsTheShotAndTheUpHint)
{
    PortalOpening floor;
    // The up hint is parallel to the floor's normal and cannot orient the opening, so the shot's
    // +z direction does. Its length then runs over z 3 to 5.
    ASSERT_EQ(placePortal(floor, 0, {-2, 63, 4}, {0, 1, 0}, {-1.5f, 64.0f, 4.5f}, {0, 0, 1}, strict, {0, 1, 0}),
              PortalPlacement::Placed);
    EXPECT_EQ(floor.up, glm::vec3(0, 0, 1));
    EXPECT_EQ(floor.cellLow, glm::ivec3(-2, 63, 3));
    EXPECT_EQ(floor.cellHigh, glm::ivec3(-2, 63, 5));

    PortalOpening angled;
    // Straight down, the shot is parallel to the normal instead, so the diagonal hint decides.
    // Both parts of up stay well away from 0, so it is not turned to an axis.
    ASSERT_EQ(placePortal(angled, 0, {0, 63, 5}, {0, 1, 0}, {0.5f, 64.0f, 5.5f}, {0, -1, 0}, strict,
                          glm::normalize(glm::vec3(1, 0, 1))),
              PortalPlacement::Placed);
    EXPECT_GT(std::abs(angled.up.x), 0.2f);
    EXPECT_GT(std::abs(angled.up.z), 0.2f);
}

TEST_F(PortalPlacementWall, SnapMovesANeighbourOffTheFirstOpening)
{
    PortalOpening blue, freeNext, snapped, back;
    ASSERT_EQ(wallShot(blue, {0, 65, 10}, {0.5f, 65.7f, 10.0f}), PortalPlacement::Placed);
    // Centres 0.58 apart overlap; snapping moves the second from 1.08 to 1.5, a full block from
    // the first, and the overlap is gone.
    ASSERT_EQ(wallShot(freeNext, {1, 65, 10}, {1.08f, 65.7f, 10.0f}), PortalPlacement::Placed);
    ASSERT_EQ(wallShot(snapped, {1, 65, 10}, {1.08f, 65.7f, 10.0f}, PortalPlacementMode::BlockSnap),
              PortalPlacement::Placed);
    EXPECT_NEAR(snapped.center.x, 1.5f, 1e-4f);
    EXPECT_NEAR(snapped.center.y, 66.0f, 1e-4f);
    EXPECT_TRUE(portalsOverlap(blue, freeNext));
    EXPECT_FALSE(portalsOverlap(blue, snapped));
    EXPECT_TRUE(portalsOverlap(blue, blue));
    ASSERT_EQ(placePortal(back, 0, {0, 65, 10}, {0, 0, 1}, {0.5f, 65.7f, 11.0f}, {0, 0, -1}, strict),
              PortalPlacement::Placed);
    EXPECT_FALSE(portalsOverlap(blue, back)) << "the two faces of one wall are a block apart";
}

TEST(PortalPlacementEntity, FitsOnABigBodyAndRefusesASmallOne)
{
    PortalOpening o;
    // The position is the middle of the body's base: half the width of 3 puts the side at x 1.5,
    // and y 65.5 is mid-height. No block holds such an opening, so it has no supports.
    ASSERT_EQ(placePortalOnEntity(o, 0, 77, {0, 64, 0}, {3, 3, 3}, {1.5f, 65.5f, 0}, {1, 0, 0}, {-1, 0, 0}),
              PortalPlacement::Placed);
    EXPECT_EQ(o.anchorEntity, 77u);
    EXPECT_EQ(o.supportCount, 0);
    // A side 0.8 wide and 1.2 tall is too small for an opening; below, id 0 counts as no entity.
    EXPECT_EQ(placePortalOnEntity(o, 0, 78, {0, 64, 0}, {0.8f, 1.2f, 0.8f}, {0.4f, 64.6f, 0}, {1, 0, 0}, {-1, 0, 0}),
              PortalPlacement::NoRoom);
    EXPECT_EQ(placePortalOnEntity(o, 0, 0, {0, 64, 0}, {3, 3, 3}, {1.5f, 65.5f, 0}, {1, 0, 0}, {-1, 0, 0}),
              PortalPlacement::Invalid);
}

TEST(PortalPlacementEntity, ValidityCatchesOutOfRangeRecords)
{
    PortalOpening good;
    good.open = 1;
    good.center = {0.5f, 65.0f, 0.5f};
    good.normal = {0, 0, -1};
    good.up = {0, 1, 0};
    good.right = glm::cross(good.up, good.normal);
    good.supports[0] = {0, 64, 0};
    good.supportCount = 1;
    ASSERT_TRUE(validPortalOpening(good));
    // Each bad record changes one field of the good one, so a refusal has one cause.
    PortalOpening tooMany = good;
    tooMany.supportCount = 13;
    PortalOpening high = good;
    high.center.y = 300.0f;
    PortalOpening farCell = good;
    farCell.supports[0] = {4, 64, 0};
    PortalOpening skyblock = good;
    skyblock.dim = 6;
    for (const PortalOpening* bad : {&tooMany, &high, &farCell, &skyblock})
        EXPECT_FALSE(validPortalOpening(*bad));
    EXPECT_TRUE(validPortalOpening(PortalOpening{}));
}

TEST(PortalPlacementEntity, ValidityWantsAUnitUpAndRightAsUpCrossNormal)
{
    PortalOpening good;
    good.open = 1;
    good.center = {0.5f, 65.0f, 0.5f};
    good.normal = {0, 0, 1};
    good.up = {0, 1, 0};
    good.right = glm::cross(good.up, good.normal);
    ASSERT_TRUE(validPortalOpening(good));
    // A long up that still matches normal x right within the slack.
    PortalOpening longUp = good;
    // normal x right is 1.0015 along y, 0.0015 short of up, so the cross products pass and just
    // up's length of 1.003 gives it away.
    longUp.right = {1.0015f, 0, 0};
    longUp.up = {0, 1.003f, 0};
    EXPECT_FALSE(validPortalOpening(longUp));
    // A long right beside a unit up is off up x normal.
    PortalOpening longRight = good;
    longRight.right = {1.003f, 0, 0};
    EXPECT_FALSE(validPortalOpening(longRight));
}

} // namespace
} // namespace tevak2
