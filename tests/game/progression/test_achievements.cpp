/*
 * Covers the achievement table, the counting of unlocked bits and the announcing of an unlock.
 * Progress lives in two words, ids 0 to 63 in the low one and id 64 in bit 0 of the high one. An
 * unlock acts only while an AchievementBinding connects a world's words and hooks and the notifier
 * is on; AchievementHookProbe stands in for such a world and records what reaches it.
 */
#include "game/progression/Achievements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

TEST(Achievements, TableRowsAreCompleteAndPinned)
{
    for (int id = 0; id < kAchievementTotal; ++id) {
        const AchievementDef& d = achievementDef(id);
        EXPECT_GT(std::strlen(d.title), 0u) << id;
        EXPECT_GT(std::strlen(d.description), 0u) << id;
        EXPECT_LT(d.iconItem, 979) << id;
        EXPECT_TRUE(d.iconTile == kAchievementNoTile || d.iconTile < 1069) << id;
    }
    for (int id = 24; id <= 31; ++id)
        EXPECT_NE(achievementDef(id).iconTile, kAchievementNoTile) << id;
    EXPECT_STREQ(achievementDef(AchievementId::RevavAriGun).title, "HAPPY ACCIDENT");
    EXPECT_STREQ(achievementDef(AchievementId::TheSecond).title, "THE SECOND?");
    EXPECT_STREQ(achievementDef(AchievementId::UltimateGoal).title, "THE ULTIMATE GOAL");
    EXPECT_EQ(achievementDef(44).iconTile, 504);
    EXPECT_EQ(achievementDef(45).iconTile, 507);
    EXPECT_EQ(achievementDef(64).iconItem, 936);
    EXPECT_EQ(&achievementDef(7), &achievementDef(7));
}

TEST(Achievements, CountingSkipsSolRunAndReadsTheHighWord)
{
    struct CountCase {
        uint64_t low, high;
        int count;
    };
    const CountCase cases[] = {
        {0, 0, 0},
        {(1ull << 0) | (1ull << 49), 0, 1},
        {1ull << 49, 0, 0},
        {0x8002000000000401ull, 1, 4},
        {~0ull, 1, 64},
        {0, 1, 1},
    };
    // The long constant sets bits 63, 49, 10 and 0. Bit 49 is not counted, which leaves 3, and the
    // high word adds 1 for 4; the one-word overload stops at 3.
    for (const CountCase& c : cases) {
        EXPECT_EQ(achievementsUnlocked(c.low, c.high), c.count) << std::hex << c.low;
        EXPECT_EQ(achievementsUnlocked(c.low), c.count - static_cast<int>(c.high & 1)) << std::hex << c.low;
    }
    const uint64_t low = 0x8002000000000401ull;
    EXPECT_TRUE(hasAchievement(low, AchievementId::RevavAriGun));
    EXPECT_TRUE(hasAchievement(low, AchievementId::FirstBlood));
    EXPECT_FALSE(hasAchievement(low, AchievementId::TheSecond));
    EXPECT_TRUE(hasAchievement(low, 1, AchievementId::Exit7A));
    // Id 64 must not wrap round to bit 0 of a full low word.
    EXPECT_FALSE(hasAchievement(~0ull, 0, AchievementId::Exit7A));
}

struct AchievementHookProbe {
    uint64_t bits = 0, high = 0;
    std::vector<std::string> lines;
    int sounds = 0;
    double now = 100.0;

    // The hooks point into this probe, so it must outlive the binding and stay where it is.
    AchievementWorld world()
    {
        return {&bits, &high, [this](const std::string& l) { lines.push_back(l); }, [this] { ++sounds; },
                [this] { return now; }};
    }
};

TEST(AchievementUnlock, AnnouncesOncePerWorldWithToast)
{
    AchievementHookProbe p;
    setAchievementNotifier(true);
    const AchievementBinding bound(p.world());
    EXPECT_EQ(achievementToast().id, -1);
    unlockAchievement(0);
    unlockAchievement(0);
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.lines[0], "[ACHIEVEMENT] HAPPY ACCIDENT - Craft the Revav Ari Dimensional Gun");
    EXPECT_EQ(p.sounds, 1);
    EXPECT_EQ(p.bits, 1u);
    EXPECT_EQ(achievementToast().id, 0);
    EXPECT_FLOAT_EQ(achievementToast().timeLeft, 5.5f);
    // 5.5 seconds less 5.6 is below 0, and time comes from the now hook, so no waiting is needed.
    p.now += 5.6;
    EXPECT_LT(achievementToast().timeLeft, 0.0f);

    unlockAchievement(64);
    EXPECT_EQ(p.high, 1u);
    EXPECT_EQ(p.bits, 1u);
    EXPECT_EQ(achievementToast().id, 64);
    // Ids past the table change nothing rather than shifting out of the word.
    unlockAchievement(65);
    unlockAchievement(-1);
    EXPECT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(p.high, 1u);
}

TEST(AchievementUnlock, SwitchedOffOrUnboundDoesNothing)
{
    AchievementHookProbe p;
    {
        const AchievementBinding bound(p.world());
        setAchievementNotifier(false);
        unlockAchievement(3);
        // The switch is not tied to the binding, so it goes back on here for whatever runs next.
        setAchievementNotifier(true);
        EXPECT_EQ(p.bits, 0u);
        EXPECT_TRUE(p.lines.empty());
        EXPECT_EQ(p.sounds, 0);
        EXPECT_EQ(achievementToast().id, -1);
    }
    // The binding ended with the block above, so the notifier is on but no world is there to
    // receive the unlock.
    unlockAchievement(3);
    EXPECT_EQ(p.bits, 0u);
    EXPECT_EQ(achievementToast().id, -1);
}

} // namespace
} // namespace tevak2
