// The survival rules walked over every mode, difficulty, guard and rage level, and the attribute and
// name tables over every row and one past. The hunger and healing clock is checked against worked
// values; the blows and the tables keep each step's whole state written out, so a changed threshold,
// rate, cap or guard shows as the rows it moved.

#include "block/BlockId.h"
#include "entity/Player.h"
#include "player/Survival.h"
#include "world/DimId.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace tevak2 {
namespace {

std::string bodyRow(const char* what, const Player& p)
{
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "%-22s hp %.3f food %.2f harm %d invuln %.2f hurt %.2f rage %d %.2f %s heal %.2f hungry %.2f\n",
                  what, static_cast<double>(p.health), static_cast<double>(p.hunger), static_cast<int>(p.lastHarm),
                  static_cast<double>(p.invulnTime), static_cast<double>(p.hurtTime), p.rageLevel,
                  static_cast<double>(p.rageTime), p.rageHold ? "held" : "free", static_cast<double>(p.healTimer),
                  static_cast<double>(p.hungerTimer));
    return buf;
}

// A change detector: the record holds the whole body after each blow and fall.
TEST(SurvivalLedger, BlowsAndFallsInEveryModeAndUnderEachGuardRecord)
{
    std::string text;
    for (int m = 0; m < kGameModeCount; ++m) {
        Player p;
        p.mode = static_cast<GameMode>(m);
        text += std::string(gmName(p.mode)) + "\n";
        char what[64];
        std::snprintf(what, sizeof what, "  blow 4 -> %.2f", static_cast<double>(Survival::damage(p, 4.0f, HarmKind::Lava)));
        text += bodyRow(what, p);
        Survival::onLanded(p, 6.0f, 0.0f);
        text += bodyRow("  fell 6", p);
    }

    // Each fall distance around the safe height, with the fall attribute at several values.
    for (const float attr : {0.0f, 0.5f, 1.0f, 2.5f}) {
        for (const float fall : {0.0f, 2.99f, 3.0f, 3.01f, 4.0f, 7.5f, 22.0f, 23.0f, 24.0f}) {
            Player p;
            p.attributes.set(AttributeId::FallDamage, attr);
            Survival::onLanded(p, fall, 0.0f);
            char what[64];
            std::snprintf(what, sizeof what, "x%.1f fell %.2f", static_cast<double>(attr), static_cast<double>(fall));
            text += bodyRow(what, p);
        }
    }
    {
        Player p;
        Survival::onLanded(p, std::numeric_limits<float>::quiet_NaN(), 0.0f);
        text += bodyRow("fell nan", p);
    }

    // The guards: each absorbs a fall; the floor holds only a body above it.
    struct Guard {
        const char* what;
        float invuln;
        bool noFall;
        bool negated;
        float startHealth;
        float floor;
        float rage;
    };
    const Guard guards[] = {
        {"invulnerable", 0.5f, false, false, 20.0f, 0.0f, 0.0f},
        {"boots", 0.0f, true, false, 20.0f, 0.0f, 0.0f},
        {"negated once", 0.0f, false, true, 20.0f, 0.0f, 0.0f},
        {"floor 2 above", 0.0f, false, false, 20.0f, 2.0f, 0.0f},
        {"floor 2 at", 0.0f, false, false, 2.0f, 2.0f, 0.0f},
        {"floor 5 below", 0.0f, false, false, 3.0f, 5.0f, 0.0f},
        {"floor 30 over", 0.0f, false, false, 20.0f, 30.0f, 0.0f},
        {"raged", 0.0f, false, false, 20.0f, 0.0f, 10.0f},
        {"raged floor 4", 0.0f, false, false, 20.0f, 4.0f, 10.0f},
    };
    for (const Guard& g : guards) {
        Player p;
        p.invulnTime = g.invuln;
        p.noFallDamage = g.noFall;
        p.fallDamageNegated = g.negated;
        p.health = g.startHealth;
        p.rageTime = g.rage;
        p.rageLevel = g.rage > 0.0f ? 1 : 0;
        Survival::onLanded(p, 12.0f, g.floor);
        text += bodyRow(g.what, p);
        // The negation was for one landing: the next fall hurts unless another guard holds.
        Survival::onLanded(p, 5.0f, 0.0f);
        text += bodyRow("  then fell 5", p);
        const float blow = Survival::damage(p, 3.0f, HarmKind::Burning);
        char what[64];
        std::snprintf(what, sizeof what, "  then blow 3 -> %.2f", static_cast<double>(blow));
        text += bodyRow(what, p);
    }

    // A blow that takes nothing leaves the blame where it was.
    {
        Player p;
        p.lastHarm = HarmKind::Drowning;
        Survival::damage(p, 0.0f, HarmKind::Fire);
        text += bodyRow("blow 0", p);
        Survival::damage(p, -2.0f, HarmKind::Fire);
        text += bodyRow("blow -2", p);
        Survival::damage(p, 25.0f);
        text += bodyRow("blow 25", p);
    }
    testsupport::expectMatchesRecord("survival_blows", text);
}

TEST(SurvivalLedger, RageDosesScaleBlowsHoldAtOneAndWearOff)
{
    // A blow on a whole body while rage lasts is scaled by 1 + 0.85 x max(level, 1); one that would leave
    // 1 health or less leaves exactly 1 and sets the hold. Worked by hand.
    struct Blow {
        float rageTime;
        int level;
        float blow;
        float health;
        bool held;
    };
    const Blow blows[] = {
        {0.0f, 0, 6.0f, 14.0f, false}, // no rage: unscaled
        {1.0f, 0, 2.0f, 16.3f, false}, // level 0 counts as 1
        {1.0f, 0, 19.0f, 1.0f, true},  {1.0f, 1, 2.0f, 16.3f, false}, {1.0f, 1, 6.0f, 8.9f, false},
        {1.0f, 1, 7.0f, 7.05f, false}, {1.0f, 1, 30.0f, 1.0f, true},  {1.0f, 2, 2.0f, 14.6f, false},
        {1.0f, 2, 6.0f, 3.8f, false},  {1.0f, 2, 7.0f, 1.1f, false}, // just above the hold
        {1.0f, 2, 19.0f, 1.0f, true},  {1.0f, 5, 2.0f, 9.5f, false},  {1.0f, 5, 6.0f, 1.0f, true},
    };
    for (const Blow& b : blows) {
        SCOPED_TRACE("rage " + std::to_string(b.rageTime) + " level " + std::to_string(b.level) + " blow "
                     + std::to_string(b.blow));
        Player p;
        p.rageTime = b.rageTime;
        p.rageLevel = static_cast<uint8_t>(b.level);
        EXPECT_NEAR(Survival::damage(p, b.blow, HarmKind::Starfall), b.health, 1e-4f);
        EXPECT_NEAR(p.health, b.health, 1e-4f);
        EXPECT_EQ(p.rageHold, b.held);
        EXPECT_EQ(p.rageLevel, b.level) << "a blow leaves the level";
        EXPECT_EQ(p.rageTime, b.rageTime) << "a blow leaves the time";
    }

    // Doses: the first starts a minute at level one and lets go of an old hold; each later one adds a
    // level and a minute, to 5 and 300 s.
    const std::pair<int, float> doses[] = {{1, 60.0f},  {2, 120.0f}, {3, 180.0f}, {4, 240.0f},
                                           {5, 300.0f}, {5, 300.0f}, {5, 300.0f}};
    Player p;
    p.rageHold = true;
    for (int dose = 1; dose <= 7; ++dose) {
        SCOPED_TRACE("dose " + std::to_string(dose));
        Survival::takePcpDose(p);
        EXPECT_EQ(p.rageLevel, doses[dose - 1].first);
        EXPECT_EQ(p.rageTime, doses[dose - 1].second);
        EXPECT_FALSE(p.rageHold);
        EXPECT_EQ(p.health, 20.0f) << "a dose alone does not hurt";
    }

    // A lethal blow at level 5 holds the body at 1 health, with food to heal, until the five minutes
    // run out; then the level and the hold clear together.
    p.health = 4.0f;
    EXPECT_EQ(Survival::damage(p, 2.0f), 1.0f);
    EXPECT_TRUE(p.rageHold);
    for (int i = 1; i <= 30; ++i) {
        SCOPED_TRACE("tick " + std::to_string(i));
        Survival::tick(p, 10.0f);
        EXPECT_NEAR(p.rageTime, 300.0f - 10.0f * static_cast<float>(i), 1e-3f);
        EXPECT_EQ(p.health, 1.0f) << "held: no healing while rage lasts";
        EXPECT_EQ(p.rageHold, i < 30);
        EXPECT_EQ(p.rageLevel, i < 30 ? 5 : 0);
    }
    // After rage, a dose starts over at level one.
    Survival::takePcpDose(p);
    EXPECT_EQ(p.rageLevel, 1);
    EXPECT_EQ(p.rageTime, 60.0f);
    EXPECT_EQ(p.health, 1.0f);

    // Peaceful healing (1 health each time the timer passes 1 s) waits while the hold lasts: rage ends at
    // 2.5 s, the timer passes 1 s at the 3rd, 6th, 9th and 12th half second.
    Player calm;
    calm.difficulty = Difficulty::Peaceful;
    calm.health = 1.0f;
    calm.rageTime = 2.5f;
    calm.rageLevel = 1;
    calm.rageHold = true;
    const float healthAfter[12] = {1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("half second " + std::to_string(i + 1));
        Survival::tick(calm, 0.5f);
        EXPECT_EQ(calm.health, healthAfter[i]);
        EXPECT_EQ(calm.rageHold, i < 4);
        EXPECT_EQ(calm.rageLevel, i < 4 ? 1 : 0);
    }
}

// The clock of the survival rules in quarter-second steps: at Peaceful hunger stays full and each
// heal timer past 1 s (every fifth step) heals 1; elsewhere hunger drops by 1 each time its timer
// passes 28 s (steps 113 and 226) unless nourished, and each heal timer past 3 s (every 13th step)
// heals 1 at 18 hunger or more, or starves 1 at no hunger down to 10 at Easy, 1 at Normal and 0
// beyond. Healing whole clears the harm to blame for a later death; a starving blow blames hunger.
TEST(SurvivalLedger, HungerAndHealingOverTimeForEachDifficulty)
{
    struct Start {
        const char* what;
        float hunger;
        float health;
        bool nutrition;
    };
    const Start starts[] = {
        {"fed hurt", 18.0f, 12.0f, false}, {"nearly fed", 17.5f, 12.0f, false}, {"full", 20.0f, 20.0f, false},
        {"starving", 0.0f, 12.0f, false},  {"starving low", 0.0f, 0.5f, false}, {"nourished", 19.0f, 15.0f, true},
    };
    // Health and hunger every 8 s over 64 s, and whether the lava is still to blame at the end.
    struct Row {
        int difficulty; // 5: one past the table, ruled as Hard
        int start;
        float hp[8];
        float food[8];
        bool lavaBlamed;
    };
    const Row rows[] = {
        {0, 0, {18, 20, 20, 20, 20, 20, 20, 20}, {20, 20, 20, 20, 20, 20, 20, 20}, false},
        {0, 1, {18, 20, 20, 20, 20, 20, 20, 20}, {20, 20, 20, 20, 20, 20, 20, 20}, false},
        {0, 2, {20, 20, 20, 20, 20, 20, 20, 20}, {20, 20, 20, 20, 20, 20, 20, 20}, false},
        {0, 3, {18, 20, 20, 20, 20, 20, 20, 20}, {20, 20, 20, 20, 20, 20, 20, 20}, false},
        {0, 4, {6.5f, 12.5f, 19.5f, 20, 20, 20, 20, 20}, {20, 20, 20, 20, 20, 20, 20, 20}, false},
        {0, 5, {20, 20, 20, 20, 20, 20, 20, 20}, {20, 20, 20, 20, 20, 20, 20, 20}, false},
        // Easy: the starving stop at 10.
        {1, 0, {14, 16, 19, 20, 20, 20, 20, 20}, {18, 18, 18, 17, 17, 17, 17, 16}, false},
        {1, 1, {12, 12, 12, 12, 12, 12, 12, 12}, {17.5f, 17.5f, 17.5f, 16.5f, 16.5f, 16.5f, 16.5f, 15.5f}, true},
        {1, 2, {20, 20, 20, 20, 20, 20, 20, 20}, {20, 20, 20, 19, 19, 19, 19, 18}, false},
        {1, 3, {10, 10, 10, 10, 10, 10, 10, 10}, {0, 0, 0, 0, 0, 0, 0, 0}, false},
        {1, 4, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0, 0, 0, 0, 0}, true},
        {1, 5, {17, 19, 20, 20, 20, 20, 20, 20}, {19, 19, 19, 19, 19, 19, 19, 19}, false},
        // Normal: the starving stop at 1.
        {2, 0, {14, 16, 19, 20, 20, 20, 20, 20}, {18, 18, 18, 17, 17, 17, 17, 16}, false},
        {2, 1, {12, 12, 12, 12, 12, 12, 12, 12}, {17.5f, 17.5f, 17.5f, 16.5f, 16.5f, 16.5f, 16.5f, 15.5f}, true},
        {2, 2, {20, 20, 20, 20, 20, 20, 20, 20}, {20, 20, 20, 19, 19, 19, 19, 18}, false},
        {2, 3, {10, 8, 5, 3, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0}, false},
        {2, 4, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0, 0, 0, 0, 0}, true},
        {2, 5, {17, 19, 20, 20, 20, 20, 20, 20}, {19, 19, 19, 19, 19, 19, 19, 19}, false},
        // Hard, Nightmare and one past the table: starvation kills.
        {3, 0, {14, 16, 19, 20, 20, 20, 20, 20}, {18, 18, 18, 17, 17, 17, 17, 16}, false},
        {3, 1, {12, 12, 12, 12, 12, 12, 12, 12}, {17.5f, 17.5f, 17.5f, 16.5f, 16.5f, 16.5f, 16.5f, 15.5f}, true},
        {3, 2, {20, 20, 20, 20, 20, 20, 20, 20}, {20, 20, 20, 19, 19, 19, 19, 18}, false},
        {3, 3, {10, 8, 5, 3, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, false},
        {3, 4, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, false},
        {3, 5, {17, 19, 20, 20, 20, 20, 20, 20}, {19, 19, 19, 19, 19, 19, 19, 19}, false},
        {4, 0, {14, 16, 19, 20, 20, 20, 20, 20}, {18, 18, 18, 17, 17, 17, 17, 16}, false},
        {4, 1, {12, 12, 12, 12, 12, 12, 12, 12}, {17.5f, 17.5f, 17.5f, 16.5f, 16.5f, 16.5f, 16.5f, 15.5f}, true},
        {4, 2, {20, 20, 20, 20, 20, 20, 20, 20}, {20, 20, 20, 19, 19, 19, 19, 18}, false},
        {4, 3, {10, 8, 5, 3, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, false},
        {4, 4, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, false},
        {4, 5, {17, 19, 20, 20, 20, 20, 20, 20}, {19, 19, 19, 19, 19, 19, 19, 19}, false},
        {5, 0, {14, 16, 19, 20, 20, 20, 20, 20}, {18, 18, 18, 17, 17, 17, 17, 16}, false},
        {5, 1, {12, 12, 12, 12, 12, 12, 12, 12}, {17.5f, 17.5f, 17.5f, 16.5f, 16.5f, 16.5f, 16.5f, 15.5f}, true},
        {5, 2, {20, 20, 20, 20, 20, 20, 20, 20}, {20, 20, 20, 19, 19, 19, 19, 18}, false},
        {5, 3, {10, 8, 5, 3, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, false},
        {5, 4, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, false},
        {5, 5, {17, 19, 20, 20, 20, 20, 20, 20}, {19, 19, 19, 19, 19, 19, 19, 19}, false},
    };
    for (const Row& r : rows) {
        const Start& s = starts[r.start];
        Player p;
        p.difficulty = static_cast<Difficulty>(r.difficulty);
        SCOPED_TRACE(testing::Message() << difficultyName(p.difficulty) << " " << s.what);
        p.hunger = s.hunger;
        p.health = s.health;
        p.lastHarm = HarmKind::Lava;
        if (s.nutrition)
            p.addEffect(EffectType::Nutrition, 1000.0f, 0);
        const bool peaceful = r.difficulty == 0;
        for (int i = 1; i <= 256; ++i) {
            Survival::tick(p, 0.25f);
            if (i % 32 != 0)
                continue;
            SCOPED_TRACE(testing::Message() << "at " << i / 4 << " s");
            EXPECT_FLOAT_EQ(p.health, r.hp[i / 32 - 1]);
            EXPECT_FLOAT_EQ(p.hunger, r.food[i / 32 - 1]);
            // The heal timer restarts every fifth step at Peaceful and every 13th elsewhere; the
            // hunger timer every 113th, and stays at 0 at Peaceful or while nourished.
            EXPECT_FLOAT_EQ(p.healTimer, 0.25f * static_cast<float>(i % (peaceful ? 5 : 13)));
            EXPECT_FLOAT_EQ(p.hungerTimer, peaceful || s.nutrition ? 0.0f : 0.25f * static_cast<float>(i % 113));
        }
        const bool starved = (r.start == 3 || r.start == 4) && r.hp[7] < s.health;
        EXPECT_EQ(p.lastHarm, r.lavaBlamed ? HarmKind::Lava : starved ? HarmKind::Starving : HarmKind::Other);
        EXPECT_EQ(p.invulnTime, 0.0f);
        EXPECT_EQ(p.hurtTime, 0.0f);
    }
    // Outside the survival rules the body is kept whole while the guard still runs down.
    for (const GameMode mode : {GameMode::Creative, GameMode::Spectator}) {
        SCOPED_TRACE(gmName(mode));
        Player p;
        p.mode = mode;
        p.health = 3.0f;
        p.hunger = 2.0f;
        p.invulnTime = 1.0f;
        Survival::tick(p, 0.5f);
        EXPECT_EQ(p.health, p.maxHealth);
        EXPECT_EQ(p.hunger, p.maxHunger);
        EXPECT_FLOAT_EQ(p.invulnTime, 0.5f);
        EXPECT_EQ(p.healTimer, 0.0f);
        EXPECT_EQ(p.hungerTimer, 0.0f);
    }
    // A step back in time counts as none.
    Player back;
    back.mode = GameMode::Survival;
    back.difficulty = Difficulty::Normal;
    back.invulnTime = 1.0f;
    back.healTimer = 2.0f;
    back.health = 15.0f;
    Survival::tick(back, -5.0f);
    EXPECT_EQ(back.invulnTime, 1.0f);
    EXPECT_EQ(back.healTimer, 2.0f);
    EXPECT_EQ(back.hungerTimer, 0.0f);
    EXPECT_EQ(back.health, 15.0f);
}

// A change detector: the record holds every table row and the one past each end.
TEST(SurvivalLedger, AttributeAndNameTablesOverEveryRowAndOnePastRecord)
{
    std::string text;
    for (int i = 0; i <= kAttributeCount; ++i) {
        const auto id = static_cast<AttributeId>(i);
        const AttributeDef& d = attributeDef(id);
        char buf[256];
        std::snprintf(buf, sizeof buf, "%2d %-21s def %.4f min %.4f max %.4f \"%s\" set:", i, d.name,
                      static_cast<double>(d.def), static_cast<double>(d.min), static_cast<double>(d.max),
                      d.description);
        text += buf;
        PlayerAttributes a;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        for (const float v : {-1000.0f, d.min - 0.01f, d.min, 0.5f, d.max, d.max + 0.01f, 5000.0f, nan, inf}) {
            const bool ok = a.set(id, v);
            std::snprintf(buf, sizeof buf, " %s%.4f", ok ? "" : "!", static_cast<double>(a.get(id)));
            text += buf;
        }
        text += a.isDefault() ? " default" : " changed";
        a.reset();
        text += a.isDefault() ? " reset\n" : " not reset\n";
    }
    for (int m = -1; m <= kGameModeCount; ++m) {
        const auto mode = static_cast<GameMode>(m);
        text += std::to_string(m) + " " + gmName(mode) + " '" + gmCommandWord(mode) + "'\n";
    }
    for (int e = 0; e <= kEffectTypeCount; ++e)
        text += std::to_string(e) + " " + effectName(static_cast<EffectType>(e)) + "\n";
    for (int d = 0; d < kDimCount; ++d) {
        text += std::to_string(d) + " air:";
        for (const BlockId liquid : {BlockId::Water, BlockId::WateryStool, BlockId::Lava})
            text += Survival::liquidConsumesAir(static_cast<DimId>(d), liquid) ? " used" : " kept";
        text += "\n";
    }
    testsupport::expectMatchesRecord("player_tables", text);
}

} // namespace
} // namespace tevak2
