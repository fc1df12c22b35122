// Which mobs go into a snapshot: every mob at most once, the nearest of each
// focus in turn, carried items first and storm debris last, each class within
// its budget.

#include "net/MobSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace tevak2::net {
namespace {

// Builds small mob lists, runs selectReplicatedMobs over them with and without focus points, and
// compares the chosen ids with a table of cases. Position varies only along x, so distances can be
// read straight off the numbers, and the ids alone show which mobs were taken and in what order.
MobState mobAt(uint32_t id, float x, bool debris = false, bool carrying = false)
{
    MobState m;
    m.id = id;
    m.pos = glm::vec3(x, 64.0f, 0.0f);
    if (debris)
        m.flags |= 4;
    if (carrying)
        m.displayId = 7;
    return m;
}

std::vector<uint32_t> idsOf(const std::vector<MobState>& mobs)
{
    std::vector<uint32_t> ids;
    for (const MobState& m : mobs)
        ids.push_back(m.id);
    return ids;
}

} // namespace

TEST(MobSelection, EachMobAtMostOnceInTheOrderItIsTaken)
{
    const std::vector<MobState> few = {mobAt(1, 0.0f), mobAt(2, 50.0f), mobAt(3, 100.0f, true),
                                       mobAt(4, 90.0f), mobAt(5, 40.0f, false, true)};
    // Both classes overshoot their budget by ten, so a full result must leave out mobs of each.
    std::vector<MobState> crowd;
    for (uint32_t i = 0; i < kMaxReplicatedMobs + 10; ++i)
        crowd.push_back(mobAt(i + 1, static_cast<float>(i)));
    for (uint32_t i = 0; i < kMaxReplicatedStormDebris + 10; ++i)
        crowd.push_back(mobAt(1000 + i, static_cast<float>(i), true));
    struct Case {
        const char* what;
        const std::vector<MobState>* mobs;
        std::vector<glm::vec3> focus;
        std::vector<uint32_t> firstIds;
        size_t count;
    };
    // With focuses at x 1 and 95, carrier 5 leads, then 1 (distance 1) and 4 (distance 5) are
    // taken in turn, then 2, with debris 3 last. Without a focus neither carriers nor debris
    // change place.
    const Case cases[] = {
        {"two players, each nearest in turn", &few, {glm::vec3(1, 64, 0), glm::vec3(95, 64, 0)}, {5, 1, 4, 2, 3}, 5},
        {"one player", &few, {glm::vec3(60, 64, 0)}, {5, 2, 4, 1, 3}, 5},
        {"no focus: list order", &few, {}, {1, 2, 3, 4, 5}, 5},
        {"a crowd, one player", &crowd, {glm::vec3(0, 64, 0)}, {1, 2, 3},
         static_cast<size_t>(kMaxReplicatedMobs + kMaxReplicatedStormDebris)},
        {"a crowd, no focus", &crowd, {}, {1, 2, 3},
         static_cast<size_t>(kMaxReplicatedMobs + kMaxReplicatedStormDebris)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<MobState> out =
            c.focus.empty() ? selectReplicatedMobs(*c.mobs) : selectReplicatedMobs(*c.mobs, c.focus);
        const std::vector<uint32_t> ids = idsOf(out);
        // Stops the test on a wrong count, which also keeps the prefix comparison below from
        // reading past the end of ids.
        ASSERT_EQ(ids.size(), c.count);
        EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), ids.size()) << "no mob twice";
        EXPECT_TRUE(std::equal(c.firstIds.begin(), c.firstIds.end(), ids.begin()));
    }
}

} // namespace tevak2::net
