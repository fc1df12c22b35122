// A walker heading for a ledge keeps its heading while the drop ahead is
// within its limit, measured from the ground under it whether it stands or is
// in the air over it; past the limit a standing one turns aside and an
// airborne one stops its heading.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(LedgeDepths, TheDropLimitHoldsStandingAndAirborne)
{
    testsupport::initBlockTables();
    struct Case {
        EntityType kind;
        int limit;
    };
    // The slime's limit is its own; an idle zombie's is the idle walker's.
    for (const Case& k : {Case{EntityType::Slime, 8}, Case{EntityType::Zombie, 2}})
        for (bool airborne : {false, true})
            for (int depth : {k.limit - 1, k.limit, k.limit + 1, k.limit + 2}) {
                SCOPED_TRACE(testing::Message() << "kind " << int(k.kind) << (airborne ? " airborne" : " standing")
                                                << " depth " << depth);
                World world;
                testsupport::fillCells(world, {-8, 40, -8}, {8, 63, 8}, BlockId::Stone);
                testsupport::fillCells(world, {1, 64 - depth, -8}, {6, 63, 8}, BlockId::Air);
                testsupport::markGenerated(world);
                EntityManager m(world, 5u, DimId::Overworld);
                const uint32_t id = m.spawn(k.kind, {0.5f, airborne ? 64.5f : 64.0f, 0.5f}).netId;
                Entity& e = *m.entityByNetId(id);
                e.onGround = !airborne;
                e.idleLife = true;
                e.vel = glm::vec3(0.0f);
                e.wishDir = {2.0f, 0.0f, 0.0f};
                m.governLocomotion(e, 0.05f);
                if (depth <= k.limit) {
                    EXPECT_EQ(e.wishDir, glm::vec3(2.0f, 0.0f, 0.0f));
                } else if (airborne) {
                    EXPECT_EQ(e.wishDir.x, 0.0f);
                    EXPECT_EQ(e.wishDir.z, 0.0f);
                } else {
                    EXPECT_LT(e.wishDir.x, 1.6f) << "turned aside";
                    EXPECT_GT(std::abs(e.wishDir.z), 0.5f) << "turned aside";
                }
            }
}

} // namespace
} // namespace tevak2
