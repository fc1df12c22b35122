#pragma once

// The overworld hostiles' shared reading of the local player: fast-moving
// tells of the player's habits, a small memory of the places the player
// keeps passing, and the tactical weights derived from them. Plain record,
// not saved; owned by the overworld's entity manager, main thread only.

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tevak2 {

struct NeighborObservation {
    glm::vec3 pos{0.0f};
    glm::vec3 vel{0.0f};
    float dt = 0.0f;
    bool sprinting = false;
    bool sneaking = false;
    bool onGround = false;
    bool inLiquid = false;
    bool sheltered = false;
    bool hunted = false; // a neighbour mob is after the player
    float health = 20.0f;
    float maxHealth = 20.0f;
    uint16_t heldItem = 0xFFFF;
};

struct NeighborBrain {
    // A 4 x 4 x 4 block box the player passed through, and how often.
    struct RouteCell {
        glm::ivec3 cell{0};
        float weight = 0.0f; // 0 < weight <= 6 while active
        bool active = false;
    };
    static constexpr int kRouteSlots = 24;

    std::array<RouteCell, kRouteSlots> routes{};
    float runTell = 0.0f;
    float shelterTellValue = 0.0f;
    float rangedTellValue = 0.0f;
    float meleeTellValue = 0.0f;
    float climbTell = 0.0f;
    float digTell = 0.0f;
    float fleeTell = 0.0f;
    float pressureValue = 0.0f;
    float observedSeconds = 0.0f;
    float baselineY = 0.0f;
    float baselineAge = 0.0f;
    bool seeded = false;

    // c moved toward t at rate r for dt seconds.
    static float approach(float current, float target, float rate, float dt);
    void reset() { *this = NeighborBrain{}; }
    void observe(const NeighborObservation& obs);
    void bumpRoute(const glm::vec3& pos, float amount);
    void decayRoute(float dt);
    void noteMobDeath(const glm::vec3& pos, float distance);
    void noteMobLandedHit();

    float confidence() const;
    float breach() const;
    float flank() const;
    float ambush() const;
    float routeConfidence() const;
    float spread() const;
    float trap() const;
    float patience() const;
    float climbCounter() const;
    float digCounter() const;
    float shelterTell() const { return shelterTellValue; }
    float rangedTell() const { return rangedTellValue; }
    float meleeTell() const { return meleeTellValue; }
    float pressure() const { return pressureValue; }

    // The most visited place, once it weighs 1.5 or more.
    bool denPoint(glm::vec3& out) const;
    // A remembered place ahead of a running player, 4 to 48 blocks away.
    bool cutoffPoint(const glm::vec3& playerPos, const glm::vec3& playerVel, glm::vec3& out) const;
};

} // namespace tevak2
