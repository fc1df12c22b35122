// Where a pack member may stand near a point: feet and head clear over a
// floor, the nearest such spot when the point itself is not one.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {

TEST(MobStanding, TheNearestClearSpotOverAFloor)
{
    testsupport::initBlockTables();
    const struct {
        glm::ivec3 changed;
        BlockId to;
        glm::vec3 spot;
    } cases[] = {
        {{3, 64, 3}, BlockId::Stone, {0.5f, 65.0f, 0.5f}}, // nothing in the way
        {{0, 66, 0}, BlockId::Stone, {0.5f, 67.0f, 0.5f}}, // head blocked: on top of it
        {{0, 65, 0}, BlockId::Stone, {0.5f, 66.0f, 0.5f}}, // feet blocked: on top of it
        {{0, 64, 0}, BlockId::Air, {1.5f, 65.0f, 0.5f}},   // no floor: the next column
    };
    for (const auto& c : cases) {
        World world;
        testsupport::fillCells(world, {0, 64, 0}, {6, 64, 0}, BlockId::Stone);
        world.setBlock(c.changed.x, c.changed.y, c.changed.z, c.to);
        EntityManager em(world, 7u, DimId::Overworld);
        glm::vec3 out(0.0f);
        EXPECT_TRUE(em.findStandableNear({0.5f, 65.0f, 0.5f}, 65, out)) << c.changed.x << "," << c.changed.y;
        EXPECT_EQ(out, c.spot) << c.changed.x << "," << c.changed.y;
    }
}

} // namespace tevak2
