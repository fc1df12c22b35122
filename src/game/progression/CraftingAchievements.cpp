/*
 * Maps a crafted item to the achievements it unlocks by testing it against a fixed rule table.
 */
#include "game/progression/CraftingAchievements.h"

#include "block/ItemRegistry.h"
#include "game/progression/Achievements.h"

#include <iterator>

namespace tevak2 {

void onItemCrafted(uint16_t item, int32_t count)
{
    struct Rule {
        int achievement;
        bool (*applies)(uint16_t item);
    };
    static constexpr Rule kRules[] = {
        {5, [](uint16_t) { return true; }},
        {3, [](uint16_t i) { return ItemRegistry::get(i).tool == ToolType::Pickaxe; }},
        {4, [](uint16_t i) { return ItemRegistry::get(i).tool == ToolType::Sword; }},
        {0, [](uint16_t i) { return i == 539; }},
        {30, [](uint16_t i) { return i == 549; }},
        {24, [](uint16_t i) { return i == 563; }},
    };
    static_assert(std::size(kRules) == 6);
    // There is no early exit, so one craft can unlock several: a pickaxe matches the catch-all
    // rule for 5 and the tool rule for 3.
    for (const Rule& rule : kRules) {
        if (rule.applies(item))
            unlockAchievement(rule.achievement);
    }
}

} // namespace tevak2
