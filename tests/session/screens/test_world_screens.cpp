// What main builds for the screens over the world: the minimap's columns and
// marker, the boss bar's choice, the effect rows and the instrument keyboard.

#include "block/BlockId.h"
#include "block/TileTables.h"
#include "entity/Entity.h"
#include "entity/MobData.h"
#include "server/MobReplication.h"
#include "session/hud/HudPanels.h"
#include "session/play/Instrument.h"
#include "session/screens/WorldScreens.h"
#include "session/story/StoryStep.h"
#include "entity/Player.h"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace tevak2;

// Feeds hand-built mobs, timers, colours and screen points to the functions behind the overlays,
// then compares the text, numbers and positions they return. Each test builds its own inputs and
// shares no state with the others, so their order does not matter. Boss and gang maxima are read
// from mobDef, so retuning a mob's health leaves those checks valid. Titles, screen coordinates
// and tile numbers are pinned as literals and must change together with the layout, the wording or
// the atlas.
TEST(WorldScreens, MinimapReachesSixtyBlocksEachWayWithNorthUp)
{
    // The third argument is the row and runs along z, the fourth is the column and runs along x.
    // Cells lie 4 blocks apart in a 31 by 31 grid: column 30 gives 100 - 60 + 4 * 30 = 160. The
    // first three checks use equal indices and would pass with the two swapped; only the 0, 30
    // case catches that.
    EXPECT_EQ(minimapColumn(100, -37, 0, 0), glm::ivec2(40, -97));
    EXPECT_EQ(minimapColumn(100, -37, 30, 30), glm::ivec2(160, 23));
    EXPECT_EQ(minimapColumn(100, -37, 15, 15), glm::ivec2(100, -37)) << "the player sits in the centre cell";
    EXPECT_EQ(minimapColumn(0, 0, 0, 30), glm::ivec2(60, -60)) << "row 0 is the far north";

    // The border follows the overall brightness and not the strongest channel: a blue of 0.9 with
    // little red and green still counts as dark and gets white.
    EXPECT_EQ(minimapMarkerBorder({0.9f, 0.9f, 0.8f, 1}), glm::vec4(0, 0, 0, 1)) << "bright ground: black border";
    EXPECT_EQ(minimapMarkerBorder({0.1f, 0.3f, 0.9f, 1}), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(minimapMarkerBorder({0.02f, 0.03f, 0.025f, 0.94f}), glm::vec4(1, 1, 1, 1)) << "unloaded cell";

    // The direction is normalised and then scaled to 8 units from the centre at (78, 132), so
    // lengths of 3 and 0.5 reach equally far. A direction close to zero leaves the mark in the
    // centre, because normalising a zero vector would give NaN.
    EXPECT_EQ(minimapFacingMark({0, 0}), glm::vec2(78, 132));
    EXPECT_EQ(minimapFacingMark({0.00005f, 0}), glm::vec2(78, 132));
    const glm::vec2 east = minimapFacingMark({3, 0});
    EXPECT_NEAR(east.x, 86, 1e-4f);
    EXPECT_NEAR(east.y, 132, 1e-4f);
    const glm::vec2 north = minimapFacingMark({0, -0.5f});
    EXPECT_NEAR(north.y, 124, 1e-4f);
}

TEST(WorldScreens, OnlyTheNearestBossWithinReachGetsABar)
{
    auto mob = [](EntityType t, float x, float z, float health) {
        Entity e;
        e.type = t;
        e.pos = {x, 64, z};
        e.health = health;
        return e;
    };
    const glm::vec3 player{0, 70, 0};
    // An empty title is the sign for no bar, so ordinary mobs must leave it empty however near
    // they stand.
    EXPECT_TRUE(nearestBossBar({mob(EntityType::Cow, 1, 1, 5)}, player).title.empty());
    EXPECT_TRUE(nearestBossBar({mob(EntityType::Zorvek, 81, 0, 5)}, player).title.empty()) << "beyond 80 blocks";

    // The Zorvek comes first in the list but is 50 blocks away against 30, so the choice must rest
    // on distance and not on list order.
    BossBar bar = nearestBossBar({mob(EntityType::Zorvek, 50, 0, 10), mob(EntityType::SleepyStar, 0, 30, 7)}, player);
    EXPECT_EQ(bar.title, "SLEEPY STAR");
    EXPECT_FLOAT_EQ(bar.health, 7);
    EXPECT_FLOAT_EQ(bar.maxHealth, mobDef(EntityType::SleepyStar).maxHealth);
    EXPECT_FALSE(bar.finalBoss);

    // The dead boss is the nearer one at 5 blocks; skipping it must let the search go on to the
    // living one at 60, which is still within reach.
    std::vector<Entity> dead = {mob(EntityType::Zuvovoz, 5, 0, 0), mob(EntityType::Zorvek, 60, 0, 10)};
    dead[0].alive = false;
    bar = nearestBossBar(dead, player);
    EXPECT_EQ(bar.title, "Z O R V E K") << "a dead boss gets no bar";
    EXPECT_TRUE(bar.finalBoss);

    // The raid shares one bar over every raider in reach.
    bar = nearestBossBar({mob(EntityType::HomeroomRaider, 10, 0, 4), mob(EntityType::HomeroomRaider, 20, 0, 6),
                          mob(EntityType::HomeroomRaider, 200, 0, 9)},
                         player);
    EXPECT_EQ(bar.title, "HOMEROOM RAID");
    // 4 + 6 = 10, and the maximum counts two raiders. The one at 200 blocks adds to neither sum,
    // or the bar would look emptier than the fight in reach.
    EXPECT_FLOAT_EQ(bar.health, 10);
    EXPECT_FLOAT_EQ(bar.maxHealth, 2 * mobDef(EntityType::HomeroomRaider).maxHealth);
}

TEST(WorldScreens, ZorvekGangBarAndShieldedVantosh)
{
    auto mob = [](EntityType t, float x, float health, bool shielded = false) {
        Entity e;
        e.type = t;
        e.pos = {x, 64, 0};
        e.health = health;
        e.shielded = shielded;
        return e;
    };
    const glm::vec3 player{0, 70, 0};
    // The gang counts wherever it stands in the dimension; dead members do not.
    std::vector<Entity> deck = {mob(EntityType::Zorvek, 5, 100, true), mob(EntityType::Orange, 300, 3),
                                mob(EntityType::HomeroomRaider, 40, 2), mob(EntityType::MiniSleepyStar, 60, 1),
                                mob(EntityType::MiniSleepyStar, 61, 9)};
    deck.back().alive = false;
    BossBar bar = nearestBossBar(deck, player);
    EXPECT_EQ(bar.title, "Z O R V E K");
    // 3 + 2 + 1 = 6. The Orange at 300 blocks counts although the boss itself must be within 80,
    // and the dead star's 9 is left out.
    EXPECT_FLOAT_EQ(bar.gangHealth, 6);
    // Only living members add to the maximum, so a death shrinks both sums and the bar does not
    // keep the lost member's share.
    EXPECT_FLOAT_EQ(bar.gangMaxHealth, mobDef(EntityType::Orange).maxHealth +
                                           mobDef(EntityType::HomeroomRaider).maxHealth +
                                           mobDef(EntityType::MiniSleepyStar).maxHealth);
    EXPECT_TRUE(bar.gangShield);

    deck[0].shielded = false;
    EXPECT_FALSE(nearestBossBar(deck, player).gangShield) << "hits count again: no line";
    // Only the Zorvek remains. Its shielded flag is set again, yet the shield line must stay off,
    // since it also needs a living gang.
    deck.resize(1);
    deck[0].shielded = true;
    bar = nearestBossBar(deck, player);
    EXPECT_FLOAT_EQ(bar.gangMaxHealth, 0) << "no gang, no second bar";
    EXPECT_FALSE(bar.gangShield);

    // Other bosses carry no gang bar; a shielded Vantosh names its minions.
    bar = nearestBossBar({mob(EntityType::SleepyStar, 5, 10), mob(EntityType::Orange, 9, 3)}, player);
    // The Orange stands near and alive, but its health is gathered only when the chosen boss is
    // the one with the gang.
    EXPECT_FLOAT_EQ(bar.gangMaxHealth, 0);
    EXPECT_EQ(nearestBossBar({mob(EntityType::Vantosh, 5, 10)}, player).title, "V A N T O S H");
    EXPECT_EQ(nearestBossBar({mob(EntityType::Vantosh, 5, 10, true)}, player).title,
              "V A N T O S H  -  SHIELDED BY ITS MINIONS");
}

TEST(WorldScreens, PhaseBannerFadesInAndOut)
{
    // Comparisons with NaN are false, so a plain range check can let it through; it must end as an
    // invisible banner.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Both fades last 0.35 seconds: 0.175 seconds after the start gives 0.5, and 0.07 seconds
    // before the end gives 0.07 / 0.35 = 0.2. Time left beyond the full length draws nothing, just
    // like time below zero.
    const struct {
        double left;
        float alpha;
    } cases[] = {{kBannerSeconds, 0.0f}, {kBannerSeconds - 0.175, 0.5f}, {1.4, 1.0f}, {0.35, 1.0f},
                 {0.07, 0.2f},           {0.0, 0.0f},                     {-1.0, 0.0f}, {nan, 0.0f},
                 {99.0, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(phaseBannerAlpha(c.left), c.alpha, 1e-5f) << c.left;
}

TEST(WorldScreens, EffectRowsNameStrengthAndSeconds)
{
    // Seconds are rounded up, so 11.2 shows as 12 and a running effect never reads 0s. The
    // amplifier counts from zero, so 1 reads +2 DMG; Poison at 3 shows no strength at all.
    struct Case {
        EffectType type;
        int amplifier;
        float left;
        float hearts;
        std::string text; // after the effect's name
    } cases[] = {
        {EffectType::Speed, 0, 11.2f, 0, "  12s"},
        {EffectType::Poison, 3, 0.5f, 0, "  1s"},
        {EffectType::DungeonFire, 1, 3.0f, 0, " +2 DMG  3s"},
        {EffectType::DungeonWater, 0, 2.5f, 0, " +1 DMG  3s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(effectRowText(static_cast<uint8_t>(c.type), c.amplifier, c.left, c.hearts),
                  effectName(c.type) + c.text);
    // The curse takes its strength from the hearts argument, and with a huge time left the seconds
    // are dropped while the two spaces before them stay.
    EXPECT_EQ(effectRowText(static_cast<uint8_t>(EffectType::RabbitCurse), 0, 1e9f, 4), "RABBIT CURSE -4 HEARTS  ");
}

TEST(Instrument, KeysBarsAndPitches)
{
    EXPECT_EQ(instrumentNoteForKey('Z'), 0);
    EXPECT_EQ(instrumentNoteForKey('M'), 11);
    EXPECT_EQ(instrumentNoteForKey(','), 12);
    EXPECT_EQ(instrumentNoteForKey('Q'), 17);
    EXPECT_EQ(instrumentNoteForKey(']'), 36);
    EXPECT_EQ(instrumentNoteForKey('A'), -1);
    // Notes are equal-tempered semitones: each 12 steps double the pitch, so note 36 is 261.6256 *
    // 8, about 2093. The tolerance widens with the frequency to allow for float error.
    EXPECT_NEAR(instrumentFrequency(0), 261.6256f, 1e-3f);
    EXPECT_NEAR(instrumentFrequency(12), 523.2512f, 1e-2f);
    EXPECT_NEAR(instrumentFrequency(36), 2093.005f, 0.05f);
    EXPECT_STREQ(instrumentNoteName(24), "C6");
    // Note 13 is a sharp, one semitone above a C, and has an empty name rather than a null one.
    EXPECT_STREQ(instrumentNoteName(13), "");

    // 1280 x 720: panel 940 wide at x 170, pitch 884 / 37; bar bottoms at 445.
    const float pitch = 884.0f / 37.0f;
    for (int i : {0, 5, 36}) {
        // 28 is the panel's inner margin, as 940 - 2 * 28 = 884. The extra 2 moves the point just
        // inside the bar's left edge; for bar 5 it lands at about 319.5.
        const float x = 170 + 28 + pitch * static_cast<float>(i) + 2;
        EXPECT_EQ(instrumentBarAt(1280, 720, {x, 440}), i);
        EXPECT_EQ(instrumentBarAt(1280, 720, {x, 446}), -1) << "below the bars";
    }
    EXPECT_EQ(instrumentBarAt(1280, 720, {170 + 28 + pitch * 36 + 2, 445 - 100}), -1) << "above the shortest bar";
    EXPECT_EQ(instrumentBarAt(1280, 720, {100, 440}), -1);
}

TEST(HudPanels, LastDeathDirectionDistanceAndPosition)
{
    // Distance is three-dimensional and rounded: 20 west, 20 north and 4 down is 28.57, shown as
    // 29, where the flat 28.28 would show 28. Coordinates are floored, so -9.5 becomes -10.
    struct Case {
        glm::vec3 death;
        const char* line;
    } cases[] = {
        {{11.5f, 64, 11.5f}, "LAST DEATH HERE  D 1  XYZ 11 64 11"}, // 1 east, 1 south
        {{10.5f, 64, 20.5f}, "LAST DEATH S  D 10  XYZ 10 64 20"},
        {{10.5f, 64, 0.5f}, "LAST DEATH N  D 10  XYZ 10 64 0"},
        {{-9.5f, 60, -9.5f}, "LAST DEATH NW  D 29  XYZ -10 60 -10"},
        {{13.6f, 64, 7.4f}, "LAST DEATH NE  D 4  XYZ 13 64 7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lastDeathLine({10.5f, 64, 10.5f}, c.death), c.line);
    EXPECT_EQ(deathDirection(2.0f, -2.0f), "HERE") << "2 blocks is still here";
}

TEST(HudPanels, HeldNamesAndLiquidOverlays)
{
    EXPECT_EQ(heldItemLabel("iron_pickaxe"), "IRON PICKAXE");
    EXPECT_EQ(heldItemLabel(""), "");
    // Null must be caught before a string is built from it, which would be undefined behaviour.
    EXPECT_EQ(heldItemLabel(nullptr), "");
    EXPECT_EQ(liquidOverlayFor(16).tile, 19) << "lava";
    EXPECT_FLOAT_EQ(liquidOverlayFor(16).a, 0.30f);
    EXPECT_EQ(liquidOverlayFor(108).tile, 276);
    EXPECT_EQ(liquidOverlayFor(137).tile, 463);
    EXPECT_EQ(liquidOverlayFor(95).tile, 256);
    EXPECT_EQ(liquidOverlayFor(9).tile, 18) << "water and anything else";
}

// The overlays are drawn from the block atlas: each tile must be a picture the
// liquid (or the fire block) itself wears, not some other block's.
TEST(HudPanels, OverlayTilesAreTheirBlocksOwnPictures)
{
    struct Row {
        BlockId block;
        int tile;
    };
    // Blocks are passed by enum value here, so a renumbered BlockId that no longer matches the
    // overlay's cases shows up as a foreign tile.
    const Row rows[] = {
        {BlockId::Water, liquidOverlayFor(static_cast<int>(BlockId::Water)).tile},
        {BlockId::Lava, liquidOverlayFor(static_cast<int>(BlockId::Lava)).tile},
        {BlockId::Sludge, liquidOverlayFor(static_cast<int>(BlockId::Sludge)).tile},
        {BlockId::SulfuricWater, liquidOverlayFor(static_cast<int>(BlockId::SulfuricWater)).tile},
        {BlockId::WateryStool, liquidOverlayFor(static_cast<int>(BlockId::WateryStool)).tile},
        {BlockId::Fire, kBurningFlameTile},
    };
    for (const Row& r : rows) {
        const uint16_t* faces = kBlockFaceTiles[static_cast<size_t>(r.block)];
        // The end pointer means not found among the six faces; a match on one face is enough.
        EXPECT_NE(std::find(faces, faces + 6, static_cast<uint16_t>(r.tile)), faces + 6)
            << "block " << static_cast<int>(r.block) << " tile " << r.tile;
    }
}

TEST(WorldScreens, TuningWheelDescribesTheHoveredEntry)
{
    std::vector<JorvTuningWheel::Entry> entries(3);
    entries[0].sample = 1;
    entries[1].fromInventory = true;
    entries[1].block = 99;
    entries[2].sample = 7; // past the sample list
    const std::vector<JorvSample> samples(2);
    const std::string inventory = jorvWheelHoverText(entries, 1, samples);
    // A shorter text would make the subtraction below wrap around and substr throw, so the test
    // stops here first.
    ASSERT_GE(inventory.size(), 17u);
    EXPECT_EQ(inventory.substr(inventory.size() - 17), " (FROM INVENTORY)") << "an inventory block, not yet a sample";
    EXPECT_EQ(jorvWheelHoverText(entries, 0, samples).find("INVENTORY"), std::string::npos);
    // Two indices lie before the list and 3 lies just past it; 2 is a real entry whose sample
    // number 7 exceeds the two samples.
    for (const int hovered : {-2, -1, 2, 3})
        EXPECT_TRUE(jorvWheelHoverText(entries, hovered, samples).empty()) << "hovered " << hovered;
}

TEST(WorldScreens, FinalBossCardsFadeThroughTheEntranceAndTheDefeat)
{
    StoryState ark;
    EXPECT_TRUE(finalBossCard(ark).title.empty()) << "no fight, no defeat: no card";

    ark.fight = true;
    ark.bossType = EntityType::Zuvovoz;
    // The timer holds the seconds left: 6.5 is the entrance's start, 3.0 its fully shown middle
    // and 0 its end, even while the fight flag stays set.
    ark.introTimer = 6.5;
    FinalBossCard card = finalBossCard(ark);
    EXPECT_EQ(card.title, "ZUVOVOZ");
    EXPECT_EQ(card.subtitle, "THE FINAL BOSS");
    EXPECT_TRUE(card.skipHint);
    EXPECT_FLOAT_EQ(card.alpha, 0.0f) << "the card fades in";
    ark.introTimer = 3.0;
    EXPECT_FLOAT_EQ(finalBossCard(ark).alpha, 1.0f);
    ark.bossType = EntityType::Zorvek;
    card = finalBossCard(ark);
    EXPECT_EQ(card.title, "ZORVEK");
    EXPECT_EQ(card.subtitle, "FLOOD-GOD OF THE ARK");
    ark.introTimer = 0.0;
    EXPECT_TRUE(finalBossCard(ark).title.empty()) << "skipped or over: the card goes";

    ark.fight = false;
    ark.bossType = EntityType::Zuvovoz;
    ark.defeatTimer = 2.5;
    card = finalBossCard(ark);
    EXPECT_EQ(card.title, "ZUVOVOZ DEFEATED");
    EXPECT_EQ(card.subtitle, "THE FLOOD RECEDES");
    EXPECT_FALSE(card.skipHint);
    EXPECT_FLOAT_EQ(card.alpha, 1.0f);
    // The fade-out lasts 0.6 seconds, so 0.3 left gives half.
    ark.defeatTimer = 0.3;
    EXPECT_NEAR(finalBossCard(ark).alpha, 0.5f, 1e-5f) << "and fades out";
}

// A joined game draws its bars from the host's mobs as they reach its mirror:
// the shield of Vantosh and of Zorvek's gang reads there as on the host.
TEST(WorldScreens, AGuestsBossBarReadsTheHostsShield)
{
    // The mob goes through the replicated state and back, so a flag missing from either conversion
    // fails here.
    const auto mirrored = [](EntityType t, float x, bool shielded) {
        Entity e;
        e.type = t;
        e.pos = {x, 64, 0};
        e.health = mobDef(t).maxHealth * 0.4f;
        e.shielded = shielded;
        return entityOfMobState(mobStateOf(e, DimId::Overworld));
    };
    const glm::vec3 player{0, 70, 0};
    EXPECT_EQ(nearestBossBar({mirrored(EntityType::Vantosh, 5, true)}, player).title,
              "V A N T O S H  -  SHIELDED BY ITS MINIONS");
    EXPECT_EQ(nearestBossBar({mirrored(EntityType::Vantosh, 5, false)}, player).title, "V A N T O S H");
    // The Orange is needed because the shield line appears only with a living gang member.
    const std::vector<Entity> deck = {mirrored(EntityType::Zorvek, 5, true), mirrored(EntityType::Orange, 30, false)};
    EXPECT_TRUE(nearestBossBar(deck, player).gangShield) << "the gang line on the guest's screen";
}
