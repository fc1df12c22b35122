#pragma once

// Holding the use button with a sword charges it; after a short charge the
// player rushes along the view, steering slowly, until it strikes something,
// hits a wall, times out or is released.

#include "block/ItemIds.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct SwordCharge {
    enum class Phase : uint8_t { Idle = 0, Charging = 1, Rushing = 2, Recovering = 3 };

    static constexpr float kRushSpeed = 13.5f;
    static constexpr float kMaxRushSeconds = 3.0f;
    static constexpr float kTurnRadiansPerSecond = 2.4f;
    static constexpr float kChargeSeconds = 0.22f;
    static constexpr float kRecoverSeconds = 0.25f;

    Phase phase = Phase::Idle;
    float phaseTime = 0.0f;
    float rushed = 0.0f;   // seconds of the current rush
    float cooldown = 0.0f; // before a new charge may start
    bool needRelease = false;
    bool landedHit = false; // the last rush ended with a strike
    glm::vec2 direction{1.0f, 0.0f}; // unit (x, z)

    // True on the frame the rush starts.
    bool update(bool held, const glm::vec3& viewDir, bool hitWall, float dt);
    void endRush(bool hit);

    // Anything but idle, the recovery after a rush included.
    bool active() const { return phase != Phase::Idle; }
    // A charge or a rush runs.
    bool charging() const { return phase == Phase::Charging || phase == Phase::Rushing; }
    bool rushing() const { return phase == Phase::Rushing; }
    // Charging: share of the charge; rushing: share of the rush left; else 0.
    float meter() const;
    // The rush velocity on the ground plane (x, 0, z); zero unless rushing.
    glm::vec3 velocity() const;

    // 1.5 + seconds / 1.5, within 1.5..2.5.
    static float damageScale(float rushSeconds);
};

// An item whose tool class is the sword.
bool isSwordItem(ItemId item);

} // namespace tevak2
