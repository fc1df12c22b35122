// When a path follower counts a waypoint as reached: a waypoint a step up is
// only reached from on top, however far past it the mob has walked below.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "dimension/Dimension.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

using testsupport::fillCells;

TEST(PathWaypoints, AStepUpIsReachedOnlyFromOnTop)
{
    testsupport::initBlockTables();
    struct Case {
        float y;         // the mob's feet
        size_t index;    // the waypoint it then heads for
        bool towardNext; // along +x +z, to the second waypoint
    };
    // The mob stands beside the ledge's first cell, past it along the path.
    for (const Case c : {Case{65.0f, 0, false}, {66.0f, 1, true}}) {
        World world;
        fillCells(world, {-8, 64, -8}, {8, 64, 8}, BlockId::Stone);
        world.setBlock(2, 65, 0, BlockId::Stone);
        world.setBlock(3, 65, 1, BlockId::Stone);
        if (c.y > 65.0f)
            world.setBlock(3, 65, 0, BlockId::Stone);
        EntityManager m(world, 21, DimId::Overworld);
        Entity& e = m.spawn(EntityType::Chicken, {3.2f, c.y, 0.5f});
        e.onGround = true;
        e.path = {{2, 66, 0}, {3, 66, 1}};
        e.pathGoal = {3, 66, 7};
        e.repathTimer = 100.0f;
        const glm::vec3 wish = m.pathFollowWish(e, {3.5f, 66.0f, 7.5f}, 2.6f, 0.05f, 0.0f);
        EXPECT_EQ(e.pathIndex, c.index) << c.y;
        EXPECT_EQ(wish.x > 0.0f, c.towardNext) << c.y;
    }
}

} // namespace
} // namespace tevak2
