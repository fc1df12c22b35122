// The Scatling sea's pushes on bodies other than the current: conveyors carry
// the player along their belt, geysers throw up whatever stands on them, and a
// raft's attachments change how it drifts, fights and dredges.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/ScatlingSystem.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tevak2;

namespace {

// Members are built in the order they are declared: entities takes world, and sea takes world,
// entities and gen, so moving sea up would hand it objects not yet constructed.
struct RaftSea {
    World world;
    WorldGen gen{77u, GenMode::Poop};
    EntityManager entities{world, 77u, DimId::Poop};
    ScatlingSystem sea{world, entities, gen, 0x5CA771E5u};
    Player player;
    Inventory inventory;

    RaftSea()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        player.mode = GameMode::Survival;
        // Parks the player far from the positive coordinates where the cases build, at rest. A
        // case that needs the player on a block moves them there itself.
        player.pos = glm::vec3(-300.5f, 90.0f, -300.5f);
        player.vel = glm::vec3(0.0f);
    }
    Entity& raft(uint8_t attachments, glm::vec3 at)
    {
        // Lays a five by five pool at y 62 around the raft's column. For at.x = 20.5 the floor is
        // 20, so it spans x 18 to 22.
        for (int z = -2; z <= 2; ++z)
            for (int x = -2; x <= 2; ++x)
                world.setBlock(static_cast<int>(std::floor(at.x)) + x, 62, static_cast<int>(std::floor(at.z)) + z,
                               BlockId::WateryStool);
        Entity& e = entities.spawn(EntityType::ScatlingRaft, at);
        e.variant = attachments;
        e.vel = glm::vec3(0.0f);
        return e;
    }
};

} // namespace

TEST(ScatlingRafts, AConveyorCarriesThePlayerAlongItsBelt)
{
    const glm::vec2 belts[] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};
    // States 4 to 7 must push exactly like 0 to 3, because only the low two bits pick the belt:
    // state 6 & 3 is 2, which is the -x belt.
    for (uint8_t state = 0; state < 8; ++state) {
        RaftSea s;
        s.world.setBlockWithState(4, 63, 4, BlockId::Conveyor, state);
        s.player.pos = glm::vec3(4.5f, 64.0f, 4.5f);
        s.sea.applyMotion(1.0, 0.1f, s.player, s.inventory);
        const glm::vec2 belt = belts[state & 3];
        EXPECT_NEAR(s.player.vel.x, belt.x * 0.9f, 1e-4f) << int(state);
        EXPECT_NEAR(s.player.vel.z, belt.y * 0.9f, 1e-4f) << int(state);
    }
}

TEST(ScatlingRafts, AGeyserThrowsUpAnyBodyStandingOnIt)
{
    RaftSea s;
    s.world.setBlock(10, 64, 10, BlockId::ManureGeyser);
    s.world.setBlock(14, 64, 10, BlockId::Stone);
    s.entities.spawn(EntityType::Cow, {10.5f, 65.0f, 10.5f});
    s.entities.spawn(EntityType::Cow, {14.5f, 65.0f, 10.5f});
    // The references are taken only after both spawns, since a growing vector may move its
    // elements.
    std::vector<Entity>& list = s.entities.mutableEntities();
    ASSERT_EQ(list.size(), 2u);
    Entity& on = list[0];
    Entity& beside = list[1];
    for (Entity* e : {&on, &beside}) {
        // Both cows start equally at rest on the ground, so any difference afterwards comes from
        // the block beneath. The one over stone is the control.
        e->vel = glm::vec3(0.0f);
        e->onGround = true;
    }
    s.sea.applyMotion(1.0, 0.05f, s.player, s.inventory);
    EXPECT_GE(on.vel.y, 50.0f);
    EXPECT_FALSE(on.onGround);
    EXPECT_EQ(beside.vel.y, 0.0f);
}

TEST(ScatlingRafts, OnlySepticArmorSlowsARaftsDrift)
{
    // Builds a fresh sea per call with the same seed, place and time, which leaves the attachments
    // as the only thing that can change the returned horizontal speed.
    auto drift = [](uint8_t attachments) {
        RaftSea s;
        Entity& r = s.raft(attachments, {20.5f, 62.5f, 20.5f});
        s.sea.applyMotion(30.0, 0.1f, s.player, s.inventory);
        return std::hypot(r.vel.x, r.vel.z);
    };
    const float plain = drift(0);
    // Has to stop the test at zero: the comparisons below scale with plain, so a raft that did not
    // move would satisfy them all.
    ASSERT_GT(plain, 0.0f);
    for (uint8_t bit : {1, 2, 4, 8, 32})
        EXPECT_NEAR(drift(bit), plain, plain * 1e-4f) << int(bit);
    EXPECT_NEAR(drift(16), plain * 0.28f, plain * 1e-4f);
    // Bits 16 and 1 together must give the same factor as 16 alone, so the slowing is read from
    // its bit and not from the whole value.
    EXPECT_NEAR(drift(16 | 1), plain * 0.28f, plain * 1e-4f);
}

TEST(ScatlingRafts, ARiddenHarpoonRaftHurtsAndPushesHostilesAway)
{
    RaftSea s;
    Entity& r = s.raft(4, {30.5f, 62.5f, 30.5f});
    r.ridden = true;
    // Kept as an index because the two spawns below may move the list's storage. The raft is last
    // at this point, so the zombies land at raftIndex + 1 and + 2.
    const size_t raftIndex = s.entities.entities().size() - 1;
    s.entities.spawn(EntityType::Zombie, {32.5f, 62.5f, 30.5f});
    s.entities.spawn(EntityType::Zombie, {30.5f, 62.5f, 28.5f});
    const float before = s.entities.entities()[raftIndex + 1].health;
    s.sea.applyMotion(30.0, 0.1f, s.player, s.inventory);
    const std::vector<Entity>& list = s.entities.entities();
    const Entity& east = list[raftIndex + 1];
    const Entity& north = list[raftIndex + 2];
    EXPECT_NEAR(east.health, before - 0.9f, 1e-3f);
    EXPECT_GT(east.vel.x, 0.5f) << "pushed on to +x, away from the raft";
    EXPECT_LT(north.vel.z, -0.5f) << "pushed on to -z, away from the raft";
}

TEST(ScatlingRafts, OnlyARiddenDredgingRaftAfloatBringsUpScrap)
{
    struct Case {
        uint8_t attachments;
        bool ridden;
        int drops;
    };
    const Case cases[] = {{32, true, 1}, {32, false, 0}, {0, true, 0}, {4, true, 0}};
    for (const Case& c : cases) {
        RaftSea s;
        Entity& r = s.raft(c.attachments, {40.5f, 62.5f, 40.5f});
        r.ridden = c.ridden;
        int dredged = 0;
        s.sea.eventHook = [&](ScatlingSystem::Event ev, bool, const glm::vec3&) {
            dredged += ev == ScatlingSystem::Event::Dredged ? 1 : 0;
        };
        // The times are 30.0, 30.1 and 30.2, and the dredging raft is expected to report once over
        // the three calls, not once per call.
        for (int i = 0; i < 3; ++i)
            s.sea.applyMotion(30.0 + 0.1 * i, 0.05f, s.player, s.inventory);
        EXPECT_EQ(dredged, c.drops) << int(c.attachments) << " ridden " << c.ridden;
    }
}
