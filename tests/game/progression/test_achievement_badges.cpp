// The exploration and goal achievements 24 to 31 each show a badge tile of
// their own, in the order of their ids.

#include "game/progression/Achievements.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

TEST(AchievementBadges, TheExplorationAchievementsShowTheirOwnBadges)
{
    const struct {
        int id;
        const char* title;
        int tile;
    } rows[] = {
        {24, "POCKET CARTOGRAPHER", 292}, {25, "SILICON ISLAND", 293}, {26, "ACID RAIN HOLIDAY", 294},
        {27, "THE BIG RED HAT", 295},     {28, "RIVER RUNNER", 296},   {29, "SIXFOLD", 297},
        {30, "THE ULTIMATE GOAL", 298},   {31, "READY FOR ANYTHING", 299},
    };
    for (const auto& r : rows) {
        const AchievementDef& d = achievementDef(r.id);
        EXPECT_EQ(std::string(d.title), r.title) << r.id;
        EXPECT_EQ(static_cast<int>(d.iconTile), r.tile) << r.id;
    }
}
