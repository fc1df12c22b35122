// The local player's per-frame survival rules of the world step: breath and
// drowning, and the timed effects with their own clocks.

#include "main/WorldStep.h"
#include "player/Player.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Runs n steps of dt; returns how many of them hurt.
int breathe(Player& p, bool taken, float dt, int n, float& drowning)
{
    int hurts = 0;
    for (int i = 0; i < n; ++i)
        hurts += tickAir(p, taken, dt, drowning) ? 1 : 0;
    return hurts;
}

TEST(WorldStepAir, DrainsRefillsAndDrowns)
{
    Player p;
    p.maxAir = p.air = 10.0f;
    float drowning = 0.0f;
    EXPECT_EQ(breathe(p, true, 0.1f, 50, drowning), 0);
    EXPECT_NEAR(p.air, 5.0f, 1e-3f);
    EXPECT_EQ(breathe(p, false, 0.1f, 5, drowning), 0);
    EXPECT_NEAR(p.air, 7.5f, 1e-3f); // refills five times as fast
    EXPECT_EQ(breathe(p, false, 0.5f, 10, drowning), 0);
    EXPECT_EQ(p.air, 10.0f);

    // Out of air: one hurt of 2 per whole second under water.
    p.air = 0.0f;
    const float before = p.health;
    EXPECT_EQ(breathe(p, true, 0.25f, 12, drowning), 3);
    EXPECT_FLOAT_EQ(p.health, before - 6.0f);
    // Surfacing forgets the partial second.
    tickAir(p, true, 0.5f, drowning);
    tickAir(p, false, 0.01f, drowning);
    EXPECT_EQ(drowning, 0.0f);

    // Creative and Spectator never lose breath.
    for (GameMode m : {GameMode::Creative, GameMode::Spectator}) {
        Player c;
        c.mode = m;
        c.air = 3.0f;
        float d = 0.0f;
        EXPECT_EQ(breathe(c, true, 0.5f, 20, d), 0);
        EXPECT_EQ(c.air, c.maxAir);
    }
}

TEST(WorldStepEffects, EachOnItsOwnClock)
{
    struct Case {
        EffectType type;
        int amplifier;
        GameMode mode;
        float health;      // before
        float seconds;     // run for
        float healthAfter; // expected
    };
    const Case cases[] = {
        {EffectType::Cancer, 0, GameMode::Survival, 20.0f, 3.05f, 18.0f},  // 1 at 1.5 s and 3 s
        {EffectType::Cancer, 2, GameMode::Survival, 20.0f, 1.55f, 17.0f},  // level III: 3
        {EffectType::Cancer, 0, GameMode::Creative, 20.0f, 3.05f, 20.0f},
        {EffectType::Poison, 4, GameMode::Survival, 4.0f, 1.55f, 1.0f},    // never below 1
        {EffectType::Poison, 0, GameMode::Survival, 0.5f, 1.55f, 0.5f},    // nor raised to it
        {EffectType::MazePoison, 4, GameMode::Survival, 4.0f, 1.55f, 0.0f},
        {EffectType::Regen, 1, GameMode::Survival, 10.0f, 4.05f, 14.0f},   // 2 every 2 s
        {EffectType::Regen, 1, GameMode::Survival, 19.5f, 2.05f, 20.0f},   // up to the maximum
        {EffectType::DungeonIce, 0, GameMode::Survival, 20.0f, 2.05f, 16.0f},
        {EffectType::Speed, 3, GameMode::Survival, 20.0f, 5.0f, 20.0f},    // no rule of its own here
    };
    for (const Case& c : cases) {
        Player p;
        p.mode = c.mode;
        p.maxHealth = 20.0f;
        p.health = c.health;
        p.effects.push_back({c.type, 100.0f, c.amplifier, 0.0f});
        float flash = 0.0f;
        const int steps = static_cast<int>(c.seconds / 0.05f + 0.5f);
        for (int i = 0; i < steps; ++i)
            tickEffects(p, 0.05f, flash);
        EXPECT_NEAR(p.health, c.healthAfter, 1e-4f) << effectName(c.type) << " " << c.amplifier;
        if (c.type == EffectType::Cancer && c.mode == GameMode::Survival) {
            EXPECT_GT(flash, 0.0f);
        }
    }
}

TEST(WorldStepEffects, RunOutAndGo)
{
    Player p;
    p.effects.push_back({EffectType::Speed, 0.12f, 0, 0.0f});
    p.effects.push_back({EffectType::Strength, 1e9f, 0, 0.0f});
    float flash = 0.0f;
    tickEffects(p, 0.05f, flash);
    tickEffects(p, 0.05f, flash);
    ASSERT_EQ(p.effects.size(), 2u);
    EXPECT_NEAR(p.effects[0].pulse, 0.1f, 1e-6f);
    tickEffects(p, 0.05f, flash);
    ASSERT_EQ(p.effects.size(), 1u);
    EXPECT_EQ(p.effects[0].type, EffectType::Strength);
}

} // namespace
} // namespace tevak2
