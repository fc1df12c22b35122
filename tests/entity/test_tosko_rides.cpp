// Hopping mobs and Tosko cubes beyond the suites' scenes: a sticky cube meeting
// each kind of face, the ledge hop mirrored, and a landing too soft to bounce.

#include "selftest/EntityFixture.h"


#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <vector>

using namespace tevak2;

namespace {

struct Box {
    glm::ivec3 lo, hi;
};

struct Scene {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<Player> player = std::make_unique<Player>();
    std::unique_ptr<Inventory> inventory = std::make_unique<Inventory>();
    std::unique_ptr<EntityManager> manager;

    Scene(const std::vector<Box>& boxes, const glm::vec3& playerAt, uint32_t seed)
    {
        selftest::initTables();
        for (const Box& b : boxes)
            selftest::fillCells(*world, b.lo, b.hi, BlockId::Stone);
        selftest::markChunksReady(*world);
        selftest::placePlayer(*player, playerAt);
        player->mode = GameMode::Survival;
        manager = std::make_unique<EntityManager>(*world, seed, DimId::Overworld);
    }
    void step(float dt, double now, bool night) { selftest::stepEntities(*manager, *player, *inventory, dt, now, night); }
    const Entity& mob() const { return manager->entities()[0]; }
};

} // namespace

// Drifting onto the face it holds, a hair short of touching it in one step,
// the cube keeps no speed into that face: floor, wall or ceiling alike.
TEST(ToskoRides, AStickyCubeKeepsNoSpeedIntoTheFaceItHolds)
{
    const struct {
        const char* what;
        glm::vec3 up;
    } rows[] = {{"floor", {0, 1, 0}}, {"wall on +x", {-1, 0, 0}}, {"wall on -z", {0, 0, 1}}, {"ceiling", {0, -1, 0}}};
    for (const auto& row : rows) {
        Scene s({{{-3, 60, -3}, {3, 60, 3}}, {{3, 61, -3}, {3, 69, 3}}, {{-3, 61, -3}, {3, 69, -3}},
                 {{-3, 70, -3}, {3, 70, 3}}},
                {0.5f, 61.0f, 0.5f}, 7u);
        Entity& cube = s.manager->spawn(EntityType::ToskoCube, {0.5f, 61.0f, 0.5f});
        cube.tamed = cube.ridden = cube.onGround = cube.stickyTosko = true;
        s.player->riding = true;
        cube.stickyUp = row.up;
        const float gap = 0.04f;
        const glm::vec3 half = cube.size * 0.5f;
        if (row.up.y > 0.5f)
            cube.pos = {0.5f, 61.0f + gap, 0.5f};
        else if (row.up.y < -0.5f)
            cube.pos = {0.5f, 70.0f - gap - cube.size.y, 0.5f};
        else if (row.up.x < -0.5f)
            cube.pos = {3.0f - gap - half.x, 64.0f, 0.5f};
        else
            cube.pos = {0.5f, 64.0f, -2.0f + gap + half.z};
        cube.vel = -0.5f * row.up;
        cube.wishDir = glm::vec3(0.0f);
        s.manager->stepRiddenToskoPhysics(cube, 0.01f);
        EXPECT_TRUE(cube.onGround) << row.what;
        EXPECT_GE(glm::dot(cube.vel, row.up), -1e-4f) << row.what;
        EXPECT_GT(glm::dot(cube.stickyUp, row.up), 0.99f) << row.what;
    }
}

// The one-block ledge of the east-facing scene, mirrored: the slime hops up it toward -x.
TEST(ToskoRides, ASlimeHopsUpALedgeTowardMinusX)
{
    Scene s({{{-4, 64, -1}, {4, 64, 1}}, {{-4, 65, -1}, {1, 65, 1}}}, {-1.5f, 66.0f, 0.5f}, 123u);
    s.manager->spawn(EntityType::Slime, {2.5f, 65.0f, 0.5f}).onGround = true;
    s.step(0.1f, 0.1, true);
    EXPECT_GT(s.mob().pos.y, 65.35f);
    EXPECT_LT(s.mob().pos.x, 2.4f);
    // And it lands on the ledge, not back at its foot.
    for (int i = 1; i <= 10; ++i)
        s.step(0.1f, 0.1 + 0.1 * i, true);
    EXPECT_TRUE(s.mob().onGround);
    EXPECT_NEAR(s.mob().pos.y, 66.0f, 0.05f);
    EXPECT_LT(s.mob().pos.x, 2.0f);
}

TEST(ToskoRides, ASoftLandingJustLands)
{
    Scene s({{{-3, 64, -3}, {3, 64, 3}}}, {0.5f, 65.0f, 2.5f}, 2468u);
    int bounces = 0;
    s.manager->onMobSound = [&bounces](MobSound sound, EntityType t, const glm::vec3&) {
        if (sound == MobSound::Bounce && t == EntityType::ToskoCube)
            ++bounces;
    };
    Entity& dropped = s.manager->spawn(EntityType::ToskoCube, {0.5f, 65.3f, 0.5f});
    dropped.tamed = true;
    dropped.onGround = false;
    dropped.vel.y = -3.0f;
    for (int i = 0; i < 20; ++i)
        s.step(0.05f, 0.1 + 0.05 * i, false);
    EXPECT_EQ(bounces, 0);
    EXPECT_TRUE(s.mob().onGround);
    EXPECT_EQ(s.mob().springBoost, 0.0f);
}
