// A village pet's frame: a lost one is held at home, a free one walks beside
// the nearest Winter on its own side or home, and hurting one turns the guards.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace tevak2 {
namespace {

using K = EntityType;
constexpr uint8_t kPet = 0x40;
constexpr uint8_t kLost = 0x20;

struct PetScene {
    PetScene()
    {
        testsupport::initBlockTables();
        testsupport::fillCells(world, {-64, 63, -64}, {64, 63, 64}, BlockId::Stone);
        testsupport::markGenerated(world);
    }
    // Ids, not references: a spawn may move the records stored before it.
    uint32_t add(EntityType type, const glm::vec3& at)
    {
        return m.spawn(type, at).netId;
    }
    uint32_t pet(const glm::vec3& at, uint8_t variant = kPet)
    {
        Entity& e = m.spawn(K::Kith47, at);
        e.variant = variant;
        e.homePos = at;
        return e.netId;
    }
    Entity& operator[](uint32_t id)
    {
        m.flushPending();
        return *m.entityByNetId(id);
    }
    World world;
    EntityManager m{world, 7u, DimId::Overworld};
};

float wishSpeed(const Entity& e)
{
    return std::hypot(e.wishDir.x, e.wishDir.z);
}

TEST(VillagePet, LostPetIsHeldAtHomeAndFollowsNoOne)
{
    PetScene s;
    const uint32_t id = s.pet({0.5f, 64.0f, 0.5f}, kPet | kLost);
    s.add(K::Winter, {8.5f, 64.0f, 0.5f});
    Entity& p = s[id];
    p.pos = {3.0f, 64.0f, 2.0f};
    p.vel = {1.0f, 0.0f, 1.0f};
    s.m.stepVillagePet(p, 0.05f);
    EXPECT_EQ(p.pos, p.homePos);
    EXPECT_EQ(p.vel, glm::vec3(0.0f));
    EXPECT_EQ(p.wishDir, glm::vec3(0.0f));
}

// Speed min(0.25 d + 0.4, 1.4) x moveSpeed beyond 0.6 blocks; none within it.
TEST(VillagePet, WalksHomeFasterTheFartherItIs)
{
    const float speed = mobDef(K::Kith47).moveSpeed;
    const struct {
        float d;
        float factor;
    } cases[] = {{0.5f, 0.0f}, {2.0f, 0.9f}, {10.0f, 1.4f}};
    for (const auto& c : cases) {
        PetScene s;
        Entity& p = s[s.pet({0.5f, 64.0f, 0.5f})];
        p.pos.x += c.d;
        s.m.stepVillagePet(p, 0.05f);
        EXPECT_NEAR(wishSpeed(p), c.factor * speed, 1e-3f) << c.d;
        if (c.factor > 0.0f) {
            EXPECT_LT(p.wishDir.x, 0.0f) << c.d;
        }
    }
}

TEST(VillagePet, FollowsWinterWithinFortyBlocksOnTheSideItsIdPicks)
{
    // Beyond 28 blocks a following pet is brought to her; beyond 40 it walks home.
    for (const float away : {39.0f, 41.0f}) {
        PetScene s;
        const uint32_t id = s.pet({0.5f, 64.0f, 0.5f});
        const uint32_t her = s.add(K::Winter, {0.5f, 64.0f, 5.5f + away});
        Entity& p = s[id];
        p.pos.z += 5.0f;
        s.m.stepVillagePet(p, 0.05f);
        const glm::vec3 winterPos = s[her].pos;
        if (away < 40.0f) {
            EXPECT_LT(glm::length(s[id].pos - winterPos), 17.0f);
        } else {
            EXPECT_LT(s[id].wishDir.z, 0.0f);
        }
    }
    // Consecutive ids stand on opposite sides of her facing (+x): odd to +z, even to -z.
    PetScene s;
    const uint32_t her = s.add(K::Winter, {0.5f, 64.0f, 0.5f});
    const uint32_t a = s.pet({0.5f, 64.0f, 0.5f});
    const uint32_t b = s.pet({0.5f, 64.0f, 0.5f});
    ASSERT_EQ(b, a + 1);
    s[her].yaw = 0.0f;
    s.m.stepVillagePet(s[a], 0.05f);
    s.m.stepVillagePet(s[b], 0.05f);
    const float oddZ = (a & 1u) != 0 ? s[a].wishDir.z : s[b].wishDir.z;
    const float evenZ = (a & 1u) != 0 ? s[b].wishDir.z : s[a].wishDir.z;
    EXPECT_GT(oddZ, 0.0f);
    EXPECT_LT(evenZ, 0.0f);
}

TEST(VillagePet, HurtPetAngersGuardsWithinThirtyTwoBlocks)
{
    PetScene s;
    const uint32_t id = s.pet({0.5f, 64.0f, 0.5f});
    const uint32_t nearGuard = s.add(K::Boymoder, {32.5f, 64.0f, 0.5f});
    const uint32_t alertGuard = s.add(K::Boymoder, {0.5f, 64.0f, 10.5f});
    const uint32_t farGuard = s.add(K::Boymoder, {33.0f, 64.0f, 0.5f});
    s[nearGuard].alert = 5.0f;
    s[alertGuard].alert = 50.0f;
    s[id].hurtTime = 0.3f;
    s.m.stepVillagePet(s[id], 0.05f);
    EXPECT_TRUE(s[nearGuard].angry);
    EXPECT_FLOAT_EQ(s[nearGuard].alert, 20.0f);
    EXPECT_FLOAT_EQ(s[alertGuard].alert, 50.0f);
    EXPECT_FALSE(s[farGuard].angry);
}

} // namespace
} // namespace tevak2
