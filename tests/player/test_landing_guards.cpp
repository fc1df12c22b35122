// What a landing costs once every guard a player can carry is taken into account.

#include "entity/Player.h"
#include "player/Survival.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Drops players through Survival::onLanded and compares the health left, whether the fall is
// blamed, and the invulnerability timer. Without a guard the cost is the fall less three blocks,
// so ten blocks take 7 of 20 health and leave 13. Rage multiplies that cost, while rage and the
// floor argument can each stop health short of zero. A fall that is absorbed must not be recorded
// as the last harm.
TEST(LandingGuards, EachGuardAbsorbsAFallAndNoneLeaksItsBlame)
{
    struct Case {
        const char* what;
        GameMode mode;
        float invuln;
        bool noFall;
        float rage;
        float fall;
        float floor;
        float startHealth;
        float health;
        bool blamedOnFall;
    };
    // A seven-block raged fall costs 4 * 1.85 = 7.4. The floor only stops a drop from above it:
    // starting at 1 with a floor of 2, the 7 damage still leaves 0.
    const Case cases[] = {
        {"plain ten-block fall", GameMode::Survival, 0.0f, false, 0.0f, 10.0f, 0.0f, 20.0f, 13.0f, true},
        {"invulnerable", GameMode::Survival, 0.5f, false, 0.0f, 10.0f, 0.0f, 20.0f, 20.0f, false},
        {"invulnerable, lethal height", GameMode::Survival, 0.01f, false, 0.0f, 60.0f, 0.0f, 20.0f, 20.0f, false},
        {"invulnerable in adventure", GameMode::Adventure, 2.0f, false, 0.0f, 10.0f, 0.0f, 20.0f, 20.0f, false},
        {"boots that cancel falls", GameMode::Survival, 0.0f, true, 0.0f, 10.0f, 0.0f, 20.0f, 20.0f, false},
        {"three blocks is free", GameMode::Survival, 0.0f, false, 0.0f, 3.0f, 0.0f, 20.0f, 20.0f, false},
        {"just past three", GameMode::Survival, 0.0f, false, 0.0f, 3.5f, 0.0f, 20.0f, 19.5f, true},
        {"raged fall is scaled", GameMode::Survival, 0.0f, false, 5.0f, 7.0f, 0.0f, 20.0f, 20.0f - 4.0f * 1.85f, true},
        {"raged lethal fall holds at one", GameMode::Survival, 0.0f, false, 5.0f, 40.0f, 0.0f, 20.0f, 1.0f, true},
        {"floor catches a lethal fall", GameMode::Survival, 0.0f, false, 0.0f, 40.0f, 2.0f, 20.0f, 2.0f, true},
        {"already under the floor", GameMode::Survival, 0.0f, false, 0.0f, 10.0f, 2.0f, 1.0f, 0.0f, true},
        {"creative", GameMode::Creative, 0.0f, false, 0.0f, 30.0f, 0.0f, 20.0f, 20.0f, false},
    };
    for (const Case& c : cases) {
        Player p;
        p.mode = c.mode;
        p.invulnTime = c.invuln;
        p.noFallDamage = c.noFall;
        p.health = c.startHealth;
        if (c.rage > 0.0f) {
            p.rageTime = c.rage;
            p.rageLevel = 1;
        }
        Survival::onLanded(p, c.fall, c.floor);
        EXPECT_FLOAT_EQ(p.health, c.health) << c.what;
        EXPECT_EQ(p.lastHarm == HarmKind::Fall, c.blamedOnFall) << c.what;
        // Landing neither uses up nor grants invulnerable time.
        EXPECT_FLOAT_EQ(p.invulnTime, c.invuln) << c.what;
    }
}

TEST(LandingGuards, ABlowIsRefusedWhileInvulnerableAndLandsOnceItRunsOut)
{
    Player p;
    p.invulnTime = 0.25f;
    // The return is the 6 asked for although health stays at 20, so it can't be read as health
    // lost.
    EXPECT_FLOAT_EQ(Survival::damage(p, 6.0f, HarmKind::Fall), 6.0f);
    EXPECT_FLOAT_EQ(p.health, 20.0f);
    EXPECT_EQ(p.lastHarm, HarmKind::Other);
    Survival::onLanded(p, 12.0f, 0.0f);
    EXPECT_FLOAT_EQ(p.health, 20.0f);

    // Uses the timer up exactly; the same 12-block fall then costs 9 and leaves 11.
    Survival::tick(p, 0.25f);
    EXPECT_FLOAT_EQ(p.invulnTime, 0.0f);
    Survival::onLanded(p, 12.0f, 0.0f);
    EXPECT_FLOAT_EQ(p.health, 11.0f);
    EXPECT_EQ(p.lastHarm, HarmKind::Fall);
}

} // namespace
} // namespace tevak2
