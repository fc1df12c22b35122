// The local player's per-frame survival rules of the world step: breath and
// drowning, burning, radiation and poisoned air, the timed effects and curses
// with their own clocks, and the heavy hit.

#include "block/ItemIds.h"
#include "session/world/Streaming.h"
#include "session/run/WorldStep.h"
#include "entity/Entity.h"
#include "entity/Player.h"
#include "game/commands/Commands.h"
#include "server/DeathCause.h"
#include "player/Survival.h"
#include "session/play/PlayerMotion.h"
#include "world/themed/SecondContent.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Runs n steps of dt; returns how many of them hurt.
int breathe(Player& p, bool taken, float dt, int n, float& drowning)
{
    // The drowning clock belongs to the caller, so a partial second carries over from one call of
    // this helper to the next.
    int hurts = 0;
    for (int i = 0; i < n; ++i)
        hurts += tickAir(p, taken, dt, drowning) ? 1 : 0;
    return hurts;
}

// The view widens and narrows with what the body does; a screen, the chat or a
// mini-game holds it at 1 (the hurt flash still narrows it).
TEST(WorldStepCamera, FieldOfViewFactors)
{
    // Starts from default facts and lets the row change only what it names. The lambdas in the
    // table capture nothing, which is what lets them pass as plain function pointers.
    auto with = [](void (*set)(FovFacts&)) {
        FovFacts f;
        set(f);
        return f;
    };
    struct Case {
        const char* what;
        FovFacts f;
        float factor;
    };
    // Factors that apply together multiply: sprint, rush and nitro give 1.12 * 1.18 * 1.18.
    // Holding the view drops all of these, the car's zoom included, but not the hurt flash. That
    // takes 0.12 off at 0.45 and half as much at 0.225, so 0.88 and 0.94.
    const Case cases[] = {
        {"standing", FovFacts{}, 1.0f},
        {"sprinting", with([](FovFacts& f) { f.sprinting = true; }), 1.12f},
        {"a sword rush", with([](FovFacts& f) { f.swordRush = true; }), 1.18f},
        {"an Ultra dash", with([](FovFacts& f) { f.ultraDash = true; }), 1.16f},
        {"an Ultra slam", with([](FovFacts& f) { f.ultraSlam = true; }), 1.08f},
        {"the bus's nitro", with([](FovFacts& f) { f.busNitro = true; }), 1.18f},
        {"a driven car's wide camera", with([](FovFacts& f) { f.carZoom = 1.1f; }), 1.1f},
        {"a car's cinematic camera at a sprint", with([](FovFacts& f) { f.carZoom = 0.86f; f.sprinting = true; }),
         0.86f * 1.12f},
        {"a car's camera behind a screen", with([](FovFacts& f) { f.carZoom = 1.1f; f.held = true; }), 1.0f},
        {"flying at a sprint", with([](FovFacts& f) { f.sprinting = f.flyingSprint = true; }), 1.12f * 1.12f},
        {"falling fast", with([](FovFacts& f) { f.fallingFast = true; }), 1.06f},
        {"in water", with([](FovFacts& f) { f.inWater = true; }), 0.93f},
        {"sprint, rush and nitro together", with([](FovFacts& f) { f.sprinting = f.swordRush = f.busNitro = true; }),
         1.12f * 1.18f * 1.18f},
        {"held by a screen", with([](FovFacts& f) { f.held = f.sprinting = f.swordRush = f.ultraDash = f.inWater = true; }),
         1.0f},
        {"a fresh hurt flash", with([](FovFacts& f) { f.hurtFlash = 0.45f; }), 0.88f},
        {"a hurt flash while held", with([](FovFacts& f) { f.held = f.busNitro = true; f.hurtFlash = 0.225f; }), 0.94f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(fovFactor(c.f), c.factor, 1e-5f) << c.what;
}

TEST(WorldStepAir, DrainsRefillsAndDrowns)
{
    Player p;
    p.maxAir = p.air = 10.0f;
    float drowning = 0.0f;
    // Fifty steps of 0.1 s use 5 of the 10 seconds of air, and no hurt may come while some is
    // left.
    EXPECT_EQ(breathe(p, true, 0.1f, 50, drowning), 0);
    EXPECT_NEAR(p.air, 5.0f, 1e-3f);
    EXPECT_EQ(breathe(p, false, 0.1f, 5, drowning), 0);
    EXPECT_NEAR(p.air, 7.5f, 1e-3f); // refills five times as fast
    // Five seconds at five times the rate would add 25, so this checks that air stops at its
    // maximum; the exact comparison below relies on that.
    EXPECT_EQ(breathe(p, false, 0.5f, 10, drowning), 0);
    EXPECT_EQ(p.air, 10.0f);

    // Out of air: one hurt of 2 per whole second under water.
    p.air = 0.0f;
    const float before = p.health;
    // Twelve steps of 0.25 s make three whole seconds, hence three hurts and 6 health. A quarter
    // is exact in binary, so no second is missed through rounding.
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
        // Air is taken here as well, yet it ends full from 3, so these modes refill it rather than
        // just stop the drain.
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
    // Run times go 0.05 s past the moment a pulse is due, because sums of 0.05 may land slightly
    // short of it. Plain poison stops at 1 health and leaves a player already below that alone,
    // while MazePoison at the same strength takes 4 health down to 0.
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
        // The effect lasts 100 s, far longer than any row runs, so only its pulses decide the
        // result and not its end.
        p.effects.push_back({c.type, 100.0f, c.amplifier, 0.0f});
        float flash = 0.0f;
        // Adding 0.5 rounds to the nearest step count: 3.05 / 0.05 may come out just under 61, and
        // plain truncation would then lose the last step.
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
    // 0.12 s outlasts two steps of 0.05 s and ends within the third. Strength has the long
    // duration and must survive the removal of the entry before it, moving up to index 0.
    p.effects.push_back({EffectType::Speed, 0.12f, 0, 0.0f});
    p.effects.push_back({EffectType::Strength, 1e9f, 0, 0.0f});
    float flash = 0.0f;
    tickEffects(p, 0.05f, flash);
    tickEffects(p, 0.05f, flash);
    ASSERT_EQ(p.effects.size(), 2u);
    EXPECT_NEAR(p.effects[0].tickClock, 0.1f, 1e-6f);
    tickEffects(p, 0.05f, flash);
    ASSERT_EQ(p.effects.size(), 1u);
    EXPECT_EQ(p.effects[0].type, EffectType::Strength);
}

TEST(WorldStepEffects, Curses)
{
    // A fixed seed gives the same draws in each run, so the strike count below does not vary
    // between runs.
    std::mt19937 random(7);
    std::vector<std::string> said;
    EffectEnv env;
    env.random = &random;
    env.say = [&](const std::string& line) { said.push_back(line); };

    // Thunder: strikes when its interval runs out, then every 2 to 5 s.
    Player p;
    p.effects.push_back({EffectType::DungeonThunder, 100.0f, 0, 0.0f});
    EffectClocks clocks;
    int strikes = 0;
    for (int i = 0; i < 400; ++i) { // 20 s
        tickEffects(p, 0.05f, clocks, env);
        // The flash is exactly 0.5 only on the step that strikes, so each strike is counted once.
        // In 20 s, gaps of 5 s give 4 strikes and gaps of 2 s give 10, which are the bounds used
        // below.
        strikes += clocks.thunderFlash == 0.5f ? 1 : 0;
        // A countdown can pass zero by at most one step before the strike renews it, hence the
        // -0.05.
        ASSERT_GE(clocks.thunderInterval, -0.05f);
        ASSERT_LE(clocks.thunderInterval, 5.0f);
    }
    EXPECT_GE(strikes, 4);
    EXPECT_LE(strikes, 10);
    EXPECT_GE(clocks.screenFlicker, 0.22f);
    // With the curse gone, one step must put the clocks back, so that a later curse starts with a
    // 2 s wait and no leftover flash.
    p.effects.clear();
    tickEffects(p, 0.05f, clocks, env);
    EXPECT_EQ(clocks.thunderFlash, 0.0f);
    EXPECT_EQ(clocks.thunderInterval, 2.0f);

    // Shiny: hurts only under the open sky, once its clock reached 1 s.
    for (int sky : {15, 14}) {
        Player q;
        q.effects.push_back({EffectType::DungeonShiny, 100.0f, 0, 0.0f});
        EffectEnv lit;
        lit.skyAtEye = sky;
        EffectClocks c;
        for (int i = 0; i < 21; ++i)
            tickEffects(q, 0.05f, c, lit);
        EXPECT_EQ(q.health, sky == 15 ? 18.0f : 20.0f) << sky;
    }

    // Fire keeps the player burning; regeneration waits while healing is blocked.
    Player r;
    r.health = 10.0f;
    r.effects.push_back({EffectType::DungeonFire, 100.0f, 0, 0.0f});
    r.effects.push_back({EffectType::Regen, 100.0f, 0, 0.0f});
    EffectEnv blocked;
    // Health must stay at exactly 10. That rules out healing, and it also shows that the fire
    // curse takes no health in this call: it only keeps burnTime up.
    blocked.healingBlocked = true;
    EffectClocks c;
    for (int i = 0; i < 50; ++i)
        tickEffects(r, 0.05f, c, blocked);
    EXPECT_GE(r.burnTime, 1.0f);
    EXPECT_EQ(r.health, 10.0f);

    // Moon and sun blends ease in while their curse lasts and out after.
    Player m;
    m.effects.push_back({EffectType::DungeonMoon, 1.0f, 0, 0.0f});
    // Ten steps are half of the curse's one second, so the blend is still rising when it is read.
    // Of the next 30 steps about ten finish the curse and the other second eases the blend out, to
    // less than half of the value read here.
    for (int i = 0; i < 10; ++i)
        tickEffects(m, 0.05f, c, env);
    EXPECT_GT(m.moonCurseBlend, 0.6f);
    EXPECT_EQ(m.sunCurseBlend, 0.0f);
    const float high = m.moonCurseBlend;
    for (int i = 0; i < 30; ++i)
        tickEffects(m, 0.05f, c, env);
    EXPECT_LT(m.moonCurseBlend, high * 0.5f);
}

TEST(WorldStepEffects, RabbitCurseTakesHeartsUntilTheLast)
{
    Player p;
    p.maxHealth = p.health = 4.0f;
    // The attribute is set along with the field, so both agree on a maximum of 4, which is two
    // hearts.
    p.attributes.set(AttributeId::MaxHealth, 4.0f);
    p.effects.push_back({EffectType::RabbitCurse, 5.0f, 0, 0.0f});
    std::vector<std::string> said;
    EffectEnv env;
    env.say = [&](const std::string& line) { said.push_back(line); };
    EffectClocks clocks;
    // Nineteen steps of one second cost one heart, so 4 becomes 2. The curse was given only 5 s,
    // so it must hold off its own end to get this far. Eighteen more steps take the last heart,
    // and only then is a line said.
    for (int i = 0; i < 19; ++i)
        tickEffects(p, 1.0f, clocks, env);
    ASSERT_EQ(p.effects.size(), 1u); // pinned past its five seconds
    EXPECT_EQ(p.maxHealth, 2.0f);
    EXPECT_EQ(p.health, 2.0f);
    EXPECT_EQ(clocks.hurtFlash, 0.45f);
    EXPECT_TRUE(said.empty());
    for (int i = 0; i < 18; ++i)
        tickEffects(p, 1.0f, clocks, env);
    EXPECT_EQ(p.maxHealth, 0.0f);
    EXPECT_EQ(p.health, 0.0f);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "[RABBIT CURSE] Your last heart is gone.");
}

TEST(WorldStepSurvival, FireRadiationAndPoisonedAir)
{
    // Fire and lava set the burning time, the chestplate clears it.
    struct BurnCase {
        bool fire, lava, chestplate;
        float before, after;
    };
    // A source raises the burning time to its own value and never shortens a longer one: fire
    // gives 4 from 0, but 6 stays 6. The chestplate wins over fire and lava together and brings 6
    // down to 0.
    const BurnCase burns[] = {
        {true, false, false, 0.0f, 4.0f},
        {false, true, false, 0.0f, 8.0f},
        {true, false, false, 6.0f, 6.0f},
        {true, true, true, 6.0f, 0.0f},
    };
    for (const BurnCase& c : burns) {
        Player p;
        p.burnTime = c.before;
        BurnEnv env;
        env.fireAtBody = c.fire;
        env.lavaAtBody = c.lava;
        env.sunChestplate = c.chestplate;
        float tick = 0.0f;
        // A step of zero seconds sets the burning time without letting any of it run down, so the
        // values compare exactly.
        burnStep(p, env, 0.0f, tick);
        EXPECT_EQ(p.burnTime, c.after);
    }

    // A carried rod gives cancer, except in Creative.
    Inventory inv;
    inv.slot(3) = ItemStack(items::NuclearWaste, 1);
    // One inventory serves both modes, so the mode alone decides whether the effect is given.
    for (GameMode m : {GameMode::Survival, GameMode::Creative}) {
        Player p;
        p.mode = m;
        radiationStep(p, inv);
        EXPECT_EQ(p.hasEffect(EffectType::Cancer), m == GameMode::Survival);
    }

    // The dungeon's air above the walls poisons, with one warning per 10 s.
    std::vector<std::string> said;
    const auto say = [&](const std::string& line) { said.push_back(line); };
    Player p;
    // A last warning far in the past lets the first one through at once. The same starting value
    // is used for the starving notice below.
    double last = -1e9;
    p.pos.y = 70.0f;
    dungeonAirStep(p, 1.0, last, say);
    EXPECT_FALSE(p.hasEffect(EffectType::MazePoison));
    p.pos.y = 71.0f;
    // Warnings come at 1.0 and 11.0. At 10.9 only 9.9 s have passed, while a gap of exactly 10 s
    // is enough. The count of two also shows that the call at height 70 said nothing.
    for (double t : {1.0, 5.0, 10.9, 11.0})
        dungeonAirStep(p, t, last, say);
    EXPECT_TRUE(p.hasEffect(EffectType::MazePoison));
    EXPECT_EQ(said.size(), 2u);
}

// Hunger that takes health is told at once and every 30 s while it does; a
// floor reached, a full belly, Peaceful or Creative tell nothing, and eating
// ends the spell so the next one is told at once.
TEST(WorldStepSurvival, StarvingIsToldWhileItTakesHealth)
{
    struct Step {
        double at;
        float hunger, health;
        bool told;
    };
    struct Case {
        const char* what;
        Difficulty difficulty;
        GameMode mode;
        std::vector<Step> steps;
    };
    // The floor depends on the difficulty: 10 on Easy, 1 on Normal, none on Hard. At the floor
    // hunger takes nothing more, so at 60 s the Normal row is silent although 30 s have passed. In
    // the eating row the line returns after only 8 s, because the meal at 4 s reset the wait.
    const Case cases[] = {
        {"normal, from full health to the floor", Difficulty::Normal, GameMode::Survival,
         {{0.0, 0.0f, 20.0f, true}, {3.0, 0.0f, 19.0f, false}, {29.9, 0.0f, 11.0f, false}, {30.0, 0.0f, 10.0f, true},
          {60.0, 0.0f, 1.0f, false}}},
        {"easy stops at ten", Difficulty::Easy, GameMode::Survival,
         {{0.0, 0.0f, 10.0f, false}, {5.0, 0.0f, 11.0f, true}}},
        {"hard, to the end", Difficulty::Hard, GameMode::Survival,
         {{0.0, 0.0f, 1.0f, true}, {31.0, 0.0f, 1.0f, true}}},
        {"eating ends the spell", Difficulty::Normal, GameMode::Survival,
         {{0.0, 0.0f, 12.0f, true}, {4.0, 3.0f, 11.0f, false}, {8.0, 0.0f, 11.0f, true}}},
        {"a full belly", Difficulty::Hard, GameMode::Survival, {{0.0, 20.0f, 5.0f, false}}},
        {"peaceful", Difficulty::Peaceful, GameMode::Survival, {{0.0, 0.0f, 5.0f, false}}},
        {"creative", Difficulty::Hard, GameMode::Creative, {{0.0, 0.0f, 5.0f, false}}},
    };
    for (const Case& c : cases) {
        Player p;
        p.mode = c.mode;
        p.difficulty = c.difficulty;
        // The time of the last notice lives through all steps of a case and starts anew with the
        // next case.
        double last = -1e9;
        for (const Step& st : c.steps) {
            // Hunger and health are set by hand, so a row places the player right at a limit
            // without running the hunger rules to get there.
            p.hunger = st.hunger;
            p.health = st.health;
            // A new list per step means the count tells whether this very step spoke, not an
            // earlier one.
            std::vector<std::string> said;
            starvingStep(p, st.at, last, [&](const std::string& line) { said.push_back(line); });
            EXPECT_EQ(said.size(), st.told ? 1u : 0u) << c.what << " at " << st.at << " s";
            if (!said.empty()) {
                EXPECT_EQ(said[0], "[HEALTH] You are starving and losing health. Eat something.") << c.what;
            }
        }
    }
}

TEST(WorldStepSurvival, HeavyHitsAndMovementSounds)
{
    struct Case {
        float before, after;
        int physics;
        bool ragdoll;
    };
    // A loss of 6 is enough for a ragdoll and 5.5 is not. The physics setting must be above 0, and
    // a hit that leaves no health gives none, as the last row shows with the same loss of 6.
    const Case cases[] = {
        {20.0f, 14.0f, 1, true}, {20.0f, 14.5f, 1, false}, {20.0f, 14.0f, 0, false}, {6.0f, 0.0f, 2, false},
    };
    for (const Case& c : cases) {
        Player p;
        p.health = c.after;
        EXPECT_EQ(heavyImpact(p, c.before, c.physics), c.ragdoll) << c.before << " " << c.after;
    }
    EXPECT_FLOAT_EQ(stepInterval(false), 0.34f);
    EXPECT_FLOAT_EQ(stepInterval(true), 0.255f);
    // The larger argument of each swim pair checks the far end of its range: the interval has come
    // down to 0.34 and the volume has gone up to 0.46.
    EXPECT_FLOAT_EQ(swimInterval(1.0f), 0.605f);
    EXPECT_FLOAT_EQ(swimInterval(20.0f), 0.34f);
    EXPECT_FLOAT_EQ(swimVolume(0.7f), 0.2926f);
    EXPECT_FLOAT_EQ(swimVolume(50.0f), 0.46f);
}

TEST(WorldStepMachines, FixedRateTicksWithTheirRemainder)
{
    struct Case {
        float clock, dt;
        int subSteps, ticks;
        float left;
    };
    // A tick is 1/20 s. Two frames of 1/30 s make 1/15 s, so one tick runs and 1/60 s is left.
    // Half a second holds ten ticks, but each sub-step allows four, and the surplus is thrown away
    // instead of being caught up later.
    const Case cases[] = {
        {0.0f, 1.0f / 30.0f, 1, 0, 1.0f / 30.0f}, // not a whole tick yet
        {1.0f / 30.0f, 1.0f / 30.0f, 1, 1, 1.0f / 60.0f},
        {0.0f, 0.5f, 1, 4, 0.0f},   // a long frame: four, the rest is dropped
        {0.0f, 0.5f, 2, 8, 0.0f},   // four per sub-step
        {0.0f, 0.5f, 0, 4, 0.0f},   // no plan counts as one sub-step
        {0.04f, -1.0f, 1, 0, 0.04f}, // time never runs back
        {0.0f, 0.2f, 1, 4, 0.0f},   // exactly four survive rounding
    };
    for (const Case& c : cases) {
        // The function writes the remainder back into the clock, so it works on a copy of the
        // row's value.
        float clock = c.clock;
        EXPECT_EQ(machineTicksDue(clock, c.dt, c.subSteps), c.ticks) << c.clock << " " << c.dt << " " << c.subSteps;
        EXPECT_NEAR(clock, c.left, 1e-5f);
    }
    // A plain xorshift maps zero to zero forever, so a state of 0 has to be replaced by something
    // else before the first draw. The second draw must differ from the first, which needs the
    // state to be written back.
    uint32_t state = 0;
    const uint32_t first = nextXorshift(state);
    EXPECT_NE(first, 0u);
    EXPECT_NE(nextXorshift(state), first);
}

TEST(WorldStepDeath, SolLivesAndTheVoid)
{
    struct Case {
        GameMode mode;
        int lives;
        DimId dim;
        bool fellOut, keepItems;
        bool lost, forfeit, emptied;
        const char* line;
    };
    // In the Sol modes a death costs a life and leaves the items alone, even after a fall out of
    // the world without keepItems. Starting from 0 lives is still a forfeit. Otherwise the items
    // go only when the player fell out of the Overworld and keepItems is off; falls in the Dungeon
    // and the Crucible cost nothing.
    const Case cases[] = {
        {GameMode::Sol, 3, DimId::Overworld, false, true, true, false, false, "[SOL] Life lost. 2 remaining."},
        {GameMode::SolQuorrin, 1, DimId::Overworld, true, false, true, true, false,
         "[SOL] No lives left. This world is forfeit."},
        {GameMode::Sol, 0, DimId::Overworld, false, true, true, true, false, "[SOL] No lives left. This world is forfeit."},
        {GameMode::Survival, 4, DimId::Overworld, true, false, false, false, true, "[VOID] Everything you carried fell with you."},
        {GameMode::Survival, 4, DimId::Overworld, true, true, false, false, false, nullptr},
        {GameMode::Survival, 4, DimId::Overworld, false, false, false, false, false, nullptr},
        {GameMode::Adventure, 4, DimId::Dungeon, true, false, false, false, false, nullptr},
        {GameMode::Survival, 4, DimId::Crucible, true, false, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        Player p;
        p.mode = c.mode;
        p.solLives = c.lives;
        Inventory inv;
        inv.slot(4) = ItemStack(items::Stick, 5);
        // The stack sits in the selected slot, so the test can see that a lost inventory also
        // moves the selection back to 0, while a kept one leaves it at 4.
        inv.selected = 4;
        const DeathOutcome o = settleDeath(p, inv, c.dim, c.fellOut, c.keepItems);
        EXPECT_EQ(o.solLifeLost, c.lost);
        EXPECT_EQ(o.forfeit, c.forfeit);
        EXPECT_EQ(o.inventoryLost, c.emptied);
        EXPECT_EQ(inv.slot(4).empty(), c.emptied);
        EXPECT_EQ(inv.selected, c.emptied ? 0 : 4);
        // A null line in the table stands for a death that says nothing.
        if (c.line == nullptr) {
            EXPECT_TRUE(o.lines.empty());
        } else {
            ASSERT_EQ(o.lines.size(), 1u);
            EXPECT_EQ(o.lines[0], c.line);
        }
    }
}

// A death names what most likely killed: the body's own state first, then a
// mob at the body, then hunger and afflictions.
TEST(WorldStepDeath, TheLineSaysWhatKilled)
{
    // The player stands at 0.5, 64, 0.5, so the slime is 0.7 blocks away and the fox about 30.
    // Only the slime is close enough to be blamed.
    std::vector<Entity> mobs(2);
    mobs[0].type = EntityType::Slime;
    mobs[0].pos = {0.5f, 64.0f, 1.2f};
    mobs[1].type = EntityType::ArcticFox;
    mobs[1].pos = {30.0f, 64.0f, 0.0f};
    std::vector<Entity> fox(1);
    fox[0].type = EntityType::ArcticFox;
    fox[0].pos = {1.5f, 64.0f, 0.5f};
    // The tamed slime is no suspect and the other mob is still far off, so this list must give the
    // same line as an empty one.
    std::vector<Entity> pet = mobs;
    pet[0].tamed = true;
    struct Case {
        float air, burn, hunger;
        bool poisoned;
        const std::vector<Entity>* around;
        const char* line;
    };
    const std::vector<Entity> none;
    // Air 10 and hunger 20 are the harmless values, and each row changes one thing. Drowning and
    // burning are tested with the slime beside the player, to show that they come before a mob.
    const Case cases[] = {
        {10.0f, 0.0f, 20.0f, false, &mobs, "[DEATH] You were killed by a slime."},
        {10.0f, 0.0f, 20.0f, false, &fox, "[DEATH] You were killed by an arctic fox."},
        {10.0f, 0.0f, 20.0f, false, &pet, "[DEATH] You died."},
        {0.0f, 0.0f, 20.0f, false, &mobs, "[DEATH] You drowned."},
        {10.0f, 3.0f, 20.0f, false, &mobs, "[DEATH] You burned to death."},
        {10.0f, 0.0f, 0.0f, false, &none, "[DEATH] You starved."},
        {10.0f, 0.0f, 20.0f, true, &none, "[DEATH] An affliction wore you down."},
        {10.0f, 0.0f, 20.0f, false, &none, "[DEATH] You died."},
    };
    for (const Case& c : cases) {
        Player p;
        p.pos = {0.5f, 64.0f, 0.5f};
        p.air = c.air;
        p.burnTime = c.burn;
        p.hunger = c.hunger;
        if (c.poisoned)
            p.addEffect(EffectType::Poison, 5.0f, 0);
        EXPECT_EQ(deathCauseLine(p, *c.around), c.line);
    }
}

// A death names the hurt that took the last health when that hurt knows its
// cause, even beside a mob; a later hurt of another kind, or a whole heal,
// forgets it.
TEST(WorldStepDeath, TheLastHurtNamesItsCause)
{
    std::vector<Entity> slime(1);
    slime[0].type = EntityType::Slime;
    slime[0].pos = {0.5f, 64.0f, 1.2f};
    std::vector<Entity> rabbit(1);
    rabbit[0].type = EntityType::Rabbit;
    rabbit[0].pos = {1.0f, 64.0f, 0.5f};
    const std::vector<Entity> none;
    // The loop ends at death or after 40 s. A hurt that never kills thus fails the health check at
    // the end instead of hanging the test; the other loops in the table are bounded for the same
    // reason.
    const auto burnUntilDead = [](Player& p, BurnEnv env) {
        float tick = 0.0f;
        for (int i = 0; i < 400 && p.health > 0.0f; ++i)
            burnStep(p, env, 0.1f, tick);
    };
    // Returns a hurt for the table. The distance is captured by value because the parameter is
    // gone by the time the row runs.
    const auto fall = [](float blocks) { return [blocks](Player& p) { Survival::onLanded(p, blocks, 0.0f); }; };
    const auto land = fall(10.0f); // 7 of the 20 health
    struct Case {
        const char* what;
        std::function<void(Player&)> hurt;
        const std::vector<Entity>* around;
        const char* line;
    };
    const Case cases[] = {
        {"lethal fall beside a slime", fall(40.0f), &slime, "[DEATH] The fall killed you."},
        {"fall, then a slime's blow",
         [&](Player& p) {
             land(p);
             // This blow carries no cause of its own. It must wipe out the remembered fall, which
             // leaves the slime beside the player to be named.
             Survival::damage(p, 30.0f);
         },
         &slime, "[DEATH] You were killed by a slime."},
        {"fall, healed whole, then killed outright",
         [&](Player& p) {
             land(p);
             p.health = p.maxHealth;
             // The tick is what notices the full health and forgets the fall. Health is then set
             // to 0 directly, with no hurt to record, so a fall still remembered would show up in
             // the line.
             Survival::tick(p, 0.05f);
             p.health = 0.0f;
         },
         &none, "[DEATH] You died."},
        {"standing in lava",
         [&](Player& p) {
             BurnEnv env;
             env.lavaAtBody = true;
             burnUntilDead(p, env);
         },
         &slime, "[DEATH] You burned in lava."},
        {"standing in fire",
         [&](Player& p) {
             BurnEnv env;
             env.fireAtBody = true;
             burnUntilDead(p, env);
         },
         &none, "[DEATH] You burned in a fire."},
        {"still alight after the fire",
         [&](Player& p) {
             // The player burns with no fire or lava at the body, so the general burning line is
             // expected and not one that names a source.
             p.burnTime = 30.0f;
             burnUntilDead(p, BurnEnv{});
         },
         &none, "[DEATH] You burned to death."},
        {"fall, then drowning",
         [&](Player& p) {
             land(p);
             float drowning = 0.0f;
             // The 200 s have to cover the breath running out first, and then seven hurts of 2 for
             // the 13 health the fall left.
             for (int i = 0; i < 2000 && p.health > 0.0f; ++i)
                 tickAir(p, true, 0.1f, drowning);
         },
         &slime, "[DEATH] You drowned."},
        {"fall, then starving",
         [&](Player& p) {
             land(p);
             // Only Hard lets hunger kill. On Easy and Normal the loss stops at 10 and 1, and the
             // loop would end with the player alive.
             p.difficulty = Difficulty::Hard;
             p.hunger = 0.0f;
             for (int i = 0; i < 20000 && p.health > 0.0f; ++i)
                 Survival::tick(p, 0.1f);
         },
         &none, "[DEATH] You starved."},
        {"starving beside a slime that never struck",
         [&](Player& p) {
             // A mob within reach is not enough for blame here: the recorded hurt was hunger, and
             // it comes before the guess from who stands nearby.
             p.difficulty = Difficulty::Hard;
             p.hunger = 0.0f;
             for (int i = 0; i < 20000 && p.health > 0.0f; ++i)
                 Survival::tick(p, 0.1f);
         },
         &slime, "[DEATH] You starved."},
        {"fall, then poisoned air",
         [&](Player& p) {
             land(p);
             // MazePoison is used because plain poison stops at 1 health and could not finish the
             // player.
             p.addEffect(EffectType::MazePoison, 100.0f, 0);
             float flash = 0.0f;
             for (int i = 0; i < 2000 && p.health > 0.0f; ++i)
                 tickEffects(p, 0.1f, flash);
         },
         &none, "[DEATH] An affliction wore you down."},
        {"starfall pulses",
         [&](Player& p) {
             SecondContent::HazardSample pulse;
             pulse.flags = 8u;
             double last = -1e9;
             for (int i = 0; i < 2000 && p.health > 0.0f; ++i)
                 applySecondHazard(p, pulse, i * 0.1, 0.1f, last, false);
         },
         &slime, "[DEATH] A starfall pulse struck you down."},
        {"the kill command beside a rabbit",
         [](Player& p) {
             // The player is the only field the test fills in. The rabbit stands half a block away
             // and must not be blamed for a death that came from the command.
             CommandCtx ctx;
             ctx.player = &p;
             Commands::run("/kill", ctx);
         },
         &rabbit, "[DEATH] You died."},
    };
    for (const Case& c : cases) {
        Player p;
        p.mode = GameMode::Survival;
        p.pos = {0.5f, 64.0f, 0.5f};
        c.hurt(p);
        // The row has to have killed the player, or the line checked next would describe someone
        // still alive.
        EXPECT_LE(p.health, 0.0f) << c.what;
        EXPECT_EQ(deathCauseLine(p, *c.around), c.line) << c.what;
    }
}

// The blow's source names the mob standing there, or the mob whose shot
// landed there; a blow from nowhere near a mob names none.
TEST(WorldStepDeath, StrikerIsTheMobAtTheBlow)
{
    // The blow at 0.8 is 0.8 from the zombie and only 0.2 from the dead slime, so a search that
    // ignored the alive flag would choose the slime.
    std::vector<Entity> list(4);
    list[0].type = EntityType::Zombie;
    list[0].pos = {0.0f, 64.0f, 0.0f};
    list[0].netId = 7;
    list[1].type = EntityType::Skeleton;
    list[1].pos = {20.0f, 64.0f, 0.0f};
    list[1].netId = 8;
    list[2].type = EntityType::Arrow;
    list[2].pos = {40.0f, 65.0f, 0.0f};
    // The arrow leads to its shooter by net id, not by distance: the skeleton with id 8 stands 20
    // blocks from where the arrow landed and is still the one named.
    list[2].shooterNetId = 8;
    list[3].type = EntityType::Slime;
    list[3].pos = {1.0f, 64.0f, 0.0f};
    list[3].alive = false; // a dead slime nearer the blow is no striker
    EXPECT_EQ(strikerAt(list, {0.8f, 64.0f, 0.0f}), EntityType::Zombie);
    EXPECT_EQ(strikerAt(list, {40.2f, 65.0f, 0.0f}), EntityType::Skeleton);
    // EntityType::COUNT is the answer for no striker, so callers have to test for it before they
    // use the result as a mob.
    EXPECT_EQ(strikerAt(list, {100.0f, 64.0f, 0.0f}), EntityType::COUNT);
}

} // namespace
} // namespace tevak2
