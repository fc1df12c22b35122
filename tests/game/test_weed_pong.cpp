// The altar's pong match: quitting, the player's paddle, hits at the paddle's
// reach, the computer's point and the player's winning point.

#include "game/WeedPong.h"
#include "input/Input.h"
#include "util/KeyCodes.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

WeedPongState pongMatch()
{
    WeedPongState st;
    startWeedPong(st, {1, 2, 3}, true);
    return st;
}

TEST(WeedPong, EOrEscapeQuits)
{
    for (int key : {kKeyE, kKeyEscape}) {
        WeedPongState st = pongMatch();
        Input in;
        in.keyNow[static_cast<size_t>(key)] = 1;
        // 2 stands for quitting; the last test shows 0 for a match that goes on and 1 for the
        // player's win.
        EXPECT_EQ(weedPongUpdate(st, in, 0.016f), 2);
        EXPECT_FALSE(st.active);
    }
}

TEST(WeedPong, PaddleMovesWithinItsRange)
{
    WeedPongState st = pongMatch();
    EXPECT_TRUE(st.active && st.challenge && st.altarLinked);
    Input both;
    both.keyNow[87] = both.keyNow[83] = 1; // W and S cancel
    weedPongUpdate(st, both, 0.1f);
    EXPECT_FLOAT_EQ(st.playerY, 0.5f);
    Input down;
    down.keyNow[static_cast<size_t>(kKeyDown)] = 1;
    for (int i = 0; i < 20; ++i) {
        // The ball is put back at rest in the centre before each step, so no point is scored while
        // the paddle travels for 2 s.
        st.ball = {0.5f, 0.5f};
        st.ballVel = {0.0f, 0.0f};
        weedPongUpdate(st, down, 0.1f);
    }
    // y grows downward, and 0.87 is where the paddle stops.
    EXPECT_FLOAT_EQ(st.playerY, 0.87f);
}

TEST(WeedPong, HitsAtTheReachAndPassesBeyondIt)
{
    struct Case {
        float offset;
        bool bounces;
    };
    // The paddle is still at its starting 0.5, so the ball comes in at 0.64 and 0.65; the reach
    // ends between them.
    for (const Case c : {Case{0.14f, true}, Case{0.15f, false}}) {
        WeedPongState st = pongMatch();
        st.ball = {0.1f, 0.5f + c.offset};
        st.ballVel = {-0.5f, 0.0f};
        Input idle;
        weedPongUpdate(st, idle, 0.02f);
        EXPECT_EQ(st.ballVel.x > 0.0f, c.bounces) << c.offset;
    }
}

TEST(WeedPong, ComputerPointServesAgainAndPlayerPointWins)
{
    Input idle;
    WeedPongState st = pongMatch();
    // Already past the left edge and moving out: the computer scores, and the ball is served from
    // the centre.
    st.ball = {-0.03f, 0.9f};
    st.ballVel = {-1.0f, 0.0f};
    EXPECT_EQ(weedPongUpdate(st, idle, 0.02f), 0);
    EXPECT_EQ(st.ball, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(st.ballVel, glm::vec2(0.58f, -0.27f));
    EXPECT_TRUE(st.active);
    st.ball = {1.03f, 0.05f};
    st.ballVel = {1.0f, 0.0f};
    // The computer's paddle is set far from the ball's 0.05, so it cannot return it.
    st.cpuY = 0.8f;
    EXPECT_EQ(weedPongUpdate(st, idle, 0.02f), 1);
    EXPECT_FALSE(st.active);
}

} // namespace
} // namespace tevak2
