// Which mobs of a crowd a snapshot carries: the ordinary budget filled nearest
// first from the far end too, ties to the earlier mob, carriers ahead of all,
// and storm debris in list order up to its own budget.

#include "net/MobSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace tevak2::net {

namespace {

MobState budgetMob(uint32_t id, float x, bool debris = false, bool carrying = false)
{
    MobState m;
    m.id = id;
    m.pos = glm::vec3(x, 64.0f, 0.0f);
    if (debris)
        m.flags |= 4;
    if (carrying)
        m.displayId = 3;
    return m;
}

} // namespace

TEST(MobSelectionBudgets, ACrowdIsCutToTheNearestAndTheFirstDebris)
{
    constexpr uint32_t kCrowd = kMaxReplicatedMobs + 20;
    std::vector<MobState> crowd;
    for (uint32_t i = 0; i < kCrowd; ++i)
        crowd.push_back(budgetMob(i + 1, static_cast<float>(i)));
    for (uint32_t i = 0; i < kMaxReplicatedStormDebris + 5; ++i)
        crowd.push_back(budgetMob(5000 + i, 0.0f, true));
    // A player at the far end: the nearest ordinary mobs, nearest first.
    const std::vector<MobState> far = selectReplicatedMobs(crowd, {glm::vec3(static_cast<float>(kCrowd + 50), 64, 0)});
    ASSERT_EQ(far.size(), static_cast<size_t>(kMaxReplicatedMobs + kMaxReplicatedStormDebris));
    for (int i = 0; i < kMaxReplicatedMobs; ++i)
        EXPECT_EQ(far[i].id, kCrowd - static_cast<uint32_t>(i)) << i;
    for (int i = 0; i < kMaxReplicatedStormDebris; ++i)
        EXPECT_EQ(far[kMaxReplicatedMobs + i].id, 5000u + static_cast<uint32_t>(i)) << i;
    // Without a focus: list order, each class to its budget.
    const std::vector<MobState> plain = selectReplicatedMobs(crowd);
    ASSERT_EQ(plain.size(), far.size());
    EXPECT_EQ(plain[kMaxReplicatedMobs - 1].id, static_cast<uint32_t>(kMaxReplicatedMobs));
    EXPECT_EQ(plain[kMaxReplicatedMobs].id, 5000u);
    EXPECT_EQ(plain.back().id, 5000u + kMaxReplicatedStormDebris - 1);
}

TEST(MobSelectionBudgets, CarriersFirstAndTiesToTheEarlierMob)
{
    const std::vector<MobState> mobs = {budgetMob(1, 10.0f), budgetMob(2, -10.0f), budgetMob(3, 30.0f, false, true),
                                        budgetMob(4, 5.0f), budgetMob(5, -5.0f)};
    const std::vector<MobState> out = selectReplicatedMobs(mobs, {glm::vec3(0, 64, 0)});
    ASSERT_EQ(out.size(), 5u);
    const uint32_t want[] = {3, 4, 5, 1, 2};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(out[i].id, want[i]) << i;
    // More carriers than the budget: the first ones, and no room for the rest.
    std::vector<MobState> carriers;
    for (uint32_t i = 0; i < kMaxReplicatedMobs + 3; ++i)
        carriers.push_back(budgetMob(i + 1, static_cast<float>(-static_cast<int>(i)), false, true));
    carriers.push_back(budgetMob(900, 0.0f));
    const std::vector<MobState> full = selectReplicatedMobs(carriers, {glm::vec3(0, 64, 0)});
    ASSERT_EQ(full.size(), static_cast<size_t>(kMaxReplicatedMobs));
    EXPECT_EQ(full.back().id, static_cast<uint32_t>(kMaxReplicatedMobs));
}

// Lying drops show an item too: a quarter of the budget goes to them with the
// carriers, and however many more lie nearer, the creatures around the player
// go next; the other drops fill what room is left.
TEST(MobSelectionBudgets, DropsTakeAQuarterAheadOfTheCreatures)
{
    std::vector<MobState> world;
    for (uint32_t i = 0; i < kMaxReplicatedMobs + 40; ++i) {
        MobState drop = budgetMob(1000 + i, 0.5f + 0.01f * static_cast<float>(i), false, true);
        drop.type = 33; // a dropped item
        world.push_back(drop);
    }
    world.push_back(budgetMob(1, 20.0f));
    world.push_back(budgetMob(2, -30.0f, false, true)); // a mob with an item in hand, far off
    const std::vector<MobState> out = selectReplicatedMobs(world, {glm::vec3(0, 64, 0)});
    ASSERT_EQ(out.size(), static_cast<size_t>(kMaxReplicatedMobs));
    constexpr size_t kAhead = kMaxReplicatedMobs / 4;
    for (size_t i = 0; i < kAhead; ++i)
        EXPECT_EQ(out[i].id, 1000u + i) << "the first drops in list order";
    EXPECT_EQ(out[kAhead].id, 2u) << "the carrier";
    EXPECT_EQ(out[kAhead + 1].id, 1u) << "then the creature, though every drop lies nearer";
    EXPECT_EQ(out[kAhead + 2].id, 1000u + kAhead) << "then the nearest drops left";
}

} // namespace tevak2::net
