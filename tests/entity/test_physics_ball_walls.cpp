// A hard ball rolled into a wall comes back along the same axis at 55% of its
// speed, whichever axis and side it meets the wall on.

#include "selftest/EntityFixture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cstdlib>
#include <memory>

using namespace tevak2;

// Rolls a ball at 6 blocks per second in each of the four directions and compares its speed just
// before the wall with its speed just after.
TEST(PhysicsBall, BouncesOffAWallOnEverySideOfBothAxes)
{
    selftest::initTables();
    const glm::ivec3 rolls[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::ivec3& d : rolls) {
        auto room = std::make_unique<World>();
        selftest::fillCells(*room, {-8, 63, -8}, {8, 63, 8}, BlockId::Stone);
        const glm::ivec3 across(std::abs(d.z), 0, std::abs(d.x));
        // For +x the wall block is at 3 and its near face at x = 3; for -x the block at -3 has its
        // near face at -2. From the centre 0.5 both are 2.5 away.
        const glm::ivec3 wall = d * 3 + glm::ivec3(0, 64, 0);
        selftest::fillCells(*room, wall - across * 2, wall + across * 2 + glm::ivec3(0, 2, 0), BlockId::Stone);
        Player p;
        p.pos = glm::vec3(0.5f, 64.0f, 40.5f);
        p.mode = GameMode::Creative;
        Inventory inv;
        EntityManager em(*room, 994u, DimId::Overworld);
        const glm::vec3 dir(d);
        Entity& ball = em.spawn(EntityType::PhysicsBall, {0.5f, 64.0f, 0.5f});
        ball.vel = dir * 6.0f;
        const uint32_t id = ball.netId;
        float along = 0.0f;
        float back = 0.0f;
        // Ends at the first step with backward motion. 80 steps of 0.01 s allow 4.8 blocks at full
        // speed, enough to reach the wall.
        for (int i = 0; i < 80 && back <= 0.0f; ++i) {
            selftest::stepEntities(em, p, inv, 0.01f, 0.01 * (i + 1), false, false);
            const Entity* e = em.entityByNetId(id);
            if (e == nullptr)
                break;
            // The last forward speed is kept, so slowing down on the way does not distort the
            // ratio.
            const float v = glm::dot(e->vel, dir);
            if (v > 0.0f)
                along = v;
            else
                back = -v;
        }
        EXPECT_GT(along, 4.0f) << d.x << "," << d.z;
        EXPECT_GT(back, 0.5f * along) << d.x << "," << d.z;
        EXPECT_LT(back, 0.6f * along) << d.x << "," << d.z;
    }
}
