// A ridden mount heads where its rider steers, at the rider's pace lifted by
// its spring boost, up to its cap; a methane engine lifts a raft's cap.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "world/DimId.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace tevak2 {
namespace {

TEST(RiddenPace, TheMountFollowsTheRiderUpToItsCap)
{
    testsupport::initBlockTables();
    struct Case {
        glm::vec3 steer;
        float boost;
    };
    // The rows steer along one axis, diagonally, far too fast at 40, and with an upward part of 5
    // that must not count.
    const Case cases[] = {{{1.5f, 0.0f, 0.0f}, 0.0f},  {{0.0f, 0.0f, -1.5f}, 0.0f}, {{-1.0f, 0.0f, 1.0f}, 1.0f},
                          {{2.0f, 0.0f, 0.0f}, 0.5f},  {{40.0f, 0.0f, 0.0f}, 0.0f}, {{0.0f, 0.0f, 40.0f}, 1.0f},
                          {{1.0f, 5.0f, 0.0f}, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steer.x << "," << c.steer.y << "," << c.steer.z << " boost " << c.boost);
        World world;
        testsupport::fillCells(world, {-8, 60, -8}, {8, 63, 8}, BlockId::Stone);
        testsupport::markGenerated(world);
        EntityManager m(world, 2u, DimId::Overworld);
        const uint32_t id = m.spawn(EntityType::ToskoCube, {0.5f, 64.0f, 0.5f}).netId;
        Entity& mount = *m.entityByNetId(id);
        mount.tamed = true;
        mount.ridden = true;
        mount.onGround = true;
        mount.springBoost = c.boost;
        Player rider;
        rider.pos = {0.5f, 65.2f, 0.5f};
        rider.rideVelocity = c.steer;
        // The riding step is called by itself rather than through update, so wishDir is read just
        // as this step leaves it.
        m.stepRiddenTosko(mount, rider, 0.05f);
        // Height is dropped before measuring: steering {1, 5, 0} asks for a pace of 1, not 5.1.
        const glm::vec3 flat(c.steer.x, 0.0f, c.steer.z);
        // The factor on moveSpeed runs from 3.2 without boost to 5.0 at full boost.
        const float cap = mobDef(EntityType::ToskoCube).moveSpeed * (3.2f + 1.8f * c.boost);
        // Steering {2, 0, 0} at boost 0.5 asks for 3, and the diagonal at boost 1 for about 2.83.
        // A lower cap wins in either case.
        const float want = std::min(cap, (c.boost + 1.0f) * glm::length(flat));
        EXPECT_NEAR(glm::length(mount.wishDir), want, 1e-3f);
        // The length check alone would pass a mount heading backwards, so the direction is checked
        // too.
        EXPECT_GT(glm::dot(mount.wishDir, flat), 0.0f) << "the way the rider steers";
        EXPECT_NEAR(mount.wishDir.y, 0.0f, 1e-4f);
    }
}

} // namespace
} // namespace tevak2
