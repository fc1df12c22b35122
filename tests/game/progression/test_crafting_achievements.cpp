// What a crafted item unlocks, in the order its toasts come.

#include "game/progression/Achievements.h"
#include "game/progression/CraftingAchievements.h"
#include "support/Items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevak2 {
namespace {

// The titles one fresh world announces for the crafts, in order.
std::vector<std::string> titlesUnlockedBy(const std::vector<const char*>& crafted)
{
    uint64_t bits = 0, high = 0;
    std::vector<std::string> lines;
    setAchievementNotifier(true);
    const AchievementBinding bound(
        {&bits, &high, [&lines](const std::string& l) { lines.push_back(l); }, [] {}, [] { return 0.0; }});
    for (const char* name : crafted)
        onItemCrafted(test::item(name), 1);
    std::vector<std::string> titles;
    for (const std::string& l : lines) {
        // "[ACHIEVEMENT] TITLE - description"
        const size_t start = l.find("] ") + 2;
        titles.push_back(l.substr(start, l.find(" - ") - start));
    }
    return titles;
}

TEST(CraftingAchievements, EachCraftUnlocksItsRowsInOrder)
{
    struct Case {
        std::vector<const char*> crafted;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {{"stick"}, {"CRAFTY"}},
        {{"stone_pickaxe"}, {"CRAFTY", "THE STONE AGE"}},
        {{"iron_sword"}, {"CRAFTY", "ARMED AND DANGEROUS"}},
        {{"wooden_axe"}, {"CRAFTY"}},
        {{"happy_bob_dimensional_gun"}, {"CRAFTY", "HAPPY ACCIDENT"}},
        {{"dovurezivi_bus"}, {"CRAFTY", "THE ULTIMATE GOAL"}},
        {{"minimap"}, {"CRAFTY", "POCKET CARTOGRAPHER"}},
        // Each unlocks once: a second pickaxe adds nothing, a later sword only its own.
        {{"stone_pickaxe", "wooden_pickaxe", "stone_sword"}, {"CRAFTY", "THE STONE AGE", "ARMED AND DANGEROUS"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(titlesUnlockedBy(c.crafted), c.titles) << c.crafted.front();
}

} // namespace
} // namespace tevak2
