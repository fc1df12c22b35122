// The altar's pong match played out by scripted paddles, ball and both paddles written out every
// few frames until someone scores: the computer's aim, the bounces off both walls and both
// paddles and the serve after the computer's point all move the record.

#include "game/WeedPong.h"
#include "input/Input.h"
#include "util/KeyCodes.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tevak2 {
namespace {

// Up, down or still, held in turns of the given length; a few start the ball elsewhere.
struct Rally {
    const char* name;
    int period; // frames per hold
    const char* holds;
    glm::vec2 ball;
    glm::vec2 vel;
};

const Rally kRallies[] = {
    {"still", 30, "s", {0.5f, 0.5f}, {0.58f, 0.31f}},
    {"follows up", 20, "uus", {0.5f, 0.5f}, {0.58f, 0.31f}},
    {"follows down", 20, "dds", {0.5f, 0.5f}, {0.58f, -0.31f}},
    {"swings", 45, "ud", {0.3f, 0.2f}, {-0.6f, 0.45f}},
    {"high serve", 25, "dsu", {0.7f, 0.9f}, {0.5f, 0.6f}},
    {"low serve", 25, "usd", {0.7f, 0.1f}, {-0.5f, -0.6f}},
};

TEST(AltarPongRallies, EachRallyPlaysOutAsRecorded)
{
    std::string text;
    char buf[160];
    for (const Rally& r : kRallies) {
        WeedPongState st;
        startWeedPong(st, {4, 70, -2}, true);
        st.ball = r.ball;
        st.ballVel = r.vel;
        Input in;
        int result = 0;
        int frame = 0;
        for (; frame < 2400 && result == 0; ++frame) {
            const char hold = r.holds[(frame / r.period) % std::char_traits<char>::length(r.holds)];
            in.keyPrev = in.keyNow;
            in.keyNow.fill(0);
            if (hold == 'u')
                in.keyNow[static_cast<size_t>(frame % 2 ? kKeyUp : 87)] = 1;
            else if (hold == 'd')
                in.keyNow[static_cast<size_t>(frame % 2 ? kKeyDown : 83)] = 1;
            result = weedPongUpdate(st, in, 1.0f / 60.0f);
            if (frame % 15 == 0 || result != 0) {
                std::snprintf(buf, sizeof buf, "%s f %4d ball %.4f %.4f vel %.4f %.4f you %.4f cpu %.4f -> %d\n",
                              r.name, frame, static_cast<double>(st.ball.x), static_cast<double>(st.ball.y),
                              static_cast<double>(st.ballVel.x), static_cast<double>(st.ballVel.y),
                              static_cast<double>(st.playerY), static_cast<double>(st.cpuY), result);
                text += buf;
            }
        }
        text += std::string(r.name) + (st.active ? " still playing" : " over") + "\n";
    }
    testsupport::expectMatchesRecord("altar_pong_rallies", text);
}

} // namespace
} // namespace tevak2
