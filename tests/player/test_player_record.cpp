// The player record's derived values and the survival rules.

#include "block/BlockId.h"
#include "entity/Player.h"
#include "player/Survival.h"
#include "world/DimId.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

// These tests pin down the numbers a Player derives from its mode, attributes, stats and effects,
// and the rules Survival applies to it over time. The record tests change inputs and then read the
// result, either from a getter that computes it on the spot or from a field that a refresh such as
// refreshBodyShape or applyStatBonuses has to bring up to date. The survival tests pass a Player
// to onLanded, damage or tick and look at health, hunger and timers afterwards. Time advances
// through the seconds handed to tick, so long spans are simulated in small steps.
TEST(PlayerRecord, FreshBodyAndHalfSizeModes)
{
    struct Case {
        GameMode mode;
        float scale;
        glm::vec3 size;
        float eye;
        float reach;
    };
    // Scale multiplies size, eye height and reach alike, and the two Quorrin modes halve them:
    // 1.62 becomes 0.81 and 5 becomes 2.5. Sol keeps the full size.
    const Case cases[] = {
        {GameMode::Survival, 1.0f, {0.6f, 1.8f, 0.6f}, 1.62f, 5.0f},
        {GameMode::DaloQuorrin, 1.0f, {0.3f, 0.9f, 0.3f}, 0.81f, 2.5f},
        {GameMode::SolQuorrin, 1.0f, {0.3f, 0.9f, 0.3f}, 0.81f, 2.5f},
        {GameMode::Sol, 1.0f, {0.6f, 1.8f, 0.6f}, 1.62f, 5.0f},
        {GameMode::Survival, 2.0f, {1.2f, 3.6f, 1.2f}, 3.24f, 10.0f},
    };
    for (const Case& c : cases) {
        Player p;
        p.mode = c.mode;
        p.attributes.set(AttributeId::Scale, c.scale);
        // The size field is stale until this call, so it has to follow the changes to mode and
        // scale.
        p.refreshBodyShape();
        EXPECT_NEAR(glm::length(p.size - c.size), 0.0f, 1e-5f) << gmName(c.mode);
        EXPECT_NEAR(p.modeEyeHeight(false), c.eye, 1e-5f) << gmName(c.mode);
        EXPECT_NEAR(p.reachDistance(), c.reach, 1e-5f) << gmName(c.mode);
        EXPECT_NEAR(p.stepHeightScale(), c.scale * (gmHalfSize(c.mode) ? 0.5f : 1.0f), 1e-6f);
    }
    Player p;
    EXPECT_EQ(p.health, 20.0f);
    EXPECT_EQ(p.hunger, 20.0f);
    EXPECT_EQ(p.saturation, 5.0f);
    EXPECT_EQ(p.air, 10.0f);
    EXPECT_EQ(p.difficulty, Difficulty::Normal);
    // The posture flags act on the getters at once, without a refresh. Crawling is cleared again
    // before sliding is set, so that each posture is measured alone.
    p.crawling = true;
    EXPECT_NEAR(p.modeBodySize().y, 0.8f, 1e-6f);
    EXPECT_NEAR(p.modeEyeHeight(true), 0.55f, 1e-6f);
    p.crawling = false;
    p.sliding = true;
    EXPECT_NEAR(p.modeEyeHeight(false), 0.95f, 1e-6f);
}

TEST(PlayerRecord, MaxHealthFollowsStatsBonusesAndCurses)
{
    Player p;
    // Three levels add three points to the base of 20, and current health rises along with the
    // maximum.
    p.healthStat.level = 3;
    p.applyStatBonuses();
    EXPECT_FLOAT_EQ(p.maxHealth, 23.0f);
    EXPECT_FLOAT_EQ(p.health, 23.0f);

    Player big;
    big.attributes.set(AttributeId::MaxHealth, 250.0f);
    big.applyStatBonuses();
    EXPECT_FLOAT_EQ(big.maxHealth, 250.0f);
    // Adding 180 levels to 250 would give 430, but the base is already above 200 and so is its own
    // cap.
    big.healthStat.level = 180;
    big.applyStatBonuses();
    EXPECT_FLOAT_EQ(big.maxHealth, 250.0f); // the cap is max(base, 200)

    Player cursed;
    cursed.addEffect(EffectType::RabbitCurse, 1e9f, 0);
    // The penalty comes off the maximum: 20 - 4 = 16.
    cursed.maxHealthPenalty = 4.0f;
    cursed.applyStatBonuses();
    EXPECT_FLOAT_EQ(cursed.maxHealth, 16.0f);
    cursed.addEffect(EffectType::Poison, 5.0f, 0);
    // Poison goes, while the curse and its penalty stay, so the maximum must not spring back to
    // 20.
    cursed.clearEffectsExceptCurse();
    EXPECT_FLOAT_EQ(cursed.maxHealth, 16.0f);
    ASSERT_EQ(cursed.effects.size(), 1u);
    EXPECT_EQ(cursed.effects[0].type, EffectType::RabbitCurse);
    // A full clear lifts the curse as well and gives the 4 points back.
    cursed.clearEffects();
    EXPECT_FLOAT_EQ(cursed.maxHealth, 20.0f);
    EXPECT_FLOAT_EQ(cursed.health, 20.0f); // a raised maximum fills up by the same amount
    EXPECT_TRUE(cursed.effects.empty());
}

TEST(PlayerRecord, StatsLevelUpAndStopAtTheTop)
{
    Player p;
    p.gainStat(StatKind::Mining, 26.0f); // exactly the first level's cost
    EXPECT_EQ(p.miningStat.level, 1);
    EXPECT_NEAR(p.miningStat.xp, 0.0f, 1e-5f);
    // A negative gain must not take a level away.
    p.gainStat(StatKind::Mining, -5.0f);
    EXPECT_EQ(p.miningStat.level, 1);

    p.attackStat.level = 179;
    // Far more than the last level costs: the level stops at 180 instead of running past it, and
    // later gains no longer change the stored xp.
    p.gainStat(StatKind::Attack, 1e12f);
    EXPECT_EQ(p.attackStat.level, 180);
    const float xp = p.attackStat.xp;
    p.gainStat(StatKind::Attack, 1e6f);
    EXPECT_EQ(p.attackStat.xp, xp);
    // Mining is still at level 1 here, which is worth 4 percent.
    EXPECT_FLOAT_EQ(p.miningMultiplier(), 1.04f);
}

TEST(PlayerRecord, EffectsMergeAndScaleDamageAndSpeed)
{
    Player p;
    p.addEffect(EffectType::Speed, 10.0f, 0);
    // The same effect added again merges into one entry that keeps the longer time and the
    // stronger amplifier, even though they come from different calls.
    p.addEffect(EffectType::Speed, 5.0f, 1);
    ASSERT_EQ(p.effects.size(), 1u);
    EXPECT_EQ(p.effects[0].timeLeft, 10.0f);
    EXPECT_EQ(p.effects[0].amplifier, 1);
    EXPECT_FLOAT_EQ(p.speedMultiplier(), 1.4f);
    EXPECT_FLOAT_EQ(p.movementSpeedMultiplier(false), 1.4f);

    p.addEffect(EffectType::Strength, 5.0f, 0);
    EXPECT_FLOAT_EQ(p.damageFromBase(10.0f), 13.0f);
    p.startFoxfire(15.0f);
    EXPECT_FALSE(p.creditFoxfireKill()); // first kill
    EXPECT_FALSE(p.creditFoxfireKill());
    EXPECT_FALSE(p.creditFoxfireKill());
    EXPECT_TRUE(p.creditFoxfireKill()); // the fourth
    EXPECT_FLOAT_EQ(p.foxfireDamageBonus(), 8.0f);
    // The foxfire bonus is added before Strength multiplies: (10 + 8) * 1.3 = 23.4. The scale
    // checked next is that result divided by the base, 2.34.
    EXPECT_FLOAT_EQ(p.damageFromBase(10.0f), 18.0f * 1.3f);
    EXPECT_FLOAT_EQ(p.damageScaleForBase(10.0f), 1.8f * 1.3f);
    p.rageTime = 10.0f;
    p.rageLevel = 2;
    // Strength and rage multiply each other, 1.3 * 3.3 = 4.29. The flat foxfire bonus is not part
    // of this factor.
    EXPECT_FLOAT_EQ(p.attackMultiplier(), 1.3f * 3.3f);
    p.clearEffects();
    // Foxfire's bonus is kept outside the effects list, yet clearing the effects has to drop it
    // too.
    EXPECT_EQ(p.foxfireBonus, 0);
    EXPECT_FLOAT_EQ(p.damageFromBase(-4.0f), 0.0f);
}

TEST(PlayerRecord, AttributesClampAndRejectNonFinite)
{
    PlayerAttributes a;
    EXPECT_TRUE(a.isDefault());
    // A value out of range is clamped and still reported as set, whereas NaN and the COUNT index
    // are refused and leave the old value alone.
    EXPECT_TRUE(a.set(AttributeId::Gravity, -20.0f));
    EXPECT_EQ(a.get(AttributeId::Gravity), -8.0f);
    EXPECT_FALSE(a.set(AttributeId::Gravity, NAN));
    EXPECT_FALSE(a.set(AttributeId::COUNT, 1.0f));
    EXPECT_EQ(a.get(AttributeId::Gravity), -8.0f);
    EXPECT_FALSE(a.isDefault());
    a.reset();
    EXPECT_TRUE(a.isDefault());
    EXPECT_STREQ(attributeDef(AttributeId::KnockbackResistance).name, "knockback_resistance");

    Player p;
    p.adoptBodyShape({2.0f, 0.5f, 2.0f}); // a shape as bodyShape gives it
    EXPECT_FLOAT_EQ(p.attributes.get(AttributeId::Width), 2.0f);
    EXPECT_FLOAT_EQ(p.attributes.get(AttributeId::Height), 0.5f);
    EXPECT_NEAR(glm::length(p.bodyShape() - glm::vec3(2.0f, 0.5f, 2.0f)), 0.0f, 1e-6f);
    // Too large a width is clamped to 16. The NaN height ends at 1, not at the 0.5 adopted before,
    // so bad input here does not keep the earlier shape.
    p.adoptBodyShape({1e9f, NAN, 0.0f});
    EXPECT_FLOAT_EQ(p.attributes.get(AttributeId::Width), 16.0f);
    EXPECT_FLOAT_EQ(p.attributes.get(AttributeId::Height), 1.0f);
}

TEST(SurvivalRules, FallDamageByDistanceModeAndFlags)
{
    struct Case {
        GameMode mode;
        float fall;
        float fallAttribute;
        bool negated;
        float health;
    };
    // The first 3 blocks are free and the attribute scales the rest: a fall of 7 costs 4, and a
    // fall of 5 with attribute 2 costs (5 - 3) * 2 = 4. The fall of 40 would cost 37, and health
    // stops at 0.
    const Case cases[] = {
        {GameMode::Survival, 3.0f, 1.0f, false, 20.0f},
        {GameMode::Survival, 7.0f, 1.0f, false, 16.0f},
        {GameMode::Survival, 10.0f, 1.0f, false, 13.0f},
        {GameMode::Survival, 10.0f, 0.0f, false, 20.0f},
        {GameMode::Survival, 10.0f, 1.0f, true, 20.0f},
        {GameMode::Creative, 30.0f, 1.0f, false, 20.0f},
        {GameMode::Spectator, 30.0f, 1.0f, false, 20.0f},
        {GameMode::Ultra, 5.0f, 2.0f, false, 16.0f},
        {GameMode::Survival, 40.0f, 1.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        Player p;
        p.mode = c.mode;
        p.attributes.set(AttributeId::FallDamage, c.fallAttribute);
        p.fallDamageNegated = c.negated;
        Survival::onLanded(p, c.fall, 0.0f);
        EXPECT_FLOAT_EQ(p.health, c.health) << gmName(c.mode) << " " << c.fall;
        // Landing uses the flag up, so it covers one fall and not the next.
        EXPECT_FALSE(p.fallDamageNegated);
    }
    Player floored;
    // The last argument is a floor for health: the 37 points of damage stop at 2 left.
    Survival::onLanded(floored, 40.0f, 2.0f);
    EXPECT_FLOAT_EQ(floored.health, 2.0f);
    EXPECT_FLOAT_EQ(floored.hurtTime, 0.4f);
}

TEST(SurvivalRules, HungerRegenerationAndStarvation)
{
    struct Case {
        Difficulty difficulty;
        float hunger;
        float seconds;
        float startHealth;
        float health;
    };
    // The times end half a second past a heal, so rounding in the summed steps cannot change the
    // count: 9.5 s holds heals at 3, 6 and 9 s. Starvation stops at 10 on Easy and at 1 on Normal,
    // and goes down to 0 on Hard.
    const Case cases[] = {
        {Difficulty::Normal, 18.0f, 9.5f, 10.0f, 13.0f},   // +1 every 3 s
        {Difficulty::Peaceful, 0.0f, 5.5f, 10.0f, 15.0f}, // +1 every 1 s, never hungry
        {Difficulty::Easy, 0.0f, 100.0f, 20.0f, 10.0f},
        {Difficulty::Normal, 0.0f, 100.0f, 20.0f, 1.0f},
        {Difficulty::Hard, 0.0f, 100.0f, 20.0f, 0.0f},
        {Difficulty::Normal, 10.0f, 30.0f, 10.0f, 10.0f},  // neither fed nor starving
    };
    for (const Case& c : cases) {
        Player p;
        p.difficulty = c.difficulty;
        p.hunger = c.hunger;
        p.health = c.startHealth;
        for (float t = 0.0f; t < c.seconds; t += 0.05f)
            Survival::tick(p, 0.05f);
        EXPECT_FLOAT_EQ(p.health, c.health) << difficultyName(c.difficulty) << " " << c.hunger;
    }
    Player hungry;
    // 580 ticks of 0.05 s make 29 s, enough for one point of hunger to go.
    for (int i = 0; i < 29 * 20; ++i)
        Survival::tick(hungry, 0.05f);
    EXPECT_FLOAT_EQ(hungry.hunger, 19.0f);
    hungry.addEffect(EffectType::Nutrition, 100.0f, 0);
    // Nutrition lasts 100 s and so covers the whole minute, during which hunger must not fall.
    for (int i = 0; i < 60 * 20; ++i)
        Survival::tick(hungry, 0.05f);
    EXPECT_FLOAT_EQ(hungry.hunger, 19.0f);

    Player creative;
    creative.mode = GameMode::Creative;
    creative.health = 3.0f;
    creative.hunger = 2.0f;
    // One short tick is enough to refill both bars in Creative.
    Survival::tick(creative, 0.016f);
    EXPECT_EQ(creative.health, creative.maxHealth);
    EXPECT_EQ(creative.hunger, creative.maxHunger);
}

TEST(SurvivalRules, RageScalesDamageAndHoldsAtOne)
{
    Player p;
    p.rageTime = 5.0f;
    p.rageLevel = 2;
    // Rage level 2 also raises the damage taken, by 2.7: a hit of 2 counts as 5.4.
    EXPECT_FLOAT_EQ(Survival::damage(p, 2.0f), 20.0f - 5.4f);
    // This hit would kill, but during rage health is held at 1 and rageHold records it.
    Survival::damage(p, 100.0f);
    EXPECT_FLOAT_EQ(p.health, 1.0f);
    EXPECT_TRUE(p.rageHold);
    // Ten seconds of ticks outlast the 5 s of rage, after which both the hold and the level must
    // be gone.
    for (int i = 0; i < 200; ++i)
        Survival::tick(p, 0.05f);
    EXPECT_FALSE(p.rageHold);
    EXPECT_EQ(p.rageLevel, 0);

    Player shielded;
    shielded.invulnTime = 0.5f;
    EXPECT_FLOAT_EQ(Survival::damage(shielded, 5.0f), 5.0f);
    EXPECT_FLOAT_EQ(shielded.health, 20.0f);
    // The step is longer than the 0.5 s left, and the timer must stop at zero instead of going
    // negative.
    Survival::tick(shielded, 1.0f);
    EXPECT_FLOAT_EQ(shielded.invulnTime, 0.0f);

    // The exception needs both the dimension and the liquid to match: the same liquid elsewhere,
    // or water in this dimension, uses up air.
    EXPECT_FALSE(Survival::liquidConsumesAir(DimId::Poop, BlockId::WateryStool));
    EXPECT_TRUE(Survival::liquidConsumesAir(DimId::Overworld, BlockId::WateryStool));
    EXPECT_TRUE(Survival::liquidConsumesAir(DimId::Poop, BlockId::Water));
}

} // namespace
} // namespace tevak2
