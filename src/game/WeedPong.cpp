/*
 * Plays a one-point pong match frame by frame on a court that runs from 0 to 1 both ways.
 * startWeedPong resets the state; each weedPongUpdate then reads keys and stick, moves the
 * player's paddle, lets the computer's paddle chase the ball, and last moves the ball and settles
 * bounces, hits and scoring. The update does not look at active, so the caller decides when it
 * runs.
 */
#include "game/WeedPong.h"

#include "input/Input.h"
#include "util/KeyCodes.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kPongPlayerX = 0.095f;
constexpr float kPongCpuX = 0.905f;
constexpr float kPongHitReach = 0.14f;
constexpr int kPongKeyW = 87;
constexpr int kPongKeyS = 83;

} // namespace

void startWeedPong(WeedPongState& state, const glm::ivec3& altar, bool challenge)
{
    state = WeedPongState{};
    state.active = true;
    state.challenge = challenge;
    state.altarLinked = challenge;
    state.altar = altar;
}

int32_t weedPongUpdate(WeedPongState& state, Input& input, float dt)
{
    input.consumeText();
    input.consumeKeyEdits();
    if (input.keyPressed(kKeyEscape) || input.keyPressed(kKeyE)) {
        state.active = false;
        return 2;
    }
    float u = 0.0f;
    if (input.keyDown(kPongKeyW) || input.keyDown(kKeyUp))
        u -= 1.0f;
    if (input.keyDown(kPongKeyS) || input.keyDown(kKeyDown))
        u += 1.0f;
    u = std::clamp(u - input.leftStick.y, -1.0f, 1.0f);
    state.playerY = std::clamp(state.playerY + u * dt * 0.95f, 0.13f, 0.87f);

    glm::vec2& b = state.ball;
    // The computer aims a little off the ball's centre, by a rule that depends on the ball's
    // position. Both offsets are smaller than kPongHitReach, so what makes it miss is mainly the
    // speed limit below.
    const float aim =
        std::clamp(std::sin(31.0f * b.x + 17.0f * b.y) > 0.72f ? b.y - 0.12f : b.y + 0.055f, 0.13f, 0.87f);
    // At 0.31 court heights a second, a 0.1 s step moves the paddle 0.031 at most.
    const float most = 0.31f * dt;
    state.cpuY += std::clamp(aim - state.cpuY, -most, most);

    b += state.ballVel * dt;
    if (b.y < 0.025f) {
        // Setting the sign with abs rather than flipping it keeps a ball at the edge from being
        // turned back outward on the next frame.
        b.y = 0.025f;
        state.ballVel.y = std::abs(state.ballVel.y);
    } else if (b.y > 0.975f) {
        b.y = 0.975f;
        state.ballVel.y = -std::abs(state.ballVel.y);
    }
    // The test on the ball's direction stops a ball that was just returned from being hit again.
    // The further from the paddle's centre it strikes, the more vertical speed it gains: 0.1 off
    // centre adds 0.12.
    if (b.x <= kPongPlayerX && state.ballVel.x < 0.0f && std::abs(b.y - state.playerY) <= kPongHitReach) {
        b.x = kPongPlayerX;
        state.ballVel.x = std::abs(state.ballVel.x) * 1.035f;
        state.ballVel.y += (b.y - state.playerY) * 1.2f;
    } else if (b.x >= kPongCpuX && state.ballVel.x > 0.0f && std::abs(b.y - state.cpuY) <= kPongHitReach) {
        b.x = kPongCpuX;
        state.ballVel.x = -std::abs(state.ballVel.x) * 1.02f;
        state.ballVel.y += (b.y - state.cpuY) * 0.7f;
    } else if (b.x > 1.04f) {
        state.active = false;
        return 1;
    } else if (b.x < -0.04f) {
        // A ball the player misses costs nothing: it is served again from the middle towards the
        // computer and the match goes on.
        b = {0.5f, 0.5f};
        state.ballVel = {0.58f, -0.27f};
    }
    return 0;
}

} // namespace tevak2
