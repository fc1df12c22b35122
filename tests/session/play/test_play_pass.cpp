// The play-state rules before the input phase: the heart armour's factors by
// day, night and darkness, and when the Jade pollution poisons and warns.

#include "block/ItemIds.h"
#include "session/state/GameState.h"
#include "session/play/PlayPass.h"
#include "session/story/StoryStep.h"
#include "entity/Player.h"
#include "block/BlockRegistry.h"
#include "world/World.h"

#include <gtest/gtest.h>

using namespace tevak2;

// The rules are called directly with hand-made values, so a case needs no session or window, and
// the expected results stand beside the inputs. Here each row gives what is worn, the time, the
// light and the two curses, then the three factors that must come out. Bonuses and curses
// multiply: moon legs at night under the dawn curse give 1.5 * 0.5 = 0.75, and the sun chest by
// day under the dusk curse does the same to the day factor.
TEST(PlayPass, ArmourFactors)
{
    const ItemId moon = items::LeggingsOfTheMoonHeart;
    const ItemId sun = items::ChestplateOfTheSunHeart;
    // Rows are filled by position, so a field moved here must move in every row. The times 0.1 and
    // 0.8 count as night, while 0.23 is already day and 0.72 no longer is.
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
    // The row's name goes into the failure message, and EXPECT lets the remaining rows run after
    // one fails.
    for (const Row& r : rows) {
        const ArmourFactors f = armourFactors(r.legs, r.chest, r.time, r.light, r.dawn, r.dusk);
        EXPECT_FLOAT_EQ(f.damage, r.damage) << r.name;
        EXPECT_FLOAT_EQ(f.day, r.day) << r.name;
        EXPECT_FLOAT_EQ(f.bonusHealth, r.bonus) << r.name;
    }
}

// The upper bounds belong to the lower phase: 1000 is still phase 1 and 2000 still phase 2.
TEST(PlayPass, PollutionPhasesAndWarning)
{
    EXPECT_EQ(pollutionPhase(0), 1);
    EXPECT_EQ(pollutionPhase(1000), 1);
    EXPECT_EQ(pollutionPhase(1001), 2);
    EXPECT_EQ(pollutionPhase(2000), 2);
    EXPECT_EQ(pollutionPhase(2001), 3);

    // Stands for what the previous pass saw; a warning depends on how the current values differ
    // from it.
    PlayPassState last;
    last.pollutionPhase = 3;
    last.pollutionDim = DimId::Jade;
    last.pollutionChunk = {4, 4};
    EXPECT_FALSE(pollutionWarns(last, 3, DimId::Jade, {4, 4}, GameMode::Survival)) << "staying in one chunk";
    EXPECT_TRUE(pollutionWarns(last, 3, DimId::Jade, {5, 4}, GameMode::Survival)) << "the next phase-3 chunk";
    EXPECT_FALSE(pollutionWarns(last, 3, DimId::Jade, {5, 4}, GameMode::Creative)) << "no poison in Creative";
    EXPECT_FALSE(pollutionWarns(last, 3, DimId::Jade, {5, 4}, GameMode::Spectator));
    // A new chunk is not enough by itself: the phase there must be 3.
    EXPECT_FALSE(pollutionWarns(last, 2, DimId::Jade, {5, 4}, GameMode::Survival));
    // The chunk stays {4, 4} below, so only the change from phase 2 to 3 can cause the warning.
    last.pollutionPhase = 2;
    EXPECT_TRUE(pollutionWarns(last, 3, DimId::Jade, {4, 4}, GameMode::Survival)) << "a rise into phase 3";
}

TEST(PlayPass, SimulationGate)
{
    namespace G = GameState;
    // The five inputs stand in the same order as the gate's fields, with the expected answer last.
    struct Row {
        const char* name;
        int32_t state;
        bool networked, capture, live, intro, runs;
    } rows[] = {
        {"playing alone", G::Playing, false, false, false, false, true},
        {"paused alone stops the world", G::Paused, false, false, false, false, false},
        {"paused while hosting runs on", G::Paused, true, false, false, false, true},
        {"dead alone stops", G::Dead, false, false, false, false, false},
        {"dead while joined runs on", G::Dead, true, false, false, false, true},
        {"menus never", G::MainMenu, true, false, false, false, false},
        {"a capture without a live option never simulates", G::Playing, false, true, false, false, false},
        {"a live capture does", G::Playing, false, true, true, false, true},
        {"the boss intro alone holds the world", G::Playing, false, false, false, true, false},
        {"the boss intro in a session does not", G::Playing, true, false, false, true, true},
    };
    for (const Row& r : rows) {
        // Filled by position with four bools in a row, so swapping two of them would still compile
        // and quietly test the wrong case.
        SimulationGate g{r.state, r.networked, r.capture, r.live, r.intro};
        EXPECT_EQ(simulationRuns(g), r.runs) << r.name;
    }
    // The intro needs both a running fight and time left on the timer; each is missing once here.
    StoryState ark;
    ark.introTimer = 4.0;
    EXPECT_FALSE(bossIntroRunning(ark)) << "a timer left over from an ended fight holds nothing";
    ark.fight = true;
    EXPECT_TRUE(bossIntroRunning(ark));
    ark.introTimer = 0.0;
    EXPECT_FALSE(bossIntroRunning(ark)) << "skipped or over";
}

TEST(PlayPass, WorldJumpFactorScalesTheJump)
{
    Player p;
    // Read before the factor is set, so the test holds whatever the usual scale is, as long as the
    // default factor is 1.
    const float usual = p.jumpVelocityScale();
    p.jumpScale = 1.5f;
    EXPECT_FLOAT_EQ(p.jumpVelocityScale(), 1.5f * usual);
}

TEST(PlayPass, TripGroundHeightFindsTheStandingCellNearThePlayer)
{
    BlockRegistry::init();
    World world;
    // The position falls in column (3, -3), because -2.5 floors to -3; cutting off the fraction
    // would give -2 and miss the stone placed below.
    EXPECT_FLOAT_EQ(tripGroundHeight(world, 70.4f, 3.5f, -2.5f), 70.4f) << "open air: the player's own height";
    struct Case {
        // A floor whose standing cell lies outside the scan counts as no ground: stone at 83 would
        // stand at 84, so the player's own 70.4 comes back.
        int floor; // a stone cell under column (3, -3)
        float expected;
    };
    // Scanned from 83 down to 44 for feet at 70: a floor at 82 stands at 83, one at 43 at 44.
    for (const Case c : {Case{82, 83.0f}, Case{83, 70.4f}, Case{43, 44.0f}, Case{42, 70.4f}, Case{60, 61.0f}}) {
        // A fresh world for each case, or the stone at 82 would still be there to answer for the
        // lower floors.
        World w;
        w.setBlock(3, c.floor, -3, BlockId::Stone);
        EXPECT_FLOAT_EQ(tripGroundHeight(w, 70.4f, 3.5f, -2.5f), c.expected) << c.floor;
    }
    // Both standing cells, 61 and 76, lie within the scan, which runs downwards and so meets 76
    // first.
    World stacked;
    stacked.setBlock(3, 60, -3, BlockId::Stone);
    stacked.setBlock(3, 75, -3, BlockId::Stone);
    EXPECT_FLOAT_EQ(tripGroundHeight(stacked, 70.4f, 3.5f, -2.5f), 76.0f) << "the highest standing cell wins";
}
