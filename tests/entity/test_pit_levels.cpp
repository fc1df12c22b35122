// A skeleton calls a zombie to dig a spider pit only where the ground five
// blocks towards the player lies from six below its feet to five above (from
// row 3 when it stands below row 10); the pit's stand is on that ground.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(PitLevels, TheGroundAheadCountsFromSixBelowToFiveAbove)
{
    testsupport::initBlockTables();
    struct Case {
        int feet, ground;
        bool dug;
    };
    const Case cases[] = {
        {64, 57, false}, {64, 58, true}, {64, 64, true}, {64, 69, true}, {64, 70, false},
        {10, 3, false},  {10, 4, true},  {9, 2, false},  {9, 3, true},   {9, 14, true},  {9, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "feet " << c.feet << " ground " << c.ground);
        World world;
        testsupport::fillCells(world, {3, 1, -2}, {7, c.ground, 2}, BlockId::Stone);
        testsupport::markGenerated(world);
        EntityManager m(world, 4u, DimId::Overworld);
        const uint32_t skeletonId = m.spawn(EntityType::Skeleton, {0.5f, float(c.feet), 0.5f}).netId;
        const uint32_t zombieId = m.spawn(EntityType::Zombie, {-3.5f, float(c.feet), 0.5f}).netId;
        Player player;
        player.pos = {20.5f, float(c.feet), 0.5f};
        Entity* skeleton = m.entityByNetId(skeletonId);
        ASSERT_NE(skeleton, nullptr);
        skeleton->packPlanTimer = 0.0f;
        m.tryCoordinateSpiderPit(*skeleton, player, 20.0f, false);
        const Entity* zombie = m.entityByNetId(zombieId);
        ASSERT_NE(zombie, nullptr);
        EXPECT_EQ(zombie->pitDigging, c.dug);
        if (c.dug) {
            EXPECT_EQ(m.entityByNetId(skeletonId)->focusPos, glm::vec3(5.5f, float(c.ground + 1), 0.5f));
        }
    }
}

} // namespace
} // namespace tevak2
