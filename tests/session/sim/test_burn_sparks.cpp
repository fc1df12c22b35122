// Burn sparks: two embers and a puff of smoke a body, at most 24 bodies a frame.

#include "session/sim/BurnSparks.h"

#include "render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(BurnSparks, TheFramesBudgetStopsAtTwentyFourBodies)
{
    ParticleSystem particles;
    int budget = kBurnSparkBodies;
    for (int i = 0; i < 30; ++i)
        emitBurnSparks(budget, particles, {static_cast<float>(i), 64.0f, 0.0f}, 0.9f);
    EXPECT_EQ(particles.particles.size(), 24u * 3u);
    EXPECT_LT(budget, 0);
    ASSERT_FALSE(particles.particles.empty());
    EXPECT_GT(particles.particles.front().pos.y, 64.0f) << "drawn at the body's height";
}

} // namespace
} // namespace tevak2
