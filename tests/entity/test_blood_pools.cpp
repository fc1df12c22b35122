// Blood pools spread to their full size in their first 1.6 s and fade out over
// their last 18 s.

#include "entity/BloodPools.h"
#include "entity/EntityManager.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(BloodPools, SpreadAndFadeFollowTheirAge)
{
    struct Case {
        float age;
        float radius; // of a pool of radius 1
        float fade;
    };
    const Case cases[] = {
        {0.0f, 0.45f, 1.0f},  {0.8f, 0.725f, 1.0f}, {1.6f, 1.0f, 1.0f}, {30.0f, 1.0f, 1.0f},
        {57.0f, 1.0f, 1.0f},  {66.0f, 1.0f, 0.5f},  {75.0f, 1.0f, 0.0f}, {90.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const BloodPool pool{{0.0f, 64.0f, 0.0f}, 1.0f, c.age};
        EXPECT_NEAR(BloodPools::liveRadius(pool), c.radius, 1e-5f) << c.age;
        EXPECT_NEAR(BloodPools::fade(pool), c.fade, 1e-5f) << c.age;
    }
    const BloodPool half{{0.0f, 0.0f, 0.0f}, 0.5f, 0.0f};
    EXPECT_NEAR(BloodPools::liveRadius(half), 0.225f, 1e-5f);
}

} // namespace
} // namespace tevak2
