/*
 * Computes horizontal velocities for two kinds of motion and leaves moving the player to the
 * caller. A slide lives in a State: start fills it, step ages and steers it, slope trades height
 * for speed, and step or jumpOut ends it. The wheel functions keep no state and return the new
 * velocity.
 */
#include "player/SlideWheels.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace Slide {

void start(State& s, float vx, float vz, float sprint)
{
    const glm::vec2 v(vx, vz);
    const float c = glm::length(v);
    if (c <= 0.0001f)
        return;
    // Going slower than a sprint still gives the full push: with sprint 5, an entry at 3 starts at
    // 6, and 17 is the ceiling.
    const float speed = std::min(1.2f * std::max(c, sprint), kMaxFactor * sprint);
    s.velocity = v / c * speed;
    s.active = true;
    s.time = 0.0f;
    s.uphillTime = 0.0f;
}

bool step(State& s, bool sneakHeld, bool onGround, float wishX, float wishZ, float baseSpeed, float dt)
{
    if (!s.active)
        return false;
    s.time += dt;
    s.uphillTime = std::max(s.uphillTime - dt, 0.0f);
    float m = glm::length(s.velocity);
    glm::vec2 dir = m > 0.0f ? s.velocity / m : glm::vec2(0.0f);
    const glm::vec2 wish(wishX, wishZ);
    const float o = glm::length(wish);
    if (o > 0.0001f && m > 0.0f) {
        // The share of the wish in the new direction: at dt 0.05 it is 0.055, so the slide bends
        // slowly. Speed is not changed by steering.
        const float u = std::min(1.1f * dt, 1.0f);
        const glm::vec2 blend = wish / o * u + dir * (1.0f - u);
        const float len = glm::length(blend);
        if (len > 0.0f)
            dir = blend / len;
    }
    if (m > 0.0001f) {
        if (onGround)
            m = std::max(m - 5.0f * dt, 0.0f);
        s.velocity = dir * m;
    }
    if (!sneakHeld || s.time > 1.25f || m < 0.75f * baseSpeed) {
        s.active = false;
        s.cooldown = 0.3f;
        return false;
    }
    return true;
}

void slope(State& s, float dy, float sprint)
{
    const float g = glm::length(s.velocity);
    if (!s.active || g <= 0.0001f)
        return;
    float speed;
    if (dy < 0.0f) {
        // Going down gives slide time back: dy = -1 takes 0.5 s off the clock and adds 2.2 to the
        // speed.
        s.time = std::max(s.time + 0.5f * dy, 0.0f);
        speed = std::min(g - 2.2f * dy, kMaxFactor * sprint);
    } else {
        s.uphillTime = 0.35f;
        speed = std::max(g - 2.6f * dy, 0.0f);
    }
    s.velocity = s.velocity / g * speed;
}

glm::vec2 jumpOut(State& s, float sprint, float* jumpMultiplier)
{
    // The bonus needs a jump within 0.4 s on the slide clock, which slope can turn back, and no
    // recent climb.
    const bool early = s.time <= 0.4f && s.uphillTime <= 0.0f;
    if (jumpMultiplier)
        *jumpMultiplier = early ? 1.12f : 1.0f;
    s.active = false;
    s.cooldown = 0.0f;
    const float b = glm::length(s.velocity);
    if (b <= 0.0001f)
        return s.velocity;
    const float speed = std::min(kMaxFactor * sprint, b * (early ? 1.38f : 1.0f));
    return s.velocity / b * speed;
}

} // namespace Slide

namespace Wheels {

glm::vec2 step(const Tuning& t, glm::vec2 v, glm::vec2 wish, float speed, float dt)
{
    if (dt <= 0.0f)
        return v;
    const float h = glm::length(wish);
    if (h > 0.0001f) {
        const float g = std::min(t.grip * dt, 1.0f);
        v += (wish / h * speed - v) * g;
    } else {
        // Exponential decay gives the same loss over a second whatever the tick length.
        v *= std::exp(-t.coast * dt);
    }
    const float len = glm::length(v);
    const float cap = 1.15f * speed;
    if (len > cap && len > 0.0f)
        v *= cap / len;
    return v;
}

glm::vec2 steerAirMomentum(glm::vec2 v, glm::vec2 wish, float dt)
{
    const float o = glm::length(v);
    const float t = glm::length(wish);
    if (o <= 0.0001f || dt <= 0.0f || t <= 0.0001f)
        return v;
    const float h = std::min(1.25f * dt, 1.0f);
    // The blend is shorter than v when turning, so below it is scaled back to the old speed. If
    // the two parts cancel out, v is kept.
    const glm::vec2 d = v * (1.0f - h) + wish / t * o * h;
    const float len = glm::length(d);
    return len > 0.0001f ? d / len * o : v;
}

} // namespace Wheels

} // namespace tevak2
