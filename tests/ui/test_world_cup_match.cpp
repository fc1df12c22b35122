// The World Cup match: goals, the whistle, golden goal, the corner rule,
// frame clamping, bounds and the kick's cooldown.

#include "ui/WorldCupMatch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

// Runs past the kickoff freeze.
void pastCupKickoff(WorldCupMatch& m)
{
    // Steps of 0.1 s stay below the 0.12 s limit on a frame, so each counts in full. The step that
    // ends the freeze must leave the clock alone, since the clock test still expects a full 90 s
    // afterwards.
    while (m.kickoffDelay > 0.0f)
        m.update(0.1f, {0.0f, 0.0f}, false, false);
}

TEST(WorldCupMatch, StaticRules)
{
    // Side 1 is the goal the player scores in, past x = 1, and -1 the one past x = 0. At y = 0.1
    // the ball crosses the line outside the goal mouth, so it counts for nobody.
    EXPECT_EQ(WorldCupMatch::goalSide({1.01f, 0.5f}), 1);
    EXPECT_EQ(WorldCupMatch::goalSide({-0.01f, 0.5f}), -1);
    EXPECT_EQ(WorldCupMatch::goalSide({1.01f, 0.1f}), 0);
    EXPECT_EQ(WorldCupMatch::resultAtWhistle(2, 1), WorldCupResult::PlayerWin);
    EXPECT_EQ(WorldCupMatch::resultAtWhistle(1, 2), WorldCupResult::TurtleWin);
    EXPECT_EQ(WorldCupMatch::resultAtWhistle(1, 1), WorldCupResult::None);
    EXPECT_TRUE(WorldCupCornerRule::inCorner({0.03f, 0.04f}));
    EXPECT_TRUE(WorldCupCornerRule::inCorner({0.96f, 0.94f}));
    // Close to the left edge but halfway up: a corner needs both coordinates near an edge.
    EXPECT_FALSE(WorldCupCornerRule::inCorner({0.08f, 0.50f}));
    EXPECT_STREQ(WorldCupMatch::turtleName(-3), WorldCupMatch::turtleName(0));
    EXPECT_STREQ(WorldCupMatch::turtleName(9), WorldCupMatch::turtleName(3));
}

// The names drawn over the three field turtles and the keeper, in slot order.
TEST(WorldCupMatch, TurtlesCarryTheirFourNames)
{
    const char* const names[4] = {"QUINTARO", "VESPERIN", "ALBERINO", "TORQUESANO"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(WorldCupMatch::turtleName(i), names[i]) << i;
}

TEST(WorldCupMatch, CornerHoldPenalisesAfterThreeSeconds)
{
    WorldCupCornerRule rule;
    // 29 steps make 2.9 s and pass without a penalty. The 30th reaches 3 s, returns the team at
    // fault and sets the count back to zero.
    for (int i = 0; i < 29; ++i)
        ASSERT_EQ(rule.update(0.1f, {0.03f, 0.04f}, 1), 0) << i;
    EXPECT_EQ(rule.update(0.1f, {0.03f, 0.04f}, 1), 1);
    EXPECT_EQ(rule.heldSeconds(), 0.0f);
    rule.update(1.0f, {0.03f, 0.04f}, 1);
    // The step in which the team changes already counts for the new team, so the result is 1 s,
    // neither 2 nor 0.
    rule.update(1.0f, {0.03f, 0.04f}, -1);
    EXPECT_FLOAT_EQ(rule.heldSeconds(), 1.0f) << "a team change restarts the count";
    rule.update(1.0f, {0.5f, 0.5f}, -1);
    EXPECT_EQ(rule.controllingTeam(), 0);
    // Team 0 means nobody has the ball, so no time builds up even in a corner.
    rule.update(1.0f, {0.03f, 0.04f}, 0);
    EXPECT_EQ(rule.heldSeconds(), 0.0f);
}

TEST(WorldCupMatch, StartFreezeClampAndTheClock)
{
    WorldCupMatch m;
    m.start();
    EXPECT_TRUE(m.open());
    EXPECT_EQ(m.playerScore() + m.turtleScore(), 0);
    EXPECT_EQ(m.timeRemaining(), 90.0f);
    m.update(1.0f, {0, 0}, false, false);
    EXPECT_EQ(m.timeRemaining(), 90.0f) << "the kickoff freeze stops the clock";
    pastCupKickoff(m);
    m.update(0.5f, {0, 0}, false, false);
    EXPECT_FLOAT_EQ(m.timeRemaining(), 90.0f - 0.12f) << "a long frame counts as 0.12 s";
    // The last argument gives up the match, which closes it at once whatever the score.
    EXPECT_EQ(m.update(0.1f, {0, 0}, false, true), WorldCupResult::Forfeit);
    EXPECT_FALSE(m.open());
}

TEST(WorldCupMatch, GoalsRestartAndGoldenGoalDecides)
{
    WorldCupMatch m;
    m.start();
    EXPECT_EQ(m.awardGoal(1), WorldCupResult::None);
    EXPECT_EQ(m.playerScore(), 1);
    EXPECT_EQ(m.lastTouch, -1) << "the turtles kick off after conceding";
    EXPECT_FLOAT_EQ(m.kickoffDelay, 1.15f);
    // This makes it 1-1, because only a draw at the whistle leads to the golden goal.
    m.awardGoal(-1);
    pastCupKickoff(m);
    // Less time than the next 0.1 s step, so that one update reaches the whistle.
    m.clock = 0.05f;
    EXPECT_EQ(m.update(0.1f, {0, 0}, false, false), WorldCupResult::None);
    EXPECT_TRUE(m.goldenGoal);
    EXPECT_TRUE(m.open());
    // In golden goal the clock stands still and the match can end only by a goal or a forfeit.
    const float clock = m.timeRemaining();
    m.update(0.1f, {0, 0}, false, false);
    EXPECT_EQ(m.timeRemaining(), clock);
    EXPECT_EQ(m.awardGoal(-1), WorldCupResult::TurtleWin);
    EXPECT_FALSE(m.open());
}

TEST(WorldCupMatch, AFreeKickFollowsACornerHold)
{
    WorldCupMatch m;
    m.start();
    m.awardCornerPenalty(1);
    EXPECT_EQ(m.penaltyTeam, 1);
    EXPECT_EQ(m.lastTouch, -1);
    // Negative x leads to the goal where goalSide gives -1, so a goal from this shot counts for
    // the turtles.
    EXPECT_FLOAT_EQ(m.ballVelocity.x, -0.66f) << "shot towards the penalised team's goal";
    EXPECT_FLOAT_EQ(m.kickoffDelay, 0.72f);
    EXPECT_FLOAT_EQ(m.penaltyBanner, 2.8f);
}

TEST(WorldCupMatch, PlayersStayOnThePitchAndAKickShootsOnce)
{
    WorldCupMatch m;
    m.start();
    pastCupKickoff(m);
    // A fixed seed makes the run repeatable. It must not be zero, because the shifts and xors
    // below would then yield zero forever.
    uint32_t seed = 12345u;
    for (int f = 0; f < 1200 && m.open(); ++f) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // The remainder gives 0 to 6.27 radians, nearly a full circle, so the player is pushed
        // towards all edges.
        const float a = static_cast<float>(seed % 628u) / 100.0f;
        m.update(1.0f / 60.0f, {std::cos(a), std::sin(a)}, (seed & 8u) != 0, false);
        for (const glm::vec2& p : m.positions) {
            ASSERT_GE(p.x, 0.035f);
            ASSERT_LE(p.x, 0.965f);
            ASSERT_GE(p.y, 0.055f);
            ASSERT_LE(p.y, 0.945f);
        }
    }

    WorldCupMatch k;
    k.start();
    // Clearing the freeze and placing a resting ball 0.04 to the player's right leaves the kick as
    // the main source of speed.
    k.kickoffDelay = 0.0f;
    k.positions[0] = {0.45f, 0.5f};
    k.ball = {0.49f, 0.5f};
    k.ballVelocity = {0.0f, 0.0f};
    k.simulationStep(1.0f / 120.0f, {1.0f, 0.0f}, true);
    EXPECT_GT(k.ballVelocity.x, 1.0f);
    EXPECT_FLOAT_EQ(k.kickCooldown, 0.24f);
    // The ball goes back to the same distance because the player may have moved. About 0.23 s of
    // cooldown remain, so this kick must be refused.
    k.ball = k.positions[0] + glm::vec2(0.04f, 0.0f);
    k.ballVelocity = {0.0f, 0.0f};
    k.simulationStep(1.0f / 120.0f, {1.0f, 0.0f}, true);
    EXPECT_LT(k.ballVelocity.x, 1.0f) << "a second kick within 0.24 s only dribbles";
}

} // namespace
} // namespace tevak2
