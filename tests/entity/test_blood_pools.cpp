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

namespace tevak2 {
namespace {

// A joined game draws the host's pools: the set it is given, aged alike, so it
// spreads, fades and dries up when the host's does.
TEST(BloodPools, AStoreGivenAnothersPoolsAgesThemAlike)
{
    BloodPools host;
    host.add({0.0f, 64.02f, 0.0f}, 0.5f, 0.0f);
    host.add({0.1f, 64.02f, 0.0f}, 0.5f, 0.0f); // merges into the first
    host.add({6.0f, 64.02f, 2.0f}, 0.3f, 0.0f);
    host.update(0.7f);
    host.add({-5.0f, 70.02f, 1.0f}, 0.42f, 0.0f);
    BloodPools guest;
    guest.replace(host.pools());
    for (float dt : {0.5f, 1.0f, 40.0f, 20.0f, 12.0f, 2.0f}) {
        host.update(dt);
        guest.update(dt);
        ASSERT_EQ(guest.pools().size(), host.pools().size()) << dt;
        for (size_t i = 0; i < host.pools().size(); ++i) {
            EXPECT_EQ(guest.pools()[i].pos, host.pools()[i].pos);
            EXPECT_FLOAT_EQ(BloodPools::liveRadius(guest.pools()[i]), BloodPools::liveRadius(host.pools()[i]));
            EXPECT_FLOAT_EQ(BloodPools::fade(guest.pools()[i]), BloodPools::fade(host.pools()[i]));
        }
    }
    EXPECT_TRUE(host.pools().empty());
    EXPECT_TRUE(guest.pools().empty());
}

TEST(BloodPools, AStoreGivenPoolsKeepsThemInRange)
{
    std::vector<BloodPool> given;
    for (int i = 0; i < 170; ++i)
        given.push_back({{static_cast<float>(i) * 4.0f, 64.0f, 0.0f}, 0.5f, 1.0f});
    given[167] = {{8.0f, 80.0f, 0.0f}, 0.5f, BloodPools::kLifetime};
    given[168] = {{0.0f, 80.0f, 0.0f}, 9.0f, -3.0f};
    given[169] = {{4.0f, 80.0f, 0.0f}, 0.01f, 80.0f};
    BloodPools pools;
    pools.replace(given);
    ASSERT_EQ(pools.pools().size(), BloodPools::kMax - 2) << "the newest 160, less the two dried ones";
    EXPECT_EQ(pools.pools().front().pos, given[10].pos) << "the oldest give way";
    const BloodPool& last = pools.pools().back();
    EXPECT_EQ(last.pos, given[168].pos);
    EXPECT_FLOAT_EQ(last.radius, 1.6f);
    EXPECT_FLOAT_EQ(last.age, 0.0f);
    pools.replace({});
    EXPECT_TRUE(pools.pools().empty());
}

} // namespace
} // namespace tevak2
