// Where the ball meets a paddle steers it: above the centre it leaves upward,
// below it downward, harder off the player's paddle than the computer's.

#include "game/WeedPong.h"

#include "input/Input.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(WeedPongEnglish, TheBallLeavesTowardTheSideOfThePaddleItMet)
{
    struct Case {
        bool player;
        float offset;
        float vy;
    };
    const Case cases[] = {
        {true, 0.1f, 0.12f}, {true, -0.1f, -0.12f}, {false, 0.1f, 0.07f}, {false, -0.1f, -0.07f},
    };
    for (const Case& c : cases) {
        WeedPongState st;
        startWeedPong(st, {0, 0, 0}, false);
        st.playerY = 0.5f;
        st.cpuY = 0.5f;
        st.ball = {c.player ? 0.1f : 0.9f, 0.5f + c.offset};
        st.ballVel = {c.player ? -0.5f : 0.5f, 0.0f};
        Input idle;
        weedPongUpdate(st, idle, 0.02f);
        SCOPED_TRACE(c.player ? "player" : "computer");
        EXPECT_NEAR(st.ballVel.y, c.vy, 0.02f) << c.offset;
        EXPECT_EQ(st.ballVel.x > 0.0f, c.player);
    }
}
