/*
 * Steps the day clock and the rain spell, then derives the sky lighting from them. update moves
 * the clock, rolls spells, eases the rain level and fades the flash; params only reads those
 * fields, so it can be called any number of times between updates. isNight goes through params, so
 * rain dimming and lightning count in its answer. Every random choice draws from the one rng
 * state, so adding or reordering draws changes all later weather.
 */
#include "world/dynamics/Weather.h"
#include "util/Numeric.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

float smoothstep01(float x)
{
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

} // namespace

float Weather::frand()
{
    // The shifts permute the non-zero states, and a state of zero would stay zero. Only the low 16
    // bits form the result, so both 0 and 1 can come out.
    uint32_t x = rng;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng = x;
    return static_cast<float>(x & 0xFFFFu) / 65535.0f;
}

void Weather::update(float dt, bool freezeTime, bool ownSpells)
{
    if (!std::isfinite(dt) || dt < 0.0f)
        dt = 0.0f;
    if (!freezeTime)
        timeOfDay += dt / std::max(dayLength, 1.0f);
    // Subtracting the floor wraps into one day in both directions: 1.02 becomes 0.02 and -0.1
    // becomes 0.9.
    timeOfDay -= std::floor(timeOfDay);
    if (!std::isfinite(timeOfDay))
        timeOfDay = 0.3f;

    if (ownSpells)
        changeTimer -= dt;
    if (changeTimer <= 0.0f) {
        if (raining) {
            raining = false;
            changeTimer = 300.0f + 300.0f * frand();
        } else {
            // The end of a dry spell brings rain one time in five; otherwise another dry spell of
            // 300 to 600 seconds follows.
            raining = frand() < 0.2f;
            changeTimer = raining ? 60.0f + 60.0f * frand() : 300.0f + 300.0f * frand();
        }
    }
    // The level closes half of its gap per second, and the cap at 1 keeps a step longer than two
    // seconds from overshooting.
    rainIntensity += ((raining ? 1.0f : 0.0f) - rainIntensity) * std::min(0.5f * dt, 1.0f);
    flash = std::max(flash - 4.0f * dt, 0.0f);
    if (ownSpells && raining && rainIntensity > 0.6f && frand() < 0.06f * dt)
        flash = 1.0f;
}

SkyParams Weather::params() const
{
    SkyParams p;
    const float t = timeOfDay;
    const float R = rainIntensity;
    const float F = flash;
    // At time 0.25 the angle is zero and the sun stands on the horizon; at 0.5 it is a quarter
    // turn further, at its highest.
    const float a = (t - 0.25f) * kTwoPi;
    p.sunDir = glm::normalize(glm::vec3(std::cos(a), std::sin(a), 0.35f));
    const float y = p.sunDir.y;
    const float D = smoothstep01((y + 0.05f) / 0.3f);
    const float N = 1.0f - D;
    // The band peaks at 0.3 with the sun on the horizon and is gone once y is 0.28 above or below
    // it.
    const float band = std::clamp(y + 0.3f, 0.0f, 1.0f) * std::clamp(1.0f - std::fabs(y) / 0.28f, 0.0f, 1.0f);
    p.sunsetAmt = band;
    const float W = 0.35f * band;
    p.dayLight = D + 0.12f * N;
    p.zenith = glm::vec3(0.3f, 0.55f, 0.95f) * D + glm::vec3(0.02f, 0.03f, 0.07f) * N;
    const glm::vec3 H = glm::vec3(0.72f, 0.84f, 0.98f) * D + glm::vec3(0.05f, 0.06f, 0.13f) * N;
    p.sunsetTint = {0.98f, 0.55f, 0.28f};
    p.horizon = p.sunsetTint * W + H * (1.0f - W);
    p.fogColor = p.horizon;
    p.sunColor = {1.0f, 0.97f * D + 0.7f * N, 0.88f * D + 0.4f * N};
    p.starAlpha = std::clamp(1.0f - 1.6f * D, 0.0f, 1.0f);
    p.rain = R;
    p.cloudAmt = 0.45f + 0.5f * R;
    p.fancySky = 0.0f;
    p.celestialVisibility = 1.0f;
    p.time = t;
    if (R > 0.0f) {
        const float r = 0.85f * R, k = 1.0f - r;
        p.zenith = p.zenith * k + glm::vec3(0.252f, 0.264f, 0.288f) * r;
        p.horizon = p.horizon * k + glm::vec3(0.42f, 0.44f, 0.48f) * r;
        p.fogColor = p.horizon;
        p.dayLight *= 1.0f - 0.35f * R;
        p.starAlpha *= 1.0f - R;
    }
    if (F > 0.0f) {
        // The flash is added after the rain has greyed the sky, so rain does not weaken it.
        p.fogColor += glm::vec3(0.55f * F);
        p.zenith += glm::vec3(0.5f * F);
        p.dayLight = std::min(p.dayLight + 0.7f * F, 1.0f);
    }
    return p;
}

bool Weather::isNight() const
{
    return params().dayLight < 0.35f;
}

} // namespace tevak2
