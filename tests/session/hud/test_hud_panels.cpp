// The HUD panels and the screens over the world: the texts main builds for
// them, and which panel a given state draws where (read from the panels' own
// record of what they drew, with no device behind the HUD).

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "net/Client.h"
#include "game/storms/CataclysmSystem.h"
#include "game/commands/Commands.h"
#include "session/run/FramePacing.h"
#include "session/hud/DiagnosticOverlay.h"
#include "session/hud/HudPanels.h"
#include "session/hud/HudRefs.h"
#include "session/play/PlayPass.h"
#include "session/play/PlayRefs.h"
#include "session/play/ScreenInput.h"
#include "session/run/HudWiring.h"
#include "session/run/PlayWiring.h"
#include "session/run/ScreenWiring.h"
#include "server/DimensionTable.h"
#include "session/Session.h"
#include "session/story/StoryStep.h"
#include "session/screens/WorldScreens.h"
#include "player/PlayerController.h"
#include "player/SwordCharge.h"
#include "render/HudRenderer.h"
#include "ui/Chat.h"
#include "ui/InventoryScreen.h"
#include "ui/CompassBar.h"
#include "level/LevelData.h"
#include "ui/UiDraw.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/themed/TutorialWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace tevak2;

// The text builders are called directly here, with no session or HUD behind them, so a failing row
// points at wording, rounding or clamping and not at the conditions that show a panel. The panel
// tests further down repeat some of the same strings through a drawn frame.
TEST(HudPanelTexts, BuiltTextsFollowTheirRules)
{
    // Each builder runs while the table is being filled, before the first comparison. The strings
    // are copied into the row, so a builder may return a string of its own or a C string.
    struct Case {
        std::string got, want;
    };
    // NaN goes in because converting it to an integer is undefined in C++. A builder that prints
    // whole numbers has to catch it first, and the rows below expect it to read as zero or as
    // frozen time.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Worked rows: 10 blocks a second times 3.6 is 36 KM/H, with the sign shown by the gear letter
    // alone. 123.9 is cut to 123, while 2.46 s rounds to 2.5. Liquid ammo is what is left plus
    // what is carried, ten sprays to a gel (3 + 2 x 10 = 23) and four shots to a bucket (1 + 2 x 4
    // = 9). A speedrun of 125.9 s reads 02:05 and a negative one 00:00. Nine shards clamp to 6.
    // DIAMOND ORE is padded from 11 to 24 columns.
    const Case cases[] = {
        {Commands::timeScaleText(0.25f), "0.25x"},
        {Commands::timeScaleText(4), "4x"},
        {Commands::timeScaleText(1), "1x"},
        {Commands::timeScaleText(0), "frozen"},
        {Commands::timeScaleText(-3), "frozen"},
        {Commands::timeScaleText(nan), "frozen"},
        {Commands::timeScaleText(1000), "1000x"},
        {Commands::timeScaleText(0.125f), "0.125x"},
        {timeBadgeText(1, true), ""},
        {timeBadgeText(0, false), "TIME FROZEN"},
        {timeBadgeText(-1, false), "TIME FROZEN"},
        {timeBadgeText(0.5f, false), "TIME 0.5x"},
        {timeBadgeText(4, true), "TIME 4x  +YOU"},
        {portalPeekHint(true, "LEFT SHIFT"), "PEEKING THROUGH PORTAL  |  Release Sneak to lean back"},
        {portalPeekHint(false, "LEFT SHIFT"), "LEFT SHIFT  Hold Sneak to peek through portal"},
        {speedBannerText(123.9f), "BLJ  123 B/S"},
        {speedBannerText(nan), "BLJ  0 B/S"},
        {speedReadout(10), "D   36 KM/H"},
        {speedReadout(-10), "R   36 KM/H"},
        {speedReadout(0.3f), "N   1 KM/H"},
        {speedReadout(nan), "N   0 KM/H"},
        {carBoostLabel(0.4f, true, true, 0.5f), "LAUNCH 40%"},
        {carBoostLabel(0, true, true, 0.5f), "DRIFT BOOST"},
        {carBoostLabel(0, false, true, 0.314f), "DRIFT 31"},
        {carBoostLabel(0, false, false, 0), "NITRO / REGEN"},
        {shotgunLine(2, 14, 1, 3, false, false), "2 / 14  DRILL 1+3  READY"},
        {shotgunLine(0, 14, 0, 0, false, false), "0 / 14  DRILL 0+0  EMPTY - R"},
        {shotgunLine(0, 14, 0, 0, true, true), "0 / 14  DRILL 0+0  PUMP"},
        {shotgunLine(3, 0, 0, 0, false, true), "3 / 0  DRILL 0+0  RELOADING"},
        {heistChoiceLine(1), "[ P ] PAY 4096 DRUG CREDITS     [ Y ] STEAL     [ N ] BACK AWAY"},
        {heistChoiceLine(2), "[ Y ] TAKE IT ANYWAY        [ N ] BACK AWAY"},
        {liquidAmmoText(0, true, 0, 0), "  INFINITE"},
        {liquidAmmoText(6, true, 99, 99), "  INFINITE"},
        {liquidAmmoText(0, false, 3, 2), " 23 SPRAYS"},
        {liquidAmmoText(5, false, 1, 2), " 9 SHOTS"},
        {gameModeLabel(GameMode::Sol), "GAMEMODE  SOL"},
        {gameModeLabel(static_cast<GameMode>(12)), ""},
        {gameModeLabel(static_cast<GameMode>(-1)), ""},
        {currentLine("NORTH"), "CURRENT: NORTH   SHIFT TO TURN"},
        {speedrunLine(125.9), "POBBLETON SPEEDRUN  02:05"},
        {speedrunLine(-4), "POBBLETON SPEEDRUN  00:00"},
        {oreVeinLine("DIAMOND ORE", -120, 12, 48, 131),
         "DIAMOND ORE" + std::string(13, ' ') + "  " + " -120" + " " + "  12" + " " + "   48" + "   (131 blocks)"},
        {tutorialHeader(3, "BUILD A BRIDGE"), "TUTORIAL  3 / 5  -  BUILD A BRIDGE"},
        {buildingPrompt("BAKERY", false, "x"), "RMB: USE BAKERY"},
        {buildingPrompt("FORGE", true, "REBUILD THE ANVIL"), "RMB: USE FORGE  /  PROJECT REBUILD THE ANVIL"},
        {villagerPrompt("ADA MOSS", "FARMER"), "RMB: TALK TO ADA MOSS  /  FARMER"},
        {chamberHeader(3, 2), "CHAMBER 03   /   2 OF 24 CLEARED"},
        {chamberGateLine(2.46f), "Gate closes in 2.5 s"},
        {chamberGateLine(0), "Gate closed. Step on the switch to try again."},
        {asteroidLine(3.54f), "ASTEROID IMPACT IN 3.5 SECONDS"},
        {asteroidLine(0), "ASTEROID IMPACT"},
        {journalTrailTitle("THE FIRST SHARD", 2), "THE SIXFOLD TRAIL  /  THE FIRST SHARD  /  SHARDS 2 OF 6"},
        {journalTrailTitle("X", 9), "THE SIXFOLD TRAIL  /  X  /  SHARDS 6 OF 6"},
        {fishingLine(1), "CAST POWER - RELEASE RMB"},
        {fishingLine(2), "BOBBER OUT... WAIT FOR THE SPLASH"},
        {fishingLine(3), "FISH ON! PRESS RMB IN THE GREEN ZONE"},
        {fishingLine(4), "RMB TO CAST AGAIN"},
        {fishingLine(0), ""},
        {fishingLine(9), ""},
        {carInfoLine("HATCH", "CHASE", "RADIO OFF"), "HATCH   |   CHASE   |   RADIO OFF"},
        {heistNoticeTitle("CAR"), "EVCO DEALERSHIP - SECURITY NOTICE: CAR"},
        {chamberClearedTitle(4), "CHAMBER 04 CLEARED"},
        {threatCardName(16), "ZOMBIE"},
        {threatCardName(21), "SLIME"},
        {threatCardName(13), "WALRUS"},
        {threatCardName(5), "VILLAGER"},
        {threatCardName(25), "TOSKO CUBE"},
        {threatCardName(250), "CREATURE 250"},
        {chamberStepLine(1, 1, false), ""},
        {chamberStepLine(2, 0, true), ""},
        {chamberStepLine(2, 0b10, false), "Get the second cube from the side bay."},
        {chamberStepLine(2, 0b01, true), "Seat the second cube on the blue-marked switch."},
        {chamberStepLine(2, 0b11, true), "Both switches powered. Board the lift."},
        {chamberClearedLine(""), "Preparing your return lift."},
        {chamberClearedLine(nullptr), "Preparing your return lift."},
        {chamberClearedLine("Double Lock"), "Next: Double Lock"},
        {journalMarkerName("THE FIRST SHARD"), "Next: THE FIRST SHARD"},
        {winterQuestStep(WinterQuest::Stage::Missing).title, "Find Ribbon's trail"},
        {winterQuestStep(WinterQuest::Stage::Rescue).text, "Dive at the coral, turn east, then north. Use Ribbon to send her home."},
        {winterQuestStep(WinterQuest::Stage::GoingHome).title, "Return to Winter"},
        {creditsFontLine(""), "FONT: BUILT-IN FALLBACK"},
        {creditsFontLine("DejaVu Sans"), "RANDOM INSTALLED FONT: DejaVu Sans"},
    };
    // EXPECT lets the loop go on after a mismatch. The rows carry no name, so the two strings in
    // the failure message are what identify the row.
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
    // The gate's prompts by the block under the aim.
    using Lines = std::vector<std::string>;
    // An ordinary block gives an empty list, which is how the caller learns that there is no
    // prompt to draw, even with both flags set and a name given.
    EXPECT_EQ(arkGatePrompt(BlockId::Stone, true, true, "ARK"), Lines{});
    EXPECT_EQ(arkGatePrompt(BlockId::ForgeInscription, false, false, ""), (Lines{"RIGHT-CLICK", "READ FORGE NOTES"}));
    // Just the last line is compared here and in the next check. An empty socket ends with how to
    // offer, a filled one with the fact that it was offered.
    EXPECT_EQ(arkGatePrompt(BlockId::ArkSocketJade, false, true, "").back(), "HOLD SHARD + RIGHT-CLICK TO OFFER");
    EXPECT_EQ(arkGatePrompt(BlockId::ArkSocketWeedFilled, true, true, "").back(), "OFFERED");
    // The name passed last is left out of the frame's prompt. Among these rows it appears in the
    // passage's prompt alone, where it tells the player what lies beyond.
    EXPECT_EQ(arkGatePrompt(BlockId::ArkFrame, false, true, "ARK"),
              (Lines{"SIX OFFERINGS OPEN THE PASSAGE", "RIGHT-CLICK TO READ"}));
    EXPECT_EQ(arkGatePrompt(BlockId::ArkPassage, true, true, "NOAH'S ARK"), (Lines{"STEP THROUGH", "NOAH'S ARK"}));
    EXPECT_EQ(arkGatePrompt(BlockId::ArkSeal, true, false, "X"), Lines{"RETURN TO THE SIXFOLD GATE"});
    // The argument is the fight's state: 0 offers the right-click and says the price is paid, 1
    // leaves the bare call to fight, and 2 reports the defeat.
    EXPECT_EQ(arkAltarPrompt(0), (Lines{"RIGHT-CLICK", "CONFRONT ZUVOVOZ", "OFFERING ALREADY PAID"}));
    EXPECT_EQ(arkAltarPrompt(1), Lines{"CONFRONT ZUVOVOZ"});
    EXPECT_EQ(arkAltarPrompt(2), (Lines{"ZUVOVOZ DEFEATED", "THE GATE REMAINS OPEN"}));
    // The campaign's card shows on the change to started, never for a world loaded started.
    int8_t seen = -1;
    // The first call with seen at -1 records the value and reports nothing, so a world loaded with
    // the campaign already started stays quiet. The second call finds no change.
    EXPECT_FALSE(campaignJustStarted(seen, true));
    EXPECT_FALSE(campaignJustStarted(seen, true));
    // Back to -1 stands for another load. This time false is recorded first, so the step from
    // false to true is the change that reports, and it does so once.
    seen = -1;
    EXPECT_FALSE(campaignJustStarted(seen, false));
    EXPECT_TRUE(campaignJustStarted(seen, true));
    EXPECT_FALSE(campaignJustStarted(seen, true));
    // The pad's lists hold the same choices as the keyboard line but without key names. Notice 1
    // can be paid off and so has three entries; notice 3 has no payment and has two.
    EXPECT_EQ(heistPadChoices(1), (std::vector<std::string>{"Pay 4096 drug credits", "Steal", "Back away"}));
    EXPECT_EQ(heistPadChoices(3), (std::vector<std::string>{"Take it anyway", "Back away"}));
    // The speedReadout row above still reads N at 0.3, so 0.31 in both directions probes just
    // outside the neutral band. STREQ is needed because gearLetter returns a C string, and
    // EXPECT_EQ would compare the pointers.
    EXPECT_STREQ(gearLetter(0.31f), "D");
    EXPECT_STREQ(gearLetter(-0.31f), "R");
    EXPECT_STREQ(gearLetter(0.0f), "N");

    // The time badge: grey frozen, amber slow, white fast.
    EXPECT_EQ(timeBadgeColour(0), glm::vec4(0.62f, 0.64f, 0.68f, 1));
    // The vectors are compared component by component with no tolerance, so the colours have to be
    // the very same float values the function returns.
    EXPECT_EQ(timeBadgeColour(0.5f), glm::vec4(1, 0.74f, 0.22f, 1));
    EXPECT_EQ(timeBadgeColour(2), glm::vec4(1, 1, 1, 1));

    // The trail card fades in and out over its nine seconds.
    EXPECT_FLOAT_EQ(trailCardAlpha(0), 0);
    // Half a second after the start and half a second before the nine-second end give the same
    // 0.75, so the two fades mirror each other. Times outside the nine seconds, such as -1 and
    // 9.5, give 0 and not a negative alpha.
    EXPECT_FLOAT_EQ(trailCardAlpha(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(trailCardAlpha(4.5f), 1);
    EXPECT_FLOAT_EQ(trailCardAlpha(8.5f), 0.75f);
    EXPECT_FLOAT_EQ(trailCardAlpha(9.5f), 0);
    EXPECT_FLOAT_EQ(trailCardAlpha(-1), 0);
    // A full get-up takes 1.5 s of holding: 0.75 / 1.5 = 0.5. A longer hold is capped at 1, so the
    // bar cannot grow past its frame.
    EXPECT_FLOAT_EQ(ragdollGetUpShare(0.75f), 0.5f);
    EXPECT_FLOAT_EQ(ragdollGetUpShare(4), 1);
    // Below one the time itself is the alpha, 0.4 giving 0.4, and it is capped at 1. With the flag
    // set the toast is opaque at once, as 0.1 giving 1 shows.
    EXPECT_FLOAT_EQ(achievementToastAlpha(0.4f, false), 0.4f);
    EXPECT_FLOAT_EQ(achievementToastAlpha(3, false), 1);
    EXPECT_FLOAT_EQ(achievementToastAlpha(0.1f, true), 1);
}

// swordMeterFill answers two questions in one call: a negative return means no meter, otherwise it
// is the share to fill, and the tone it writes out tells the three looks apart (0 combo, 1 charge,
// 2 rush). The phases are set by hand, so no sword has to be swung through real time.
TEST(HudPanelTexts, SwordMeterShowsChargeRushAndCombo)
{
    SwordCharge sword;
    // Starting from -1 means that the 0 read after the combo call must have been written by the
    // function.
    int tone = -1;
    EXPECT_LT(swordMeterFill(sword, 0, tone), 0) << "idle without a combo: hidden";
    // The combo's meter is full at 2.3 s: 1.15 / 2.3 = 0.5. Five seconds is past that and is held
    // at 1.
    EXPECT_FLOAT_EQ(swordMeterFill(sword, 1.15f, tone), 0.5f);
    EXPECT_EQ(tone, 0);
    EXPECT_FLOAT_EQ(swordMeterFill(sword, 5, tone), 1);
    sword.phase = SwordCharge::Phase::Charging;
    // Halfway through the charge the fill is compared with the sword's own meter() and not with
    // 0.5, so the charge's curve may change without touching this check.
    sword.phaseTime = SwordCharge::kChargeSeconds / 2;
    EXPECT_NEAR(swordMeterFill(sword, 0, tone), sword.meter(), 1e-6f);
    EXPECT_EQ(tone, 1);
    // phaseTime is still the charge's value here, so the exact fill means little. What counts is
    // that the meter shows and takes the rush's tone.
    sword.phase = SwordCharge::Phase::Rushing;
    EXPECT_GE(swordMeterFill(sword, 0, tone), 0);
    EXPECT_EQ(tone, 2);
    // With the rush over and no combo running, the negative return hides the meter again.
    sword.phase = SwordCharge::Phase::Recovering;
    EXPECT_LT(swordMeterFill(sword, 0, tone), 0);
}

// The banner picks one line out of up to three storms. Each row fills a StormView by hand, so the
// ordering rules are checked without running any weather.
TEST(HudPanelTexts, StormBannerNamesTheSoonestStorm)
{
    // h, t and f are the seconds until the hurricane, the tsunami and the funnel cloud. A negative
    // value means that none is on its way.
    struct Case {
        float threat;
        bool hurricane, tsunami;
        float h, t, f;
        std::string want;
    };
    // A threat of 0 silences the banner even with a hurricane under way. A running storm beats any
    // countdown, and the hurricane beats the tsunami. Otherwise the smallest countdown that is not
    // negative wins, and a tie goes to the earlier one in the array: 30, 30, -1 names the
    // hurricane and 31, 30, 30 the tsunami. Seconds are rounded up, 12.2 to 13, so the count
    // reaches 0 when the storm is there.
    const Case cases[] = {
        {0, true, false, 5, 5, 5, ""},
        {0.5f, false, false, -1, -1, -1, ""},
        {0.5f, true, true, 5, 5, 5, "HURRICANE: STAY LOW AND SHELTERED"},
        {0.5f, false, true, 5, 5, 5, "TSUNAMI: GET TO HIGH GROUND"},
        {0.5f, false, false, -1, 40, 12.2f, "STORM WARNING: FUNNEL CLOUD IN 13 S"},
        {0.5f, false, false, 30, 30, -1, "STORM WARNING: HURRICANE IN 30 S"},
        {0.5f, false, false, 31, 30, 30, "STORM WARNING: TSUNAMI IN 30 S"},
        {1, false, false, 0, -1, -1, "STORM WARNING: HURRICANE IN 0 S"},
    };
    for (const Case& c : cases) {
        // A new view for each row keeps one row's storms out of the next.
        StormView v;
        v.threat = c.threat;
        v.hurricane = c.hurricane;
        v.tsunami = c.tsunami;
        // The index decides which name is shown: 0 hurricane, 1 tsunami, 2 funnel cloud. Whoever
        // fills a StormView has to keep this order.
        v.countdowns[0] = c.h;
        v.countdowns[1] = c.t;
        v.countdowns[2] = c.f;
        EXPECT_EQ(stormBannerLine(v), c.want);
    }
    // The last argument is the alert's level, 1 for a watch and 2 for a warning. The first is the
    // rating after EF.
    EXPECT_EQ(tornadoTitle(3, "CONE", 1), "EF3 CONE TORNADO WATCH");
    EXPECT_EQ(tornadoTitle(5, "WEDGE", 2), "EF5 WEDGE TORNADO WARNING");
    // Distance and seconds are rounded to the nearest whole here, 119.6 to 120 and 30.2 to 30,
    // unlike the banner's rounding up. Time that has run out, -4, reads 0. Phase 7 reads as ROPING
    // OUT.
    EXPECT_EQ(tornadoDetailLine(true, 1, 119.6f, -4), "EXPOSED  |  MATURE  |  120 BLOCKS  |  0 SEC");
    EXPECT_EQ(tornadoDetailLine(false, 7, 5, 30.2f), "SHELTERED  |  ROPING OUT  |  5 BLOCKS  |  30 SEC");
    EXPECT_STREQ(tornadoPhaseWord(0), "DEVELOPING");
}

namespace {

// A rod game that has cast onto a strip of water and runs until the fish bites
// (or, with charging, stays in its charge).
FishingGame hudPanelsFishingGame(bool bite)
{
    // The helper also runs from inside a case, after Playing has filled the registry already, so
    // init has to stand being called more than once in a process.
    BlockRegistry::init();
    World pond;
    for (int x = 3; x <= 20; ++x)
        pond.setBlock(x, 64, 0, BlockId::Water);
    FishingGame game;
    // Eight steps of 0.1 s build up 0.8 s of charge before the rod is let go.
    game.beginCharge();
    for (int k = 0; k < 8; ++k)
        game.update(0.1f);
    // Returned before the cast, the game is still charging, which is the phase that draws the cast
    // power line.
    if (!bite)
        return game;
    // The line goes out along +x at z 0.5, over the strip of water at z 0. The arguments are
    // constants, so the cast repeats from run to run.
    game.cast(pond, glm::vec3(0.5f, 70.0f, 0.5f), glm::vec3(1.0f, -0.25f, 0.0f), 123u);
    // The loop stops at the first step that leaves Waiting, because further updates would run into
    // the bite's own time. The cap of 40 steps, 4 s, keeps a cast that gets no bite from hanging
    // the run; the caller's text check then fails instead.
    for (int k = 0; k < 40 && game.phase() == FishingGame::Phase::Waiting; ++k)
        game.update(0.1f);
    return game;
}

} // namespace

namespace {

// A session playing with no device behind its HUD; the panels record what they draw.
struct Playing {
    // s must stay the first member: screens is built from it, and its HUD holds a pointer to
    // drawn. A Playing should therefore be used where it was made, since a copy's session would
    // still point at the first one's list.
    Session s;
    // Built once from the session, so what a case changes afterwards, such as opening a page, has
    // to reach the screens through these references.
    ScreenRefs screens = screenRefs(s);
    std::vector<HudLine> drawn;
    Playing()
    {
        // Blocks are registered before items, the order used throughout these tests.
        BlockRegistry::init();
        ItemRegistry::init();
        s.frame.clock = WorldClock{}; // process-wide: an earlier case may have left it stopped
        s.frame.gameState = GameState::Playing;
        // The clock starts well above zero so that a case can set a start in the past, such as now
        // - 65.5, and still have a positive time. Expiry times left at zero have already passed.
        s.world.now = 100.0;
        // One frame is a sixtieth of a second, so tests that count frames can turn them into
        // seconds: 45 frames are 0.75 s.
        s.world.stepLength = 1.0f / 60.0f;
        // With a record set, the panels add an entry for what they draw, which is the one thing
        // these tests read back.
        s.frame.hudPanels.record = &drawn;
        s.frame.hudPanels.lastSlot = s.world.inventory.selected; // no slot change to announce
        // The readouts floor the position, so this one shows as 10 70 -21: -20.5 floors to -21 and
        // not to -20.
        s.world.player.pos = {10.5f, 70, -20.5f};
    }
    void frame()
    {
        // The list is emptied first, so of() sees the latest frame alone. Tests that call the
        // screens' drawing directly have to clear it themselves.
        drawn.clear();
        // The references are gathered anew for each frame, so a controller, client or inventory
        // screen that a case installed after construction is picked up.
        HudRefs h = hudRefs(s);
        drawHudPanels(h);
    }
    std::vector<HudLine> of(int32_t panel) const
    {
        // Entries are copied out in the order they were drawn, so front() is what the panel drew
        // first, and the result outlives the next frame's clearing.
        std::vector<HudLine> out;
        for (const HudLine& l : drawn)
            if (l.panel == panel)
                out.push_back(l);
        return out;
    }
    // This overwrites the slot that is selected at the moment of the call. A test that changes the
    // selection has to do so before it calls hold.
    void hold(ItemId id, int count = 1) { s.world.inventory.slot(s.world.inventory.selected) = ItemStack{id, count}; }
};

} // namespace

// Each row puts a fresh session into one state, draws a single frame and compares the first entry
// of one panel. Later entries of the panel are left open, so a panel may gain lines at its end
// without breaking a row.
TEST(HudPanelFrame, EachStateDrawsItsPanelWithItsText)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture. Whatever a case
        // needs has to be reached through the Playing it is given.
        void (*set)(Playing&);
        int32_t panel;
        std::string first; // the panel's first text; "#..." for a drawn mark
    };
    // Several rows have a twin in the next test with one condition taken away. A panel whose
    // condition changes usually needs both tables updated.
    const Case cases[] = {
        {"frozen time", [](Playing& p) { p.s.frame.clock.scale = 0; }, kPanelTimeBadge, "TIME FROZEN"},
        {"a save that failed",
         [](Playing& p) { p.s.world.worldState.saveProblem = "region files: cannot write: No space left on device"; },
         kPanelSaveProblem, "NOT SAVED: region files: cannot write: No space left on device"},
        {"fast time with the player",
         [](Playing& p) {
             // The suffix +YOU needs affectPlayer as well as a speed other than 1; the scale alone
             // gives the bare TIME 4x.
             p.s.frame.clock.scale = 4;
             p.s.frame.clock.affectPlayer = true;
         },
         kPanelTimeBadge, "TIME 4x  +YOU"},
        {"Sol speed banner",
         [](Playing& p) {
             // The mode has to be Sol, since the same banner in another mode stays hidden. Its
             // speed is cut and not rounded, 71.5 to 71.
             p.s.world.player.mode = GameMode::Sol;
             showSpeedBanner(p.s.frame.hudPanels, 71.5f, p.s.world.now);
         },
         kPanelSpeedBanner, "BLJ  71 B/S"},
        {"shotgun shells",
         [](Playing& p) {
             // The shells go into a slot of their own; in the selected one they would replace the
             // gun. They count as carried, 14, while the gun itself is unloaded, which gives 0 /
             // 14 and the hint to reload.
             p.hold(items::Shotgun);
             p.s.world.inventory.slot(3) = ItemStack{items::ShotgunShell, 14};
         },
         kPanelShotgun, "0 / 14  DRILL 0+0  EMPTY - R"},
        {"liquid gun in Creative",
         [](Playing& p) {
             // Nothing is carried and no tank is filled, so INFINITE can come from Creative alone.
             // The gun's mode is left at its start value, the propulsion gel.
             p.hold(items::LiquidDispersalGun);
             p.s.world.player.mode = GameMode::Creative;
         },
         kPanelLiquidGun, "PROPULSION GEL  INFINITE"},
        {"liquid gun water shots",
         [](Playing& p) {
             // Mode 5 is water. One bucket is worth four shots, and nothing is left over from an
             // opened one, hence 4.
             p.hold(items::LiquidDispersalGun);
             p.s.play.gunMode = 5;
             p.s.world.inventory.slot(4) = ItemStack{items::WaterBucket, 1};
         },
         kPanelLiquidGun, "WATER 4 SHOTS"},
        {"liquid gun with gel left in its tank",
         [](Playing& p) {
             // Seven sprays left in the tank plus two gels of ten make 27. For this gel the gun's
             // mode and the tank's index are both 1.
             p.hold(items::LiquidDispersalGun);
             p.s.play.gunMode = 1;
             p.s.world.level.gelSpray[1] = 7.0f;
             p.s.world.inventory.slot(4) = ItemStack{items::RepulsionGel, 2};
         },
         kPanelLiquidGun, "REPULSION GEL 27 SPRAYS"},
        {"liquid gun's lubricant",
         [](Playing& p) {
             // The tank's index is not the gun's mode: the lubricant is mode 4 but keeps its
             // sprays at index 2. Three left plus one item of ten make 13.
             p.hold(items::LiquidDispersalGun);
             p.s.play.gunMode = 4;
             p.s.world.level.gelSpray[2] = 3.0f;
             p.s.world.inventory.slot(4) = ItemStack{items::SlipstreamLubricant, 1};
         },
         kPanelLiquidGun, "LUBRICANT 13 SPRAYS"},
        {"liquid gun's conversion gel, which needs no ammo",
         [](Playing& p) {
             // No gel is carried and no Creative mode is set, so the infinite count comes from
             // this gel alone.
             p.hold(items::LiquidDispersalGun);
             p.s.play.gunMode = 2;
         },
         kPanelLiquidGun, "CONVERSION GEL  INFINITE"},
        {"liquid gun's adhesion gel, beside a filled tank and gel carried",
         [](Playing& p) {
             // The tanks and the inventory hold gel on purpose: a lookup that let mode 3 fall
             // through to another gel's tank would show a number here.
             p.hold(items::LiquidDispersalGun);
             p.s.play.gunMode = 3;
             p.s.world.level.gelSpray = {5.0f, 5.0f, 5.0f};
             p.s.world.inventory.slot(4) = ItemStack{items::RepulsionGel, 2};
         },
         kPanelLiquidGun, "ADHESION GEL  INFINITE"},
        {"game mode label",
         [](Playing& p) {
             // The label needs a mode to name and a time that has not run out. It follows hudMode,
             // not the player's own mode, which this case leaves as it is.
             p.s.modeGuide.hudMode = static_cast<int32_t>(GameMode::Terra);
             p.s.modeGuide.actionBarUntil = p.s.world.now + 1;
         },
         kPanelGameMode, "GAMEMODE  TERRA"},
        {"no fun allowed",
         [](Playing& p) {
             // Two timers run side by side. The flash is drawn before the words, so it is the
             // panel's first entry here; with the text timer alone the words are the one entry.
             p.s.frame.hudPanels.noFunFlashUntil = p.s.world.now + 5;
             p.s.frame.hudPanels.noFunTextUntil = p.s.world.now + 5;
         },
         kPanelNoFun, "#flash"},
        {"air running out", [](Playing& p) { p.s.world.player.air = 2; }, kPanelAirArmour, "#air"},
        {"lube without armour", [](Playing& p) { p.s.world.player.lubricantCoat = 0.25f; }, kPanelAirArmour, "#armour 0"},
        {"ragdolled", [](Playing& p) { p.s.world.player.ragdolled = true; }, kPanelRagdoll, "HOLD SPACE TO GET UP"},
        {"compass in the off-hand",
         [](Playing& p) { p.s.world.inventory.offhand() = ItemStack{items::Compass, 1}; }, kPanelCompass,
         "XYZ 10 70 -21"},
        {"ore gadget in the off-hand",
         [](Playing& p) { p.s.world.inventory.offhand() = ItemStack{items::OreGadget, 1}; }, kPanelCompass,
         "ORE GADGET  XYZ 10 70 -21"},
        {"speedrun clock", [](Playing& p) { p.s.frame.speedrunStart = p.s.world.now - 65.5; }, kPanelCompass,
         "POBBLETON SPEEDRUN  01:05"},
        {"tutorial world at its stored stage",
         [](Playing& p) {
             // The seed is what marks a world as the tutorial. The stored stage picks the lesson,
             // and stage 3 is shown as 3 of 5.
             p.s.world.seed = TutorialWorld::kSeed;
             p.s.world.level.tutorialStage = 3;
         },
         kPanelTutorial, "TUTORIAL  3 / 5  -  MINING AND SMELTING"},
        {"pocket gun", [](Playing& p) { p.hold(items::JorvsPortalGun); }, kPanelPocketGun, "TUNED: UNTUNED (ANY DIMENSION)"},
        {"shotgun cross-hair", [](Playing& p) { p.hold(items::Shotgun); }, kPanelWeaponCrosshair, "#ring"},
        {"sword cooling down after a rush",
         [](Playing& p) {
             // The sword's state lives in the controller, which Playing does not create, so the
             // case makes one for the same player before it touches the sword.
             p.hold(items::IronSword);
             p.s.controller = std::make_unique<PlayerController>(p.s.world.player);
             p.s.controller->sword.phase = SwordCharge::Phase::Rushing;
             p.s.controller->sword.endRush(false); // a rush of no time: 0.8 s before the next charge
         },
         kPanelSwordCharge, "#sword 35"},
        {"checkpoint card in the chambers",
         [](Playing& p) {
             // The card's end is a point in session time, so now + 1 leaves it a second to run.
             // The twin row below sets it to exactly now and expects nothing.
             p.s.world.activeDim = DimId::Crucible;
             p.s.world.player.pos.x = -40.0f; // west of the chambers: no route card above the cards
             p.s.frame.checkpointCardUntil = p.s.world.now + 1;
         },
         kPanelChambers, "BACK AT THE CHECKPOINT"},
        {"fishing bite", [](Playing& p) { p.s.fishing = hudPanelsFishingGame(true); }, kPanelFishing,
         "FISH ON! PRESS RMB IN THE GREEN ZONE"},
        {"fishing cast power", [](Playing& p) { p.s.fishing = hudPanelsFishingGame(false); }, kPanelFishing, "CAST POWER - RELEASE RMB"},
        {"driven car",
         [](Playing& p) {
             // Two cars make index 1 a valid one. A speed of -10 reads as reverse at 36 KM/H, as
             // in the text table.
             p.s.world.cars.resize(2);
             p.s.world.cars[1].speed = -10;
             p.s.vehicleSeat.drivenCar = 1;
         },
         kPanelCar, "R   36 KM/H"},
        {"heist notice",
         [](Playing& p) {
             // pending is what shows the notice and target picks its wording, with 1 naming the
             // car. The twin row sets the target alone and expects no panel.
             p.s.play.screens.heist.pending = true;
             p.s.play.screens.heist.target = 1;
         },
         kPanelHeist, "EVCO DEALERSHIP - SECURITY NOTICE: CAR"},
        {"ore survey open with nothing found",
         [](Playing& p) {
             // The survey's title is drawn even with no vein in the readout, so an empty result
             // still shows that the gadget answered.
             p.hold(items::OreGadget);
             p.s.world.oreSurvey.panelOpen = true;
         },
         kPanelOreGadget, "ORE GADGET  /  VEIN SURVEY"},
        {"ore vein marker",
         [](Playing& p) {
             // The off-hand is enough for the markers, and they do not need the survey panel to be
             // open.
             p.s.world.inventory.offhand() = ItemStack{items::OreGadget, 1};
             p.s.world.oreSurvey.readout.push_back({BlockId::JadeCrystal, {0, 20, 0}, 40});
         },
         kPanelOreGadget, "X"},
        {"winter quest near the village",
         [](Playing& p) {
             // The village is about 31 blocks from the player (29.5 in x, 9.5 in z), near enough
             // for the card. The twin row moves it to x 400 and the card goes.
             p.s.world.level.winterQuest.stage = WinterQuest::Stage::Trail;
             p.s.world.level.winterQuest.village = {40, 60, -30};
         },
         kPanelWinter, "#A Ribbon in the Deep"},
        {"chamber cleared",
         [](Playing& p) {
             // clearedChamber counts from zero while the titles count from one, so 3 shows as
             // CHAMBER 04.
             p.s.world.activeDim = DimId::Crucible;
             p.s.world.player.pos.x = -40.0f; // west of the chambers: no route card above the cards
             p.s.world.activeWorld.run.clearedChamber = 3;
             p.s.world.activeWorld.run.bannerUntil = p.s.world.now + 1;
         },
         kPanelChambers, "CHAMBER 04 CLEARED"},
        {"last chamber cleared",
         [](Playing& p) {
             // Counting from zero, 23 is the last of the 24 chambers, and its card announces the
             // unlocked device in place of a chamber number.
             p.s.world.activeDim = DimId::Crucible;
             p.s.world.player.pos.x = -40.0f; // west of the chambers: no route card above the cards
             p.s.world.activeWorld.run.clearedChamber = 23;
             p.s.world.activeWorld.run.bannerUntil = p.s.world.now + 1;
         },
         kPanelChambers, "PORTAL DEVICE UNLOCKED"},
        {"return lift departing",
         [](Playing& p) {
             // The lift is moved through its own update and not by setting its progress, so the
             // bar's mark reflects what the lift itself reports.
             p.s.world.activeDim = DimId::Crucible;
             p.s.world.player.pos.x = -40.0f; // west of the chambers: no route card above the bar
             p.s.world.activeWorld.run.lift.update(5, 0);
             p.s.world.activeWorld.run.lift.update(5, 0.475f);
         },
         kPanelChambers, "#lift 50"},
        {"trail card in a new world", [](Playing&) {}, kPanelTrailCard, "THE SIXFOLD TRAIL"},
        {"jade tech stage",
         [](Playing& p) {
             // The guide needs both the dimension and the stage: the tech stage is stored with the
             // level, but its card belongs to Jade.
             p.s.world.activeDim = DimId::Jade;
             p.s.world.level.jadeTechStage = 2;
         },
         kPanelGuides, "#CABLE"},
        {"mode guide", [](Playing& p) {
             // The mark carries the guide's number, which shows that the panel used guideMode and
             // not the mode the player is in.
             p.s.modeGuide.open = true;
             p.s.modeGuide.guideMode = 8;
         },
         kPanelModeGuide, "#guide 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each row keeps timers and items from leaking into the next. The
        // process-wide clock, which a frozen-time row changes, is put back by the constructor.
        Playing p;
        c.set(p);
        p.frame();
        const std::vector<HudLine> lines = p.of(c.panel);
        // ASSERT, because front() on an empty vector is undefined. A failure here ends the whole
        // test, so the rows after it are not run, and the trace names the row.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().text, c.first);
    }
    // After a save that was made, no NOT SAVED line.
    Playing saved;
    // The counterpart of the failed save: an untouched session has no problem text, so the warning
    // must be absent.
    saved.frame();
    EXPECT_TRUE(saved.of(kPanelSaveProblem).empty());
}

// The other half of the table above: each row leaves out or spoils one condition and expects the
// panel to draw nothing at all. Rows with an empty setup check the state a session starts in.
TEST(HudPanelFrame, PanelsStayHiddenOutsideTheirConditions)
{
    struct Case {
        const char* name;
        void (*set)(Playing&);
        int32_t panel;
    };
    const Case cases[] = {
        {"time at speed exactly 1", [](Playing&) {}, kPanelTimeBadge},
        {"time badge while paused",
         [](Playing& p) {
             // Time is frozen as well, which shows the badge during play, so the pause is what
             // hides it.
             p.s.frame.clock.scale = 0;
             p.s.frame.gameState = GameState::Paused;
         },
         kPanelTimeBadge},
        {"speed banner outside Sol", [](Playing& p) { showSpeedBanner(p.s.frame.hudPanels, 80, p.s.world.now); },
         kPanelSpeedBanner},
        {"speed banner expired",
         [](Playing& p) {
             // The banner was shown two seconds ago in the right mode, so its age is the one
             // reason left to hide it.
             p.s.world.player.mode = GameMode::Sol;
             showSpeedBanner(p.s.frame.hudPanels, 80, p.s.world.now - 2);
         },
         kPanelSpeedBanner},
        {"liquid gun as a spectator",
         [](Playing& p) {
             p.hold(items::LiquidDispersalGun);
             p.s.world.player.mode = GameMode::Spectator;
         },
         kPanelLiquidGun},
        {"armour meters in Creative",
         [](Playing& p) {
             // A coat of lubricant shows the meters in the positive table. Creative has to win
             // over it.
             p.s.world.player.lubricantCoat = 0.5f;
             p.s.world.player.mode = GameMode::Creative;
         },
         kPanelAirArmour},
        {"full air", [](Playing& p) { p.s.world.player.air = p.s.world.player.maxAir; }, kPanelAirArmour},
        {"game mode label after it expired",
         [](Playing& p) { p.s.modeGuide.actionBarUntil = p.s.world.now - 0.01; }, kPanelGameMode},
        {"ore gadget line with the dislocator in hand",
         [](Playing& p) {
             // The gadget in the off-hand would give the coordinate line; the dislocator in the
             // main hand takes it away.
             p.s.world.inventory.offhand() = ItemStack{items::OreGadget, 1};
             p.hold(items::CervicalDislocator);
         },
         kPanelCompass},
        {"ore gadget in the main hand only", [](Playing& p) { p.hold(items::OreGadget); }, kPanelCompass},
        {"tutorial panel in another world", [](Playing& p) { p.s.world.seed = 1337; }, kPanelTutorial},
        {"tutorial panel for a spectator",
         [](Playing& p) {
             p.s.world.seed = TutorialWorld::kSeed;
             p.s.world.player.mode = GameMode::Spectator;
         },
         kPanelTutorial},
        {"weapon cross-hair while ragdolled",
         [](Playing& p) {
             p.hold(items::Shotgun);
             p.s.world.player.ragdolled = true;
         },
         kPanelWeaponCrosshair},
        {"mode guide while paused",
         [](Playing& p) {
             p.s.modeGuide.open = true;
             p.s.frame.gameState = GameState::Paused;
         },
         kPanelModeGuide},
        {"checkpoint card outside the chambers",
         [](Playing& p) { p.s.frame.checkpointCardUntil = p.s.world.now + 1; }, kPanelChambers},
        {"checkpoint card after it expired",
         [](Playing& p) {
             // The end is set to exactly now, which must count as over. A comparison that lets the
             // card through at equality would fail here.
             p.s.world.activeDim = DimId::Crucible;
             p.s.world.player.pos.x = -40.0f; // west of the chambers: no route card above the cards
             p.s.frame.checkpointCardUntil = p.s.world.now;
         },
         kPanelChambers},
        {"fishing while idle", [](Playing&) {}, kPanelFishing},
        {"fishing with the inventory open",
         [](Playing& p) {
             // The game has a real bite, which shows its panel during play, so the open inventory
             // is what covers it.
             p.s.fishing = hudPanelsFishingGame(true);
             p.s.inventoryScreen = std::make_unique<InventoryScreen>(p.s.world.inventory, p.s.settings);
             p.s.inventoryScreen->open(false);
         },
         kPanelFishing},
        {"car index out of range",
         [](Playing& p) {
             // With one car, index 1 is one past the end. The panel has to compare the index with
             // the list's size before it reads the car, since indexing a vector out of range is
             // undefined.
             p.s.world.cars.resize(1);
             p.s.vehicleSeat.drivenCar = 1;
         },
         kPanelCar},
        {"no heist notice pending", [](Playing& p) { p.s.play.screens.heist.target = 1; }, kPanelHeist},
        {"shotgun shells at the wheel of a car",
         [](Playing& p) {
             // Car 0 is a real car, so being at the wheel cannot be told from the index being
             // non-zero. The shells' panel gives way while driving.
             p.hold(items::Shotgun);
             p.s.world.cars.resize(1);
             p.s.vehicleSeat.drivenCar = 0;
         },
         kPanelShotgun},
        {"ore markers without the gadget",
         [](Playing& p) {
             // Both the readout and the open panel are set, and still nothing shows, because
             // neither hand holds the gadget.
             p.s.world.oreSurvey.readout.push_back({BlockId::JadeCrystal, {0, 20, 0}, 40});
             p.s.world.oreSurvey.panelOpen = true;
         },
         kPanelOreGadget},
        {"ore gadget in the off-hand behind the dislocator",
         [](Playing& p) {
             // This is the marker case again with the dislocator added, so the item in the main
             // hand has to be checked as well as the off-hand.
             p.s.world.inventory.offhand() = ItemStack{items::OreGadget, 1};
             p.hold(items::CervicalDislocator);
             p.s.world.oreSurvey.readout.push_back({BlockId::JadeCrystal, {0, 20, 0}, 40});
         },
         kPanelOreGadget},
        {"winter quest far from the village",
         [](Playing& p) {
             p.s.world.level.winterQuest.stage = WinterQuest::Stage::Trail;
             p.s.world.level.winterQuest.village = {400, 60, -30};
         },
         kPanelWinter},
        {"winter quest done",
         [](Playing& p) {
             // The village is right beside the player here, so distance cannot be the reason: a
             // finished quest has no card.
             p.s.world.level.winterQuest.stage = WinterQuest::Stage::Home;
             p.s.world.level.winterQuest.village = {10, 60, -20};
         },
         kPanelWinter},
        {"chamber banner outside the chambers",
         [](Playing& p) {
             // The run's state is filled in exactly as for the cleared chamber, but the dimension
             // is left alone. The banner must look at the dimension and not just at the timer.
             p.s.world.activeWorld.run.clearedChamber = 3;
             p.s.world.activeWorld.run.bannerUntil = p.s.world.now + 1;
         },
         kPanelChambers},
        {"trail card with the journal off", [](Playing& p) { p.s.world.level.journalEnabled = false; }, kPanelTrailCard},
        {"trail card in the tutorial world", [](Playing& p) { p.s.world.seed = TutorialWorld::kSeed; }, kPanelTrailCard},
        {"trail card outside the overworld", [](Playing& p) { p.s.world.activeDim = DimId::Inferno; },
         kPanelTrailCard},
        {"no fun after both timers", [](Playing& p) { p.s.frame.hudPanels.noFunTextUntil = p.s.world.now; },
         kPanelNoFun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As in the table before, the session is new for each row and the setup runs before the
        // one frame.
        Playing p;
        c.set(p);
        p.frame();
        EXPECT_TRUE(p.of(c.panel).empty());
    }
}

// Three panels are made visible in a single frame at a known screen size, and their recorded
// positions are checked against that size.
TEST(HudPanelFrame, PositionsFollowTheLayout)
{
    Playing p;
    p.s.hud.width = 1280;
    p.s.hud.height = 720;
    p.s.world.player.mode = GameMode::Sol;
    showSpeedBanner(p.s.frame.hudPanels, 99, p.s.world.now);
    // The flash's timer is left alone so that the words are this panel's only entry and can be
    // found at index 0.
    p.s.frame.hudPanels.noFunTextUntil = p.s.world.now + 1;
    p.s.frame.clock.scale = 0.5f;
    p.frame();

    const std::vector<HudLine> banner = p.of(kPanelSpeedBanner);
    // The size is asserted before the index is used, and it also pins the banner to one entry.
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_FLOAT_EQ(banner[0].y, 118);
    // The recorded x is the text's left edge, so half the text's width is added to reach the
    // middle, 1280 / 2 = 640. The 2.4 has to match the size the banner is drawn at, or the width
    // comes out wrong.
    EXPECT_NEAR(banner[0].x + uidraw::textWidth(p.s.hud, banner[0].text, 2.4f) / 2, 640, 0.01) << "centred";

    const std::vector<HudLine> noFun = p.of(kPanelNoFun);
    ASSERT_EQ(noFun.size(), 1u);
    EXPECT_EQ(noFun[0].text, "NO FUN ALLOWED");
    // The line sits at a share of the height: 0.38 x 720 = 273.6.
    EXPECT_FLOAT_EQ(noFun[0].y, 0.38f * 720);

    // The badge's box ends 16 units from the right edge; its text sits 12 inside it.
    const std::vector<HudLine> badge = p.of(kPanelTimeBadge);
    ASSERT_EQ(badge.size(), 1u);
    // Reading from the left edge of the text: its width and the 12 of padding have to end at 1280
    // - 16 = 1264. A longer text therefore grows to the left.
    EXPECT_NEAR(badge[0].x + uidraw::textWidth(p.s.hud, badge[0].text, 1.0f) + 12, 1280 - 16, 0.01);
    EXPECT_FLOAT_EQ(badge[0].y, 24);
}

// A fall block of the current kind aimed at with either fall item in either hand
// names the way its state points; any other aim or hand shows nothing.
// The winter card's bearing leads to the stop its step waits on: the purple
// ice, the coral, Ribbon in the shrine, then Winter by the plaza.
TEST(HudPanelFrame, WinterCardPointsAtTheStepsStop)
{
    // The stage is held as a number and cast when it is set, so the rows follow the order of the
    // quest's steps.
    struct Case {
        uint8_t stage;
        const char* bearing; // the player stands at (10.5, -20.5), the village at (40, 60, -30)
    };
    // Distances are flat, over x and z, and rounded. Purple ice: 32 and 1 give 32.0. Coral: 18 and
    // 8 give 19.7, shown as 20. The pet: 30 and 20 give 36.1. The village: 29.5 and 9.5 give 31.0.
    // The four differ, so a card that points at the wrong stop is caught.
    const Case cases[] = {
        {1, "bearing 32 m"}, // purple ice, (42.5, -21.5)
        {2, "bearing 20 m"}, // coral, (28.5, -28.5)
        {3, "bearing 36 m"}, // the lost pet, (40.5, -40.5)
        {4, "bearing 31 m"}, // the village anchor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        Playing p;
        p.s.world.level.winterQuest.stage = static_cast<WinterQuest::Stage>(c.stage);
        p.s.world.level.winterQuest.village = {40, 60, -30};
        p.frame();
        bool found = false;
        // The card's first entry is its title, so the bearing is searched for among all of the
        // panel's entries rather than taken from the front.
        for (const HudLine& l : p.of(kPanelWinter))
            found = found || l.text == std::string("#") + c.bearing;
        EXPECT_TRUE(found) << c.bearing;
    }
}

// This test needs a real block in a real chunk, because the direction is read from the block's
// state in the world and not from anything in the hand.
TEST(HudPanelFrame, CurrentPanelNamesTheAimedFallsDirection)
{
    // x 2 and z 3 fall inside chunk 0, 0, the one chunk the test puts in.
    const glm::ivec3 aimed{2, 64, 3};
    struct Case {
        const char* name;
        BlockId block;
        uint8_t state;
        bool offhand;
        BlockId item;
        std::string want; // empty: no panel
    };
    // The state counts the ways in order: 0 down, 1 up, 2 north, 3 south, 4 west, 5 east. Higher
    // states wrap round by six, so 6 reads as down and 11 as east. The rows mix the two fall
    // blocks with the two fall items, as either item has to work on either block.
    const Case cases[] = {
        {"down", BlockId::ZodazedFall, 0, false, BlockId::ZodazedFall, "CURRENT: DOWN   SHIFT TO TURN"},
        {"up", BlockId::ZodazedFall, 1, false, BlockId::ZodazedFall, "CURRENT: UP   SHIFT TO TURN"},
        {"north", BlockId::ZodazedFall, 2, false, BlockId::ZodazedFall, "CURRENT: NORTH   SHIFT TO TURN"},
        {"south", BlockId::CompactZodazedFall, 3, false, BlockId::ZodazedFall, "CURRENT: SOUTH   SHIFT TO TURN"},
        {"west", BlockId::ZodazedFall, 4, true, BlockId::CompactZodazedFall, "CURRENT: WEST   SHIFT TO TURN"},
        {"east", BlockId::CompactZodazedFall, 5, true, BlockId::ZodazedFall, "CURRENT: EAST   SHIFT TO TURN"},
        {"state past the six ways", BlockId::ZodazedFall, 6, false, BlockId::CompactZodazedFall,
         "CURRENT: DOWN   SHIFT TO TURN"},
        {"highest state", BlockId::CompactZodazedFall, 11, false, BlockId::ZodazedFall,
         "CURRENT: EAST   SHIFT TO TURN"},
        {"aim at another block", BlockId::Stone, 2, false, BlockId::ZodazedFall, ""},
        {"another item in hand", BlockId::ZodazedFall, 2, false, BlockId::Stone, ""},
        {"another item in the off-hand", BlockId::ZodazedFall, 2, true, BlockId::Stone, ""},
    };
    for (const Case& c : cases) {
        // Two widths show that the line is centred from the HUD's own width and not from a fixed
        // middle.
        for (float width : {1280.0f, 1707.0f}) {
            SCOPED_TRACE(std::string(c.name) + " at width " + std::to_string(width));
            Playing p;
            // A new session has no dimension to look in, so the overworld is made first. The check
            // on currentDimension below makes sure that the block goes into the world the panel
            // reads.
            ASSERT_NE(getOrCreateDimension(p.s.world, DimId::Overworld, false), nullptr);
            Dimension* d = currentDimension(p.s.world);
            ASSERT_NE(d, nullptr);
            // No terrain is generated here. The chunk is made by hand, marked as stitched and
            // inserted before the block is set, so that the block has a chunk to go into.
            auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
            chunk->setState(Chunk::State::Stitched);
            d->world.insertChunk(chunk);
            d->world.setBlockWithState(aimed.x, aimed.y, aimed.z, c.block, c.state);
            // The aim is written straight into the play state in place of a ray cast. The flag and
            // the cell are both needed: the last step below clears the flag alone and expects no
            // panel.
            p.s.play.hit.hit = true;
            p.s.play.hit.cell = aimed;
            const ItemStack stack{itemOfBlock(c.item), 3};
            // Just one hand gets the item, so the off-hand rows show that the panel looks there by
            // itself.
            if (c.offhand)
                p.s.world.inventory.offhand() = stack;
            else
                p.hold(stack.id, stack.count);
            p.s.hud.width = width;
            p.s.hud.height = 720;
            p.frame();
            const std::vector<HudLine> lines = p.of(kPanelCurrent);
            // A row that wants nothing ends here. The position and the later hiding checks make
            // sense for a visible line alone.
            if (c.want.empty()) {
                EXPECT_TRUE(lines.empty());
                continue;
            }
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text, c.want);
            EXPECT_FLOAT_EQ(lines[0].y, 400) << "just under the cross-hair";
            EXPECT_NEAR(lines[0].x + uidraw::textWidth(p.s.hud, lines[0].text, 1.0f) / 2, width / 2, 0.01) << "centred";

            // Not while ragdolled, nor with nothing under the aim.
            p.s.world.player.ragdolled = true;
            p.frame();
            EXPECT_TRUE(p.of(kPanelCurrent).empty());
            // The ragdoll is undone before the aim is cleared, so the second hidden frame has the
            // missing aim as its one cause.
            p.s.world.player.ragdolled = false;
            p.s.play.hit.hit = false;
            p.frame();
            EXPECT_TRUE(p.of(kPanelCurrent).empty());
        }
    }
}

// Both lines belong to the same panel, so the second has to be placed below the first instead of
// over it.
TEST(HudPanelFrame, LastDeathLineStacksUnderTheCompassLine)
{
    Playing p;
    p.s.world.inventory.offhand() = ItemStack{items::FirehouseCompass, 1};
    p.s.world.level.lastDeathValid = true;
    // The death is in dimension 0, the one the session is in, which is why the line says HERE.
    p.s.world.level.lastDeathDim = 0;
    p.s.world.level.lastDeathX = 11;
    p.s.world.level.lastDeathY = 70;
    p.s.world.level.lastDeathZ = -20;
    p.frame();
    const std::vector<HudLine> lines = p.of(kPanelCompass);
    // Exactly two entries, in drawing order: the coordinates first and the death line second.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "XYZ 10 70 -21");
    // The death lies one block from the player in x and in z, and the distance is shown as 1.
    EXPECT_EQ(lines[1].text, "LAST DEATH HERE  D 1  XYZ 11 70 -20");
    EXPECT_FLOAT_EQ(lines[1].y - lines[0].y, 36);
}

// There is no controller in this session, so the panel has no ragdoll to ask and counts the held
// key itself, in hudPanels.ragdollHold.
TEST(HudPanelFrame, RagdollGetUpBarFillsWhileJumpIsHeld)
{
    Playing p;
    p.s.world.player.ragdolled = true;
    // The key comes from the settings, so the test still holds the right one if the default
    // binding changes.
    const auto jump = static_cast<size_t>(p.s.settings.key(Bind::Jump));
    p.s.input.keyNow[jump] = 1;
    // 45 frames of 1/60 s add up to 0.75 s, half of the 1.5 s the get-up takes.
    for (int i = 0; i < 45; ++i)
        p.frame();
    // The tolerance is there because 1/60 has no exact float value and 45 additions gather a small
    // error. The same error can drop the shown percentage from 50 to 49, so both are accepted
    // below.
    EXPECT_NEAR(p.s.frame.hudPanels.ragdollHold, 0.75f, 1e-3f);
    bool half = false;
    for (const HudLine& l : p.of(kPanelRagdoll))
        half = half || l.text == "#get-up 50" || l.text == "#get-up 49";
    EXPECT_TRUE(half);
    p.s.input.keyNow[jump] = 0;
    p.frame();
    EXPECT_FLOAT_EQ(p.s.frame.hudPanels.ragdollHold, 0) << "letting go starts over";
    // The panel depends on the ragdoll state alone; once the player is up, the bar and its hint go
    // with it.
    p.s.world.player.ragdolled = false;
    p.frame();
    EXPECT_TRUE(p.of(kPanelRagdoll).empty());
}

TEST(HudPanelFrame, RagdollGetUpBarShowsTheRagdollsOwnHold)
{
    // A pad's button holds the get-up too: the bar follows the ragdoll, not the key.
    Playing p;
    // With a controller present, the panel reads the hold from the controller's ragdoll and no
    // longer counts frames on its own.
    p.s.controller = std::make_unique<PlayerController>(p.s.world.player);
    PlayerRagdoll& doll = p.s.controller->ragdoll;
    doll.launch(p.s.world.player, glm::vec3(0.0f), false, false);
    // launch has to have put the player into the ragdoll state, or the panel would stay hidden and
    // the loop below would fail for another reason.
    ASSERT_TRUE(p.s.world.player.ragdolled);
    // The share is the hold over 1.5 s: 0.75 gives 50, and 3.0 would give 200 but is capped at
    // 100.
    const std::pair<float, std::string> rows[] = {{0.0f, "#get-up 0"}, {0.75f, "#get-up 50"}, {3.0f, "#get-up 100"}};
    for (const auto& [hold, mark] : rows) {
        // The hold is written directly while no key is down, so a bar that still followed the key
        // would stay at 0.
        doll.getUpHold = hold;
        p.frame();
        bool shown = false;
        for (const HudLine& l : p.of(kPanelRagdoll))
            shown = shown || l.text == mark;
        EXPECT_TRUE(shown) << mark;
    }
}

TEST(WorldScreensFrame, ChatShowsOverPlayAndOpenAtFullOpacity)
{
    Playing p;
    p.s.chat.addLine("hello");
    // drawScreensOverWorld adds to the record without clearing it, unlike frame(), so each pass
    // starts with an emptied list.
    p.drawn.clear();
    drawScreensOverWorld(p.screens);
    bool closed = false;
    for (const HudLine& l : p.drawn)
        closed = closed || l.text == "#chat";
    EXPECT_TRUE(closed);
    p.s.chat.open(false);
    p.drawn.clear();
    drawScreensOverWorld(p.screens);
    bool open = false;
    for (const HudLine& l : p.drawn)
        open = open || l.text == "#chat open";
    EXPECT_TRUE(open);
    // The box is measured while it is drawn, and mouse clicks are matched against that record, so
    // it has to be filled in after the first open frame.
    EXPECT_GT(p.s.chat.inputW, 0) << "the open console records its input box";

    // The chat is still open at this point, so the credits are picked out by their panel and not
    // by their place in the list.
    p.s.play.screens.bookcasePage = true;
    p.drawn.clear();
    drawScreensOverWorld(p.screens);
    std::vector<std::string> credits;
    for (const HudLine& l : p.drawn)
        if (l.panel == kScreenCredits)
            credits.push_back(l.text);
    // The picture is drawn with the panel, so the thanks line follows it.
    ASSERT_EQ(credits.size(), 4u);
    EXPECT_EQ(credits[0], "CRYSTAL BOOKCASE CREDITS");
    EXPECT_EQ(credits[1], "SPECIAL THANKS: VANTOSH!");
    EXPECT_EQ(credits[2], "FONT: BUILT-IN FALLBACK");
    EXPECT_EQ(credits[3], "ESC: CLOSE");
}

// The chat keeps the places of what it last drew, so that the mouse can be matched against them.
// The steps here change its state and render again, since the records are brought up to date by
// render and not by the setters.
TEST(ChatConsole, LayoutRecordsFollowWhatWasDrawn)
{
    HudRenderer hud; // no device: drawing does nothing, measuring works
    hud.begin(1280, 720, 1280, 720);
    Chat chat;
    chat.addLine("a line");
    chat.render(hud, 0);
    EXPECT_FALSE(chat.clickInput(100, 600)) << "closed: no input box";
    // -1 stands for no suggestion under the point, which keeps it apart from index 0, the first
    // one.
    EXPECT_EQ(chat.suggestionAt(100, 100), -1);

    chat.open(false);
    // Seven suggestions are more than the list shows at a time, so a window of five has to be
    // chosen.
    chat.setSuggestions({"one", "two", "three", "four", "five", "six", "seven"}, 0, 0);
    // The window puts the selection in the middle: 3 - 2 = 1, so rows 1 to 5 are shown. Index 3
    // would also fit in a window starting at 0, so the expected 1 tells centring from scrolling
    // just far enough.
    chat.suggIndex = 3;
    chat.render(hud, 0);
    EXPECT_EQ(chat.suggFirst, 1);
    EXPECT_EQ(chat.suggCount, 5);
    EXPECT_FLOAT_EQ(chat.inputX, 27);
    EXPECT_FLOAT_EQ(chat.suggRowH, 24);

    // A long input scrolls to keep the caret in view, and back for the caret at home.
    chat.clearSuggestions();
    // 250 wide letters do not fit the box, and setLine leaves the caret where the render has to
    // scroll to reach it.
    chat.setLine(std::string(250, 'w'));
    chat.render(hud, 0);
    EXPECT_GT(chat.firstVisible, 0);
    // With the caret at the start, the next render has to scroll back, or the caret would sit out
    // of view on the left.
    chat.moveHome(false);
    chat.render(hud, 0);
    EXPECT_EQ(chat.firstVisible, 0);

    // After closing, the records have to be emptied, or a click could still land on a box that is
    // no longer on screen.
    chat.close();
    chat.render(hud, 0);
    EXPECT_FLOAT_EQ(chat.inputW, 0) << "closing clears the recorded box";
    EXPECT_EQ(chat.suggCount, 0);
}

TEST(CompassBar, BearingsHeadingsAndBarPositions)
{
    // outside starts as true so that the false below must have been written by the call. The
    // second argument may also be left out, as the next position check does.
    bool outside = true;
    EXPECT_FLOAT_EQ(compassBarPosition(0, &outside), 0);
    EXPECT_FALSE(outside);
    // The bar's end stands for a quarter turn, so an eighth of a turn, 0.785 rad, lands at half:
    // 0.785 / 1.571 = 0.5.
    EXPECT_NEAR(compassBarPosition(0.7853982f), 0.5f, 1e-6f);
    // 2.6 rad is past the quarter turn of 1.571, so the position is held at the end and the flag
    // says that the place is not really there. The sign is kept for the other side.
    EXPECT_FLOAT_EQ(compassBarPosition(2.6f, &outside), 1);
    EXPECT_TRUE(outside);
    EXPECT_FLOAT_EQ(compassBarPosition(-3, &outside), -1);
    EXPECT_TRUE(outside);

    // North is -z, and the degrees run clockwise through east at +x. West comes out as 270 and not
    // as -90.
    EXPECT_NEAR(compassHeadingDegrees({0, 0, -1}), 0, 1e-4f);
    EXPECT_NEAR(compassHeadingDegrees({1, 0, 0}), 90, 1e-4f);
    EXPECT_NEAR(compassHeadingDegrees({0, 0, 1}), 180, 1e-4f);
    EXPECT_NEAR(compassHeadingDegrees({-1, 0, 0}), 270, 1e-4f);

    const glm::vec3 north{0, 0, -1}, east{1, 0, 0};
    // The offset is given as x and z. Ten east and ten north is an eighth of a turn to the right,
    // which counts as positive.
    EXPECT_NEAR(locatorBearing(north, east, {10, -10}), 0.7853982f, 1e-5f);
    // 0.3 blocks to the east would be a full quarter turn by angle alone. So close to the player
    // the direction would swing about with each step, so it is taken as straight ahead.
    EXPECT_FLOAT_EQ(locatorBearing(north, east, {0.3f, 0}), 0) << "a target on the player is straight ahead";
    // Straight behind can come out as plus or minus pi depending on the sign of a zero, hence the
    // absolute value.
    EXPECT_NEAR(std::fabs(locatorBearing(north, east, {0, 50})), 3.1415927f, 1e-5f) << "behind";
    // A view straight up has no part along the ground to measure from. The offset (0, 10) lies
    // along the fallback direction, so the bearing is 0 and not a NaN.
    EXPECT_FLOAT_EQ(locatorBearing({0, 1, 0}, {0, 0, 0}, {0, 10}), 0) << "degenerate view falls back to +z";

    // The bar spans a quarter turn to each side: a place square to the side
    // sits on the bar's end, not past it.
    for (const glm::vec2 side : {glm::vec2(50, 0), glm::vec2(-50, 0)}) {
        // Reset in each round, or the second side would pass on the value left by the first.
        outside = true;
        // The left side gives -1, so the size alone is compared.
        EXPECT_FLOAT_EQ(std::fabs(compassBarPosition(locatorBearing(north, east, side), &outside)), 1) << side.x;
        EXPECT_FALSE(outside) << side.x;
    }

    // Below a kilometre the distance is in whole metres, and above it in kilometres with one
    // decimal. NaN reads as 0 m, since it cannot be turned into a whole number.
    EXPECT_EQ(guideDistance(12.4f), "12 m");
    EXPECT_EQ(guideDistance(999.4f), "999 m");
    EXPECT_EQ(guideDistance(1250), "1.2 km");
    EXPECT_EQ(guideDistance(std::numeric_limits<float>::quiet_NaN()), "0 m");
}

// The fold runs on the time passed to update, so the steps of 0.016 s below add up to the moments
// the messages speak of.
TEST(CompassBar, LocatorFoldOpensFoldsAndReopens)
{
    LocatorFold fold;
    EXPECT_FLOAT_EQ(fold.open(), 0);
    // The first objective opens the text fully in a single step, with no slide, and counts as an
    // announcement.
    EXPECT_FLOAT_EQ(fold.update("step 1", 0.016f, false), 1);
    EXPECT_TRUE(fold.announcing());
    float t = 0;
    // 156 steps after the first one make 157 x 0.016 = 2.51 s, still inside the three seconds for
    // which an objective is announced.
    for (int i = 0; i < 156; ++i)
        t = fold.update("step 1", 0.016f, false);
    EXPECT_FLOAT_EQ(t, 1) << "still open at 2.5 s";
    // 94 more steps bring the total to 251 x 0.016 = 4.02 s: the announcement has ended and the
    // text has had time to fold away.
    for (int i = 0; i < 94; ++i)
        t = fold.update("step 1", 0.016f, false);
    EXPECT_FLOAT_EQ(t, 0) << "folded by 4 s";
    EXPECT_FALSE(fold.announcing());
    // Nineteen steps are 0.30 s, enough to open fully while the key is held. Opening by key is not
    // an announcement, so announcing stays false.
    for (int i = 0; i < 19; ++i)
        t = fold.update("step 1", 0.016f, true);
    EXPECT_FLOAT_EQ(t, 1) << "Alt brings it back";
    EXPECT_FALSE(fold.announcing());
    // After the key is let go the text gets 32 steps, 0.51 s, to fold again.
    for (int i = 0; i < 32; ++i)
        t = fold.update("step 1", 0.016f, false);
    EXPECT_FLOAT_EQ(t, 0);
    // The changed text alone starts a new announcement, with no key held, and it is open again
    // within the same 0.30 s.
    for (int i = 0; i < 19; ++i)
        t = fold.update("step 2", 0.016f, false);
    EXPECT_FLOAT_EQ(t, 1) << "a new objective reopens it";
    EXPECT_TRUE(fold.announcing());
}

TEST(CompassBar, LocatorFoldHeldOpenDoesNotAnnounce)
{
    LocatorFold fold;
    // The key is held from the first step, so the text is open at the player's wish and the fresh
    // objective does not count as announced.
    EXPECT_FLOAT_EQ(fold.update("step 1", 0.016f, true), 1);
    EXPECT_FALSE(fold.announcing()) << "held on a fresh objective";
    fold.update("step 2", 0.016f, true);
    EXPECT_FALSE(fold.announcing()) << "held on a changed objective";
    // Only 0.03 s of the new objective's three seconds have passed, so with the key released the
    // rest of its announcement still runs.
    fold.update("step 2", 0.016f, false);
    EXPECT_TRUE(fold.announcing()) << "released within three seconds";
}

TEST(CompassBar, MarkersOfThisDimensionOnly)
{
    LevelData level;
    // A new level has neither place set, so the list starts out empty.
    EXPECT_TRUE(worldMarkers(level, 0).empty());
    // The two places lie in different dimensions, so each of the two queries below must return one
    // of them and leave the other out.
    level.campfireSpawnValid = true;
    level.campfireSpawnDim = 0;
    level.campfireSpawnX = 10;
    level.campfireSpawnZ = -4;
    level.lastDeathValid = true;
    level.lastDeathDim = 1;
    level.lastDeathX = 3;
    level.lastDeathZ = 7;
    std::vector<CompassMarker> m = worldMarkers(level, 0);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].name, "Home");
    EXPECT_EQ(m[0].type, 0);
    // The stored values are block coordinates and the marker points at the block's middle: 10
    // becomes 10.5 and -4 becomes -3.5. The second component is z.
    EXPECT_EQ(m[0].pos, glm::vec2(10.5f, -3.5f));
    m = worldMarkers(level, 1);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].name, "Last death");
    EXPECT_EQ(m[0].type, 1);

    // Holding the compass draws the bar with its markers.
    Playing p;
    // The same level goes into a session whose dimension is Inferno, the one with number 1, so the
    // bar has to show the death and not the home.
    p.s.world.level = level;
    p.s.world.activeDim = DimId::Inferno;
    p.hold(items::Compass);
    p.frame();
    const std::vector<HudLine> bar = p.of(kPanelMarkers);
    ASSERT_EQ(bar.size(), 2u);
    // The mark counts the markers on the bar, and each marker then has an entry of its own.
    EXPECT_EQ(bar[0].text, "#compass 1");
    EXPECT_EQ(bar[1].text, "#Last death");
}

TEST(CompassBar, ShowsWithACompassUnlessAMiniGameRuns)
{
    // shown is checked twice for each row, against the rule itself and against a drawn frame, so
    // the panel cannot drift away from the function that decides it.
    struct Case {
        const char* name;
        void (*set)(Playing&);
        bool shown;
    };
    // A stack with a count of 0 is an empty slot even though it still names the compass. The pong
    // row holds a compass as well, so the mini-game is what hides the bar.
    const Case cases[] = {
        {"nothing held or equipped", [](Playing&) {}, false},
        {"compass held", [](Playing& p) { p.hold(items::Compass); }, true},
        {"compass in the off-hand", [](Playing& p) { p.s.world.inventory.offhand() = ItemStack{items::Compass, 1}; }, true},
        {"compass equipped", [](Playing& p) { p.s.world.inventory.compass() = ItemStack{items::Compass, 1}; }, true},
        {"second compass equipped",
         [](Playing& p) { p.s.world.inventory.compass() = ItemStack{items::SecondCompass, 1}; }, true},
        {"equipped slot empty", [](Playing& p) { p.s.world.inventory.compass() = ItemStack{items::Compass, 0}; }, false},
        {"pong over the compass",
         [](Playing& p) {
             p.hold(items::Compass);
             p.s.play.screens.pong.active = true;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playing p;
        c.set(p);
        // The rule is asked before the frame is drawn, so its answer comes from the session's
        // state alone.
        EXPECT_EQ(compassBarShown(p.s.world.inventory, p.s.play.screens), c.shown);
        p.frame();
        EXPECT_EQ(p.of(kPanelMarkers).empty(), !c.shown);
    }
}

TEST(WorldScreensFrame, PhaseBannerShowsWhileItsTimeRuns)
{
    Playing p;
    p.s.story.banner = phaseBanner(EntityType::Zuvovoz, 2);
    // The banner needs time left on its timer; the text alone would not keep it up.
    p.s.story.bannerTimer = 1.5;
    drawScreensOverWorld(p.screens);
    const std::vector<HudLine> shown = p.of(kScreenBoss);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "ZUVOVOZ SHUFFLES THE DECK");
    // Two seconds are more than the 1.5 left, so the timer runs out in one step and has to end at
    // or below zero without bringing the banner back.
    storyTimers(p.s.story, 2.0);
    // Without this the entry from the first draw would still be in the list.
    p.drawn.clear();
    drawScreensOverWorld(p.screens);
    EXPECT_TRUE(p.of(kScreenBoss).empty()) << "the banner's time is up";
}

// In Revav Ari, with no tornado alert up, the banner names the funnel cloud
// while its countdown is the soonest of the three storms'.
TEST(WorldScreensFrame, TheStormBannerNamesTheComingFunnelCloud)
{
    Playing p;
    // The storms belong to the dimension's own cataclysm system, so the dimension is made first
    // and checked to have one.
    Dimension* d = getOrCreateDimension(p.s.world, DimId::RevavAri, false);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->cataclysm);
    // The banner reads the storms of the dimension the player is in, so without this the system
    // ticked below would go unseen.
    p.s.world.activeDim = DimId::RevavAri;
    CataclysmSystem& c = *d->cataclysm;
    // The first tornadoes come before the first hurricane and tsunami: wait
    // until their lead-in begins.
    double now = 0.0;
    // Time moves on in steps of 0.1 s until the first threat shows. The cap of 10000 steps, 1000
    // s, ends the wait if none comes, and the assertion after the loop reports it.
    for (int i = 0; i < 10000 && !(c.stormThreat() > 0.0f); ++i)
        c.tick(now += 0.1, 0.1f, glm::vec3(0.5f, 70.0f, 0.5f), nullptr);
    ASSERT_GT(c.stormThreat(), 0.0f);
    // A negative countdown means that no funnel is coming. The next two checks ask for strictly
    // less, since on a tie the banner would name the other storm.
    ASSERT_GE(c.tornadoCountdown(), 0.0f);
    ASSERT_LT(c.tornadoCountdown(), c.countdown(CataclysmKind::Hurricane));
    ASSERT_LT(c.tornadoCountdown(), c.countdown(CataclysmKind::Tsunami));
    drawScreensOverWorld(p.screens);
    const std::vector<HudLine> shown = p.of(kScreenStorm);
    ASSERT_FALSE(shown.empty());
    // The wanted number is taken from the live countdown and rounded up as the banner does, so the
    // schedule may change without breaking the text.
    EXPECT_EQ(shown[0].text, "STORM WARNING: FUNNEL CLOUD IN " +
                                 std::to_string(static_cast<int>(std::ceil(c.tornadoCountdown()))) + " S");
    // One line, 18 in from the left of the centred panel, its top at 113,
    // at every screen width.
    for (const float width : {1280.0f, 300.0f}) {
        // The panel is 440 wide or the screen less 24, whichever is smaller. At 1280 it starts at
        // (1280 - 440) / 2 = 420 and the text at 438; at 300 the panel is 276 wide, starts at 12,
        // and the text sits at 30.
        p.s.hud.width = width;
        p.drawn.clear();
        drawScreensOverWorld(p.screens);
        const std::vector<HudLine> line = p.of(kScreenStorm);
        ASSERT_EQ(line.size(), 1u) << width;
        EXPECT_FLOAT_EQ(line[0].x, (width - std::min(width - 24.0f, 440.0f)) / 2.0f + 18.0f) << width;
        EXPECT_FLOAT_EQ(line[0].y, 113.0f) << width;
    }
}

// The effect row of the rabbit curse counts the hearts it took; the others
// name their strength and seconds.
TEST(WorldScreensFrame, EffectRowsCountTheRabbitCursesHearts)
{
    Playing p;
    Player& pl = p.s.world.player;
    // The curse's time is far too long to be worth showing, so its row gives the hearts instead of
    // seconds.
    pl.addEffect(EffectType::RabbitCurse, 1e9f, 0);
    // The count comes from the player's health penalty and not from the effect's strength: 6 reads
    // as 6 hearts, with no halving.
    pl.maxHealthPenalty = 6.0f;
    // Seconds are rounded up, 12.3 to 13, so a running effect does not read 0.
    pl.addEffect(EffectType::Speed, 12.3f, 0);
    drawScreensOverWorld(p.screens);
    std::vector<std::string> rows;
    for (const HudLine& l : p.of(kScreenEffects))
        rows.push_back(l.text);
    // The whole list is compared, so the order of the rows and the spaces at their ends count too.
    EXPECT_EQ(rows, (std::vector<std::string>{"RABBIT CURSE -6 HEARTS  ", "SPEED  13s"}));
}

// A world opens with the hand at rest: no swing yet, so whatever is held is
// fully charged and the core HUD draws no charge meter under the cross-hair.
TEST(HudCoreFrame, FreshHandIsFullyChargedWhateverIsHeld)
{
    // No Playing is used here, so the registries that itemOfBlock and the items' cooldowns rely on
    // are filled by hand.
    BlockRegistry::init();
    ItemRegistry::init();
    // An empty hand, a block, a tool and a sword: a start value that was full for one kind of item
    // but short of another's cooldown would fail on one of them.
    const ItemId held[] = {ITEM_NONE, itemOfBlock(BlockId::Grass), items::WoodPickaxe, items::IronSword};
    for (const ItemId id : held) {
        SCOPED_TRACE(id);
        Player player;
        Inventory inventory;
        PlayerController controller(player);
        // The controller has to be given the inventory before the charge is asked for, since the
        // held item is found through it.
        controller.inventory = &inventory;
        inventory.slot(inventory.selected) = id == ITEM_NONE ? ItemStack{} : ItemStack{id, 1};
        EXPECT_FLOAT_EQ(controller.attackCharge(), 1.0f);
        // A swing empties the meter until the item's cooldown has passed.
        controller.attackTimer = 0.0f;
        // attackTimer is the time since the last swing, so 0 means that the hand has just struck
        // and the charge starts from nothing.
        EXPECT_FLOAT_EQ(controller.attackCharge(), 0.0f);
    }
}

// The classic hotbar comes from its setting, or in a capture from the preview switch.
TEST(HudPanelFrame, TheClassicHotbarFollowsItsSettingOrTheCapturesPreview)
{
    // classic is the wanted result; the three before it are what it is worked out from: the
    // setting, or the switch together with a capture.
    struct Case {
        bool setting;
        bool previewSwitch;
        bool capture;
        bool classic;
    };
    const Case cases[] = {
        {false, false, false, false}, {true, false, false, true}, {false, true, true, true},
        {false, true, false, false}, // the switch stages captures only
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " switch " << c.previewSwitch << " capture "
                                        << c.capture);
        Playing p;
        p.s.settings.classicHotbar = c.setting;
        p.s.world.args.classicHudPreview = c.previewSwitch;
        // A path for the screenshot is what makes a run a capture. It is set only for the rows
        // that need one, since its mere presence turns the preview switch on.
        if (c.capture)
            p.s.world.args.screenshot = "capture.png";
        HudRefs h = hudRefs(p.s);
        // prepareHud is the step that works the choice out and stores it in the HUD. It is called
        // without drawing, because the stored flag is all that is compared.
        prepareHud(h);
        EXPECT_EQ(p.s.hud.classicHotbar, c.classic);
    }
}

// The held item's name stands above the stats line's panel, which tops the hearts and
// energy rows, in both hotbar styles.
TEST(HudPanelFrame, HeldItemNameClearsTheHeartsEnergyAndStatsRows)
{
    for (const bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic hotbar" : "lifted hotbar");
        Playing p;
        p.s.hud.width = 1280;
        p.s.hud.height = 720;
        // The flag is set directly on the HUD, since frame() as defined here goes straight to the
        // panels without calling prepareHud.
        p.s.hud.classicHotbar = classic;
        // The constructor noted the starting slot as the last one seen, so moving to slot 3 is the
        // change that makes the name appear. It has to come before hold, which fills the selected
        // slot.
        p.s.world.inventory.selected = 3;
        p.hold(items::WoodPickaxe);
        p.frame();
        const std::vector<HudLine> name = p.of(kPanelHeldName);
        ASSERT_EQ(name.size(), 1u);
        EXPECT_EQ(name[0].text, "WOODEN PICKAXE");
        // The top of the stats panel is 720 - 66 - 26 - 26 = 602 with the classic hotbar and 720 -
        // 66 - 52 - 26 = 576 with the lifted one.
        const float statsTop = 720 - 66 - (classic ? 26 : 52) - 26;
        // A line at this size is 12 x 1.8 = 21.6 high. With the lower limit below, the name may
        // start between 562 and 576.4 in the classic style and between 536 and 550.4 in the lifted
        // one.
        EXPECT_LE(name[0].y + 12 * 1.8f, statsTop - 4) << "the name's line ends above the stats panel";
        EXPECT_GE(name[0].y, statsTop - 40) << "and still sits just above the hotbar";
    }
}

// The frame-rate rows give way to a running mini-game (the school game's title
// and notebook counter) and the inventory's top-left box. The closed chat gives
// way to the inventory alone: over the school game, the pages and the pause menu
// it shows; an open chat shows everywhere.
// The closed chat stays in view under the mode guide and its lines age there as
// anywhere: a line of world entry runs its usual time whether the guide is up.
TEST(WorldScreensFrame, ChatShowsAndAgesUnderTheModeGuide)
{
    // Each call draws one pass, and a pass also ages the chat's lines by the session's step, so
    // asking the question moves the chat's time on.
    const auto drewChat = [](Playing& p) {
        p.drawn.clear();
        drawScreensOverWorld(p.screens);
        for (const HudLine& l : p.drawn)
            if (l.text == "#chat")
                return true;
        return false;
    };
    Playing p;
    // A long step keeps the count short: four passes are 2.0 s and the fifth makes 2.5 s.
    p.s.world.stepLength = 0.5f;
    p.s.chat.addLine("[SPAWN] Welcome back.");
    p.s.modeGuide.open = true;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(drewChat(p)) << "chat text under the guide at " << i * 0.5f << " s";
    ASSERT_FALSE(p.s.chat.lines.empty());
    // The age is checked as well as the drawing, because lines that were shown but stood still
    // under the guide would then outstay their time once it closed.
    EXPECT_NEAR(p.s.chat.lines.back().age, 2.0f, 1e-4f) << "the line ages under the guide";
    p.s.modeGuide.open = false;
    EXPECT_TRUE(drewChat(p));
    EXPECT_NEAR(p.s.chat.lines.back().age, 2.5f, 1e-4f);
}

// The first join's host check is held back while the mode guide covers the
// world, so the lines of world entry cannot push it out unseen; once the guide
// closes it is the newest line of the chat.
TEST(WorldScreensFrame, AHeldNoticeWaitsForTheModeGuideAndComesLast)
{
    Playing p;
    p.s.frame.heldNotice = "[MULTIPLAYER] First join to this host. It answered as ABCDE-12345.";
    p.s.modeGuide.open = true;
    // Taken once and used for every release below, so it has to see the guide's later changes
    // through the session.
    PlayRefs play = playRefs(p.s);
    // Each round tries to release the notice before a line of world entry is added. With the guide
    // open, none of the five tries may let it out.
    for (int i = 0; i < 5; ++i) {
        releaseHeldNotice(play);
        p.s.chat.addLine("[SPAWN] line " + std::to_string(i));
        p.s.modeGuide.open = true; // nobody dismissed it
    }
    for (const auto& line : p.s.chat.lines)
        EXPECT_EQ(line.text.find("First join"), std::string::npos) << "shown under the guide";
    p.s.modeGuide.open = false;
    // The guide is closed, so this call puts the notice into the chat, after the five lines that
    // came before it.
    releaseHeldNotice(play);
    ASSERT_FALSE(p.s.chat.lines.empty());
    EXPECT_EQ(p.s.chat.lines.back().text, "[MULTIPLAYER] First join to this host. It answered as ABCDE-12345.");
    EXPECT_TRUE(p.s.frame.heldNotice.empty());
    // A further call finds the held text empty and adds nothing: five lines and one notice stay
    // six.
    releaseHeldNotice(play);
    EXPECT_EQ(p.s.chat.lines.size(), 6u) << "shown once";
}

// The debug suite's rows start below the tutorial's card, and give way, with its
// panels, to the inventory as the frame-rate rows do.
TEST(WorldScreensFrame, DebugRowsClearTheTutorialCardAndGiveWayToTheInventory)
{
    // Each flag switches on one part of the setup, and the expected results below are worked out
    // from the same flags.
    const struct {
        const char* name;
        bool tutorial;
        bool finale;   // beside the star altar: the six-line lesson card
        bool inventory;
    } cases[] = {
        {"a plain world", false, false, false},
        {"a tutorial stage", true, false, false},
        {"the tutorial's finale lesson", true, true, false},
        {"the inventory open", false, false, true},
        {"the inventory open in the tutorial", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Playing p;
        p.s.debugSuite.overlayVisible = true;
        // The views are all switched off first, so the rows counted below belong to the overview
        // and the result does not depend on which views start out on.
        p.s.debugSuite.enabled.fill(false);
        p.s.debugSuite.enabled[static_cast<size_t>(DebugView::Overview)] = true;
        if (c.tutorial) {
            p.s.world.seed = TutorialWorld::kSeed;
            p.s.world.level.tutorialStage = 2;
        }
        if (c.finale)
            p.s.world.player.pos = {0.5f, 66.0f, 56.5f};
        if (c.inventory) {
            p.s.inventoryScreen = std::make_unique<InventoryScreen>(p.s.world.inventory, p.s.settings);
            p.s.inventoryScreen->open(false);
        }
        p.frame();
        // 0 stands for no card. Each of the card's lines reaches 22 below its y, and the lowest of
        // them is the card's bottom.
        float cardBottom = 0.0f;
        for (const HudLine& l : p.of(kPanelTutorial))
            cardBottom = std::max(cardBottom, l.y + 22.0f);
        // This also holds with the inventory open: the tutorial's card stays while the debug rows
        // go.
        EXPECT_EQ(cardBottom > 0.0f, c.tutorial) << "the tutorial's card";
        if (c.finale) {
            EXPECT_EQ(p.of(kPanelTutorial).size(), 6u) << "the lesson card";
        }
        // The card was measured from the frame before. The overlays are drawn by a call of their
        // own, into an emptied list, so the two cannot be mixed up.
        p.drawn.clear();
        HudRefs h = hudRefs(p.s);
        drawDiagnosticOverlays(h);
        // The largest float lets the first row found set the minimum.
        float top = std::numeric_limits<float>::max();
        int rows = 0;
        // The rows are known by how they begin, since the rest of their text may vary.
        for (const HudLine& l : p.drawn)
            if (l.text.rfind("TEVAK 2 DEBUG", 0) == 0 || l.text.rfind("TAP F3:", 0) == 0) {
                top = std::min(top, l.y);
                ++rows;
            }
        EXPECT_EQ(rows, c.inventory ? 0 : 2) << "the overview's first and last rows";
        if (rows > 0) {
            // Without a card the bottom is 0 and this holds for any row on the screen, so it bites
            // in the tutorial rows.
            EXPECT_GE(top, cardBottom) << "a debug row over the tutorial's card";
        }
    }
}

TEST(WorldScreensFrame, ChatAndFrameRateGiveWayToMiniGamesAndTheInventory)
{
    // The flag picks which of the two drawing calls is run. Texts are matched by their beginning,
    // so #chat finds the open chat too, while #chat open finds the open one alone.
    const auto drew = [](Playing& p, const std::string& what, bool overlay) {
        p.drawn.clear();
        HudRefs h = hudRefs(p.s);
        if (overlay)
            drawDiagnosticOverlays(h);
        else
            drawScreensOverWorld(p.screens);
        for (const HudLine& l : p.drawn)
            if (l.text.rfind(what, 0) == 0)
                return true;
        return false;
    };
    {
        Playing p;
        p.s.chat.addLine("hello");
        p.s.frame.overlayLevel = 1;
        // Both are seen in plain play first. Without this the later absence could come from a
        // setup that draws neither.
        EXPECT_TRUE(drew(p, "#chat", false));
        EXPECT_TRUE(drew(p, "FPS ", true));
        p.s.play.screens.school.start(p.s.world.now);
        // If the game had not opened, the checks after it would be made against plain play.
        ASSERT_TRUE(p.s.play.screens.school.open());
        EXPECT_TRUE(drew(p, "#chat", false)) << "chat lines over the school game";
        EXPECT_FALSE(drew(p, "FPS ", true)) << "the frame rate over the notebook counter";
        p.s.chat.open(false);
        EXPECT_TRUE(drew(p, "#chat open", false)) << "an open chat is the player's own choice";
    }
    // Each cover gets a session of its own, so one page left open cannot stand in for the next.
    for (const char* cover : {"the stats page", "the bookcase page", "the pause menu"}) {
        SCOPED_TRACE(cover);
        Playing p;
        p.s.chat.addLine("hello");
        if (std::string(cover) == "the stats page")
            p.s.play.screens.stats.open = true;
        else if (std::string(cover) == "the bookcase page")
            p.s.play.screens.bookcasePage = true;
        else
            p.s.frame.gameState = GameState::Paused;
        EXPECT_TRUE(drew(p, "#chat", false));
    }
    {
        Playing p;
        p.s.frame.overlayLevel = 1;
        p.s.chat.addLine("hello");
        p.s.inventoryScreen = std::make_unique<InventoryScreen>(p.s.world.inventory, p.s.settings);
        p.s.inventoryScreen->open(false);
        EXPECT_FALSE(drew(p, "FPS ", true)) << "the frame rate over the inventory's top-left box";
        // The match by beginning makes this stricter: neither the closed nor the open chat may be
        // there.
        EXPECT_FALSE(drew(p, "#chat", false)) << "closed chat lines under the inventory";
        p.s.chat.open(false);
        EXPECT_TRUE(drew(p, "#chat open", false)) << "unless the chat's input is open";
    }
}

// The trail card greets a world the first time it runs in its overworld, not
// at every load of a world played before.
TEST(HudPanelRules, TheTrailCardComesTheFirstTimeAWorldRunsInItsOverworld)
{
    // The rule is a plain function of four values, so the rows need no session. 1.5 s and 9.5 s of
    // play lie on either side of the card's nine seconds.
    const struct {
        const char* name;
        bool overworld, journal, tutorial;
        float playTime;
        bool due;
    } cases[] = {
        {"a new world", true, true, false, 0.0f, true},
        {"a new world a moment in", true, true, false, 1.5f, true},
        {"a world played before, loaded again", true, true, false, 300.0f, false},
        {"after the card's nine seconds", true, true, false, 9.5f, false},
        {"another dimension", false, true, false, 0.0f, false},
        {"no journal", true, false, false, 0.0f, false},
        {"the tutorial world", true, true, true, 0.0f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trailCardDue(c.overworld, c.journal, c.tutorial, c.playTime), c.due) << c.name;
}

// Sol's carrying panel names what the hands hold and shows its icon, a joined
// game's from the host's creatures it is shown, the host's from its own.
TEST(HudPanelFrame, SolCarryingPanelNamesWhatTheHandsHold)
{
    // block tells the two kinds of load apart: Air means that a creature is carried, and any other
    // block is the load itself.
    struct Case {
        const char* name;
        bool joined;
        bool shown; // the carried creature is among those this game holds
        BlockId block;
        std::vector<std::string> drawn; // after "CARRYING"
    };
    // A guest who has not been shown the creature yet gets the bare word CREATURE and no icon, in
    // place of an empty panel.
    const Case cases[] = {
        {"the host carries a pig", false, true, BlockId::Air, {"#icon pig_spawn_egg", "PIG"}},
        {"a guest carries the host's pig", true, true, BlockId::Air, {"#icon pig_spawn_egg", "PIG"}},
        {"a guest's pig not yet shown", true, false, BlockId::Air, {"CREATURE"}},
        {"a carried block", false, false, BlockId::Stone, {"#icon stone", "STONE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playing p;
        p.s.world.player.mode = GameMode::Sol;
        Dimension* d = getOrCreateDimension(p.s.world, DimId::Overworld, false);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->entities);
        // The cow comes first so that the pig is not the first creature in the list; a lookup that
        // ignored the id would name the cow.
        d->entities->spawn(EntityType::Cow, {12, 70, -20});
        d->entities->spawn(EntityType::Pig, {11, 70, -20});
        // Spawned creatures wait in a pending list, so they are flushed before the list is read.
        // The pig was spawned last and is at the back.
        d->entities->flushPending();
        const uint32_t pigId = d->entities->entities().back().netId;
        ASSERT_NE(pigId, 0u);
        // The creatures are copied to the client before the dimension's own are cleared. In the
        // other order there would be nothing left to copy, and with no clearing the name could
        // come from the wrong list.
        if (c.joined) {
            p.s.frame.client = std::make_unique<net::Client>();
            if (c.shown)
                p.s.frame.client->entities = d->entities->entities();
            d->entities->mutableEntities().clear(); // a guest's own copy holds none of them
        }
        p.s.controller = std::make_unique<PlayerController>(p.s.world.player);
        // Just one of the two loads is set, as the hands hold either a block or a creature. The
        // creature is kept by its net id, the number that the host and its guests share.
        if (c.block != BlockId::Air)
            p.s.controller->carriedBlock = c.block;
        else
            p.s.controller->carriedMob = pigId;
        p.frame();
        std::vector<std::string> texts;
        for (const HudLine& l : p.of(kPanelCarrying))
            texts.push_back(l.text);
        // front() and begin() + 1 need at least one entry, so an empty panel ends the test here.
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), "CARRYING");
        EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), c.drawn);
    }
}

namespace tevak2 {

// The open inventory screen is drawn with the player's own skin in its
// equipment pane, classic or slim as the skin is.
TEST(WorldScreensFrame, TheInventoryScreenIsDrawnWithThePlayersSkin)
{
    Playing p;
    p.s.inventoryScreen = std::make_unique<InventoryScreen>(p.s.world.inventory, p.s.settings);
    p.s.inventoryScreen->open(false);
    // Drawing the screens is what hands the skin to the inventory screen, so the fields are read
    // after this call.
    drawScreensOverWorld(p.screens);
    // The skin is resolved the way the player's own is, with no other player's skin given and the
    // classic model as the one to fall back on.
    const PlayerSkinRenderer::ResolvedSkin mine = p.s.skins.resolve(nullptr, PlayerSkin::Model::Classic);
    // The texture must exist, or two null pointers would compare equal below and prove nothing.
    ASSERT_NE(mine.texture, nullptr);
    EXPECT_EQ(p.s.inventoryScreen->skinTexture_, mine.texture);
    EXPECT_EQ(p.s.inventoryScreen->skinSlim_, mine.model == PlayerSkin::Model::Slim);
}

} // namespace tevak2
