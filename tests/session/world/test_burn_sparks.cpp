// Burn sparks: two embers and a puff of smoke a body, at most 24 bodies a frame.

#include "session/world/BurnSparks.h"

#include "dimension/Dimension.h"
#include "entity/Player.h"
#include "net/InterpBuffer.h"
#include "net/SessionRecords.h"
#include "render/ParticleSystem.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Puts burn sparks into a fresh ParticleSystem, first body by body through emitBurnSparks, then
// through burnSparksPass for a roster of remote players. The tests read back the particle count,
// three for each body that sparks, and the particles' positions.
TEST(BurnSparks, TheFramesBudgetStopsAtTwentyFourBodies)
{
    ParticleSystem particles;
    int budget = kBurnSparkBodies;
    // Thirty bodies share one budget, which the call changes: 24 of them leave 24 * 3 = 72
    // particles, the other six add none, and the count ends below zero, so it has to stay signed.
    for (int i = 0; i < 30; ++i)
        emitBurnSparks(budget, particles, {static_cast<float>(i), 64.0f, 0.0f}, 0.9f);
    EXPECT_EQ(particles.particles.size(), 24u * 3u);
    EXPECT_LT(budget, 0);
    ASSERT_FALSE(particles.particles.empty());
    EXPECT_GT(particles.particles.front().pos.y, 64.0f) << "drawn at the body's height";
}

TEST(BurnSparks, BurningRemotePlayersOfThisDimensionSparkWhereTheyAreDrawn)
{
    Dimension dim(DimId::Overworld, 1, "", false, GenMode::Superflat, SuperflatConfig{});
    Player local;
    std::vector<net::RemotePlayer> roster(3);
    roster[0].id = 1; // burning, here: sparks at its interpolated place
    roster[0].flags = 2;
    roster[0].pos = {100.0f, 64.0f, 0.0f};
    roster[1].id = 2; // here but not burning
    roster[1].pos = {200.0f, 64.0f, 0.0f};
    roster[2].id = 3; // burning in another dimension
    roster[2].flags = 2;
    roster[2].dim = 1;
    net::InterpBuffer interp(0.1);
    // Equal samples at 1.0 and 2.0 give x = 10 at whatever moment between them the pass draws,
    // well apart from the roster's 100.
    interp.push(1, {10.0f, 64.0f, 0.0f}, 0.0f, 1.0);
    interp.push(1, {10.0f, 64.0f, 0.0f}, 0.0f, 2.0);
    ParticleSystem particles;
    burnSparksPass(particles, local, dim, {&roster, &interp, 2.0, 0});
    ASSERT_EQ(particles.particles.size(), 3u) << "one body: two embers and a puff";
    for (const auto& p : particles.particles)
        EXPECT_LT(p.pos.x, 20.0f) << "at the interpolated position, not the last record";
    EXPECT_GT(particles.particles.front().pos.y, 64.5f) << "at the body's height";
}

} // namespace
} // namespace tevak2
