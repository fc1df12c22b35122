// The neighbour model: tells, route memory, weights and the tactics it drives.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/EntityKinds.h"
#include "entity/NeighborBrain.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "dimension/Dimension.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

TEST(NeighborBrain, ApproachMovesExponentially)
{
    EXPECT_FLOAT_EQ(NeighborBrain::approach(0.0f, 1.0f, 1.0f, 0.0f), 0.0f);
    EXPECT_GT(NeighborBrain::approach(0.0f, 1.0f, 1.0f, 100.0f), 0.99f);
    EXPECT_FLOAT_EQ(NeighborBrain::approach(0.5f, 0.5f, 3.0f, 0.1f), 0.5f);
    EXPECT_FLOAT_EQ(NeighborBrain::approach(0.2f, 1.0f, -4.0f, 1.0f), 0.2f) << "a negative rate stands still";
}

TEST(NeighborBrain, RoutesFillFadeAndPointTheWay)
{
    NeighborBrain b;
    b.bumpRoute({1.0f, 65.0f, 1.0f}, 1.0f);
    ASSERT_TRUE(b.routes[0].active);
    EXPECT_EQ(b.routes[0].cell, glm::ivec3(0, 16, 0));
    b.decayRoute(1.0f / 0.012f + 0.01f);
    EXPECT_FALSE(b.routes[0].active) << "a second's visit fades in about 83 s";

    for (int i = 0; i < NeighborBrain::kRouteSlots; ++i)
        b.bumpRoute({i * 4.0f + 1.0f, 65.0f, 1.0f}, 0.5f + 0.01f * i);
    b.bumpRoute({500.0f, 65.0f, 1.0f}, 0.1f);
    EXPECT_EQ(b.routes[0].cell.x, 0) << "a lighter visit than the weakest slot is dropped";
    b.bumpRoute({500.0f, 65.0f, 1.0f}, 0.5f);
    EXPECT_EQ(b.routes[0].cell.x, 125) << "the weakest slot gives way";

    NeighborBrain den;
    glm::vec3 p;
    den.bumpRoute({20.0f, 64.0f, 0.0f}, 1.4f);
    EXPECT_FALSE(den.denPoint(p));
    den.bumpRoute({20.0f, 64.0f, 0.0f}, 0.2f);
    ASSERT_TRUE(den.denPoint(p));
    EXPECT_EQ(p, glm::vec3(22.0f, 66.0f, 2.0f));
    // A runner heading +x is cut off ahead of it, never behind.
    den.bumpRoute({-20.0f, 64.0f, 0.0f}, 3.0f);
    ASSERT_TRUE(den.cutoffPoint({0.0f, 64.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, p));
    EXPECT_GT(p.x, 0.0f);
    ASSERT_TRUE(den.cutoffPoint({0.0f, 64.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, p));
    EXPECT_LT(p.x, 0.0f) << "standing still, the heavier place wins";
}

TEST(NeighborBrain, TellsFollowHabitsAndWeightsNeedConfidence)
{
    NeighborBrain b;
    EXPECT_FLOAT_EQ(b.flank(), 0.0f) << "a fresh brain knows nothing";
    NeighborObservation o;
    o.dt = 0.1f;
    o.vel = {6.0f, 0.0f, 0.0f};
    o.hunted = true;
    o.heldItem = 511;
    for (int i = 0; i < 60; ++i) {
        o.pos.x += 0.6f;
        b.observe(o);
    }
    EXPECT_FLOAT_EQ(b.confidence(), 1.0f);
    EXPECT_GT(b.runTell, 0.9f);
    EXPECT_GT(b.rangedTell(), 0.99f);
    EXPECT_GT(b.fleeTell, 0.98f);
    EXPECT_GT(b.pressure(), 0.0f);
    EXPECT_GT(b.patience(), 0.6f);

    o.dt = 0.25f;
    o.pos.y += 3.0f;
    b.observe(o);
    EXPECT_GT(b.climbCounter(), 0.8f);
    EXPECT_LT(b.climbCounter(), 0.85f);

    const float before = b.pressure();
    b.noteMobLandedHit();
    EXPECT_NEAR(b.pressure(), std::max(before - 0.05f, 0.0f), 1e-6f);
    b.noteMobDeath({}, 3.0f);
    EXPECT_GE(b.meleeTell(), 0.8f);
    b.reset();
    EXPECT_FLOAT_EQ(b.observedSeconds, 0.0f);
}

TEST(NeighborBrain, OverworldManagerWatchesAndHuntersClimbAfterPillars)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-8, 64, -8}, {8, 64, 8}, BlockId::Stone);
    testsupport::markGenerated(world);
    Player player;
    player.pos = {0.5f, 65.0f, 0.5f};
    Inventory inv;

    EntityManager other(world, 1, DimId::Second);
    other.observeNeighborPlayer(player, inv, 0.1f);
    EXPECT_TRUE(other.lastPlayerKnown);
    EXPECT_FLOAT_EQ(other.neighborBrain.observedSeconds, 0.0f);

    EntityManager m(world, 1, DimId::Overworld);
    m.observeNeighborPlayer(player, inv, 0.1f);
    EXPECT_FLOAT_EQ(m.neighborBrain.observedSeconds, 0.1f);

    Entity z = m.makeMob(EntityType::Zombie, {0.5f, 65.0f, 2.5f});
    z.onGround = true;
    z.inventory.emplace_back(static_cast<uint16_t>(BlockId::Cobblestone), 4);
    player.pos.y = 68.0f;
    EXPECT_FALSE(m.tickNeighborConstruction(z, player, 2.0f, true)) << "no climb learnt yet";
    m.neighborBrain.climbTell = 0.85f;
    EXPECT_TRUE(m.tickNeighborConstruction(z, player, 2.0f, true));
    EXPECT_GE(z.vel.y, 8.5f);
    EXPECT_EQ(z.neighborTactic, static_cast<uint8_t>(NeighborTactic::Climb));
    EXPECT_FALSE(m.tickNeighborConstruction(z, player, 2.0f, true)) << "the cooldown holds";
}

} // namespace
} // namespace tevak2
