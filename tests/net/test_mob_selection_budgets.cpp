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

// Lying drops show an item too: a quarter of the budget goes to the drops
// nearest the player with the carriers, and however many more lie nearer, the
// creatures around the player go next; the other drops fill what room is left,
// nearest first. The drops of a world lie in the order they fell, the oldest
// (and farthest) first.
TEST(MobSelectionBudgets, DropsTakeAQuarterAheadOfTheCreatures)
{
    std::vector<MobState> world;
    constexpr uint32_t kDrops = kMaxReplicatedMobs + 40;
    for (uint32_t i = 0; i < kDrops; ++i) {
        MobState drop = budgetMob(1000 + i, 0.5f + 0.01f * static_cast<float>(kDrops - i), false, true);
        drop.type = 33; // a dropped item
        world.push_back(drop);
    }
    world.push_back(budgetMob(1, 20.0f));
    world.push_back(budgetMob(2, -30.0f, false, true)); // a mob with an item in hand, far off
    const std::vector<MobState> out = selectReplicatedMobs(world, {glm::vec3(0, 64, 0)});
    ASSERT_EQ(out.size(), static_cast<size_t>(kMaxReplicatedMobs));
    constexpr uint32_t kAhead = kMaxReplicatedMobs / 4;
    EXPECT_EQ(out[0].id, 2u) << "the carrier";
    for (uint32_t i = 0; i < kAhead; ++i)
        EXPECT_EQ(out[1 + i].id, 1000u + kDrops - 1 - i) << "the nearest drops";
    EXPECT_EQ(out[1 + kAhead].id, 1u) << "then the creature, though every drop lies nearer";
    EXPECT_EQ(out[2 + kAhead].id, 1000u + kDrops - 1 - kAhead) << "then the nearest drops left";
}

// After a long play the old drops of the world far from a player outnumber the
// budget, and creatures crowd round it: the few drops lying by it are every one
// in its snapshot.
TEST(MobSelectionBudgets, TheDropsByAPlayerOutrankTheOldOnesFarOff)
{
    std::vector<MobState> world;
    for (uint32_t i = 0; i < 200; ++i) {
        MobState drop = budgetMob(1000 + i, 300.0f + static_cast<float>(i), false, true);
        drop.type = 33;
        world.push_back(drop);
    }
    for (uint32_t i = 0; i < 20; ++i) {
        MobState drop = budgetMob(1 + i, -4.0f + 0.4f * static_cast<float>(i), false, true);
        drop.type = 33;
        world.push_back(drop);
    }
    for (uint32_t i = 0; i < 60; ++i)
        world.push_back(budgetMob(500 + i, 2.0f + 0.5f * static_cast<float>(i)));
    const std::vector<MobState> out = selectReplicatedMobs(world, {glm::vec3(0, 64, 0)});
    int near = 0, creatures = 0;
    for (const MobState& m : out) {
        near += m.id >= 1 && m.id <= 20 ? 1 : 0;
        creatures += m.id >= 500 && m.id < 560 ? 1 : 0;
    }
    EXPECT_EQ(near, 20) << "every drop within a few blocks";
    EXPECT_EQ(creatures, 60) << "and every creature";
}

} // namespace tevak2::net
