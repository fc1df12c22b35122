#pragma once

// The fishing timing game of the fishing rod: a charged cast throws the bobber
// onto the first water surface at the charged range; after a random wait the
// fish bites, a marker sweeps across a bar, and a strike inside the green zone
// catches (the nearer its centre, the larger the catch). The game owns one and
// drives it from its input handling, main thread only.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class World;

class FishingGame {
public:
    enum class Phase : uint8_t { Idle = 0, Charging = 1, Waiting = 2, Bite = 3, Resolved = 4 };
    enum class Outcome : uint8_t { None = 0, Miss = 1, Catch = 2 };
    struct HookResult {
        Outcome outcome = Outcome::None;
        uint32_t reward = 0;  // 0..3
        float quality = 0.0f; // 1 at the zone's centre, 0 at its edge
    };

    void reset();
    void beginCharge();
    void update(float dt);
    bool cast(const World& world, glm::vec3 origin, glm::vec3 direction, uint32_t seed);
    float marker() const;
    HookResult hook();
    void finish(Outcome o);
    static float timingMarker(float time, float speed);
    static int rewardForError(float error, float tolerance);
    uint32_t nextRandom();
    float random01();

    Phase phase() const { return phase_; }
    glm::vec3 bobber() const { return bobber_; }
    float charge() const { return charge_; }
    float biteDelay() const { return biteDelay_; }
    float biteTime() const { return biteTime_; }
    float markerSpeed() const { return markerSpeed_; }
    float target() const { return target_; }
    float tolerance() const { return tolerance_; }
    float resultTimer() const { return resultTimer_; }

private:
    Phase phase_ = Phase::Idle;
    glm::vec3 bobber_{0.0f};
    float chargeTime_ = 0.0f;
    float charge_ = 0.0f;
    float biteDelay_ = 0.0f;
    float biteTime_ = 0.0f;
    float markerSpeed_ = 1.25f;
    float target_ = 0.5f;
    float tolerance_ = 0.16f;
    float resultTimer_ = 0.0f;
    uint32_t rng_ = 0x74657661u;
};

} // namespace tevak2
