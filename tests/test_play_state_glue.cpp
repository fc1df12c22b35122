// The play-state rules before the input phase: the heart armour's factors by
// day, night and darkness, and when the Jade pollution poisons and warns.

#include "block/ItemIds.h"
#include "main/PlayStateGlue.h"
#include "player/Player.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(PlayStateGlue, ArmourFactors)
{
    // The moon leggings act on the damage factor, the sun chestplate on the day factor and the
    // bonus health.
    const ItemId moon = items::LeggingsOfTheMoonHeart;
    const ItemId sun = items::ChestplateOfTheSunHeart;
    // The factors multiply. Moon leggings give 1.5 at night or at light 0, and the dawn curse
    // halves that to 0.75; by the same rule the dusk curse takes the chestplate's 1.5 by day to
    // 0.75. The bonus of 10 health does not depend on the time. The rows at 0.23 and 0.72 show
    // that the first counts as day and the second as night for the chestplate.
    struct Row {
        const char* name;
        ItemId legs, chest;
        float time;
        int32_t light;
        bool dawn, dusk;
        float damage, day, bonus;
    } rows[] = {
        {"nothing worn", ITEM_NONE, ITEM_NONE, 0.5f, 15, false, false, 1.0f, 1.0f, 0.0f},
        {"moon legs at noon in light", moon, ITEM_NONE, 0.5f, 15, false, false, 1.0f, 1.0f, 0.0f},
        {"moon legs at noon in a dark cave", moon, ITEM_NONE, 0.5f, 0, false, false, 1.5f, 1.0f, 0.0f},
        {"moon legs at night", moon, ITEM_NONE, 0.8f, 15, false, false, 1.5f, 1.0f, 0.0f},
        {"moon legs at night, dawn curse", moon, ITEM_NONE, 0.1f, 15, true, false, 0.75f, 1.0f, 0.0f},
        {"sun chest by day", ITEM_NONE, sun, 0.23f, 15, false, false, 1.0f, 1.5f, 10.0f},
        {"sun chest at night keeps the health", ITEM_NONE, sun, 0.72f, 15, false, false, 1.0f, 1.0f, 10.0f},
        {"sun chest by day, dusk curse", ITEM_NONE, sun, 0.5f, 15, false, true, 1.0f, 0.75f, 10.0f},
        {"dawn curse alone halves", ITEM_NONE, ITEM_NONE, 0.5f, 15, true, false, 0.5f, 1.0f, 0.0f},
    };
    for (const Row& r : rows) {
        const ArmourFactors f = armourFactors(r.legs, r.chest, r.time, r.light, r.dawn, r.dusk);
        // This comparison allows a few rounding steps, which suits factors that are products.
        EXPECT_FLOAT_EQ(f.damage, r.damage) << r.name;
        EXPECT_FLOAT_EQ(f.day, r.day) << r.name;
        EXPECT_FLOAT_EQ(f.bonusHealth, r.bonus) << r.name;
    }
}

TEST(PlayStateGlue, PollutionPhasesAndWarning)
{
    // The upper ends belong to the lower phase: 1000 is still phase 1, and 1001 is the first value
    // of phase 2.
    EXPECT_EQ(pollutionPhase(0), 1);
    EXPECT_EQ(pollutionPhase(1000), 1);
    EXPECT_EQ(pollutionPhase(1001), 2);
    EXPECT_EQ(pollutionPhase(2000), 2);
    EXPECT_EQ(pollutionPhase(2001), 3);

    // This holds what was remembered from the check before. A warning needs phase 3 now and
    // something new against it: another chunk, or a lower remembered phase. Phase 2 in a new chunk
    // therefore stays quiet.
    PlayGlueState last;
    last.pollutionPhase = 3;
    last.pollutionDim = DimId::Jade;
    last.pollutionChunk = {4, 4};
    EXPECT_FALSE(pollutionWarns(last, 3, DimId::Jade, {4, 4}, GameMode::Survival)) << "staying in one chunk";
    EXPECT_TRUE(pollutionWarns(last, 3, DimId::Jade, {5, 4}, GameMode::Survival)) << "the next phase-3 chunk";
    EXPECT_FALSE(pollutionWarns(last, 3, DimId::Jade, {5, 4}, GameMode::Creative)) << "no poison in Creative";
    EXPECT_FALSE(pollutionWarns(last, 3, DimId::Jade, {5, 4}, GameMode::Spectator));
    EXPECT_FALSE(pollutionWarns(last, 2, DimId::Jade, {5, 4}, GameMode::Survival));
    last.pollutionPhase = 2;
    // The chunk is the remembered one, so the rise from 2 to 3 alone causes the warning.
    EXPECT_TRUE(pollutionWarns(last, 3, DimId::Jade, {4, 4}, GameMode::Survival)) << "a rise into phase 3";
}
