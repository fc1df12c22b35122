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

    Phase phase() const { return m_phase; }
    glm::vec3 bobber() const { return m_bobber; }
    float charge() const { return m_charge; }
    float biteDelay() const { return m_biteDelay; }
    float biteTime() const { return m_biteTime; }
    float markerSpeed() const { return m_markerSpeed; }
    float target() const { return m_target; }
    float tolerance() const { return m_tolerance; }
    float resultTimer() const { return m_resultTimer; }

private:
    Phase m_phase = Phase::Idle;
    glm::vec3 m_bobber{0.0f};
    float m_chargeTime = 0.0f;
    float m_charge = 0.0f;
    float m_biteDelay = 0.0f;
    float m_biteTime = 0.0f;
    float m_markerSpeed = 1.25f;
    float m_target = 0.5f;
    float m_tolerance = 0.16f;
    float m_resultTimer = 0.0f;
    uint32_t m_rng = 0x74657661u;
};

} // namespace tevak2
