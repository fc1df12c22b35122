/*
 * Runs the sword rush as a four-phase state machine that advances once per update() call. Holding
 * the button fills a charge, a full charge starts the rush, and either update() or endRush() ends
 * it in a recovery whose cooldown grows with the time rushed. velocity(), meter() and
 * damageScale() change no state, so moving the body and applying damage are left to the caller.
 */
#include "player/SwordCharge.h"

#include "block/ItemRegistry.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

bool SwordCharge::update(bool held, const glm::vec3& viewDir, bool hitWall, float dt)
{
    dt = std::max(dt, 0.0f);
    cooldown = std::max(cooldown - dt, 0.0f);
    if (!held)
        needRelease = false;
    glm::vec2 d(viewDir.x, viewDir.z);
    const float len = glm::length(d);
    // Looking straight up or down leaves no ground direction, so the last one is kept instead of
    // dividing by almost zero.
    d = len < 0.0001f ? direction : d / len;

    switch (phase) {
    case Phase::Idle:
        if (held && !needRelease && cooldown <= 0.0f) {
            phase = Phase::Charging;
            phaseTime = 0.0f;
            rushed = 0.0f;
            landedHit = false;
            direction = d;
        }
        return false;
    case Phase::Charging:
        if (!held) {
            phase = Phase::Idle;
            return false;
        }
        phaseTime += dt;
        direction = d;
        if (phaseTime >= kChargeSeconds) {
            phase = Phase::Rushing;
            phaseTime = 0.0f;
            return true;
        }
        return false;
    case Phase::Rushing: {
        phaseTime += dt;
        rushed += dt;
        const float cross = direction.x * d.y - direction.y * d.x;
        const float angle = std::atan2(cross, glm::dot(direction, d));
        // The heading follows the view by at most 2.4 rad/s: a 0.05 s step allows 0.12 rad,
        // however far the view has swung.
        const float turn = std::clamp(angle, -kTurnRadiansPerSecond * dt, kTurnRadiansPerSecond * dt);
        const float c = std::cos(turn);
        const float s = std::sin(turn);
        direction = glm::normalize(glm::vec2(direction.x * c - direction.y * s, direction.x * s + direction.y * c));
        // A wall counts only after the first 0.1 s of the rush. A full 3 s rush costs 0.5 * 3 +
        // 0.8 = 2.3 s of cooldown.
        if (!held || rushed >= kMaxRushSeconds || (phaseTime > 0.1f && hitWall)) {
            cooldown = 0.5f * rushed + 0.8f;
            phase = Phase::Recovering;
            phaseTime = 0.0f;
            // A button that is still held cannot charge again until an update has seen it up.
            needRelease = true;
            landedHit = false;
        }
        return false;
    }
    case Phase::Recovering:
        phaseTime += dt;
        if (phaseTime >= kRecoverSeconds)
            phase = Phase::Idle;
        return false;
    }
    return false;
}

void SwordCharge::endRush(bool hit)
{
    if (!charging())
        return;
    landedHit = hit;
    cooldown = 0.5f * rushed + 0.8f;
    phase = Phase::Recovering;
    phaseTime = 0.0f;
    needRelease = true;
}

float SwordCharge::meter() const
{
    if (phase == Phase::Charging)
        return std::clamp(phaseTime / kChargeSeconds, 0.0f, 1.0f);
    if (phase == Phase::Rushing)
        return std::clamp(1.0f - rushed / kMaxRushSeconds, 0.0f, 1.0f);
    return 0.0f;
}

glm::vec3 SwordCharge::velocity() const
{
    return rushing() ? glm::vec3(direction.x, 0.0f, direction.y) * kRushSpeed : glm::vec3(0.0f);
}

float SwordCharge::damageScale(float rushSeconds)
{
    return std::clamp(1.5f + rushSeconds / 1.5f, 1.5f, 2.5f);
}

bool isSwordItem(ItemId item)
{
    return item != ITEM_NONE && ItemRegistry::get(item).tool == ToolType::Sword;
}

} // namespace tevak2
