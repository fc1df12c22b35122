#pragma once

// Asteroid impacts of the Weed dimension. Declared with no effect until world
// dynamics land: nothing falls.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace tevak2 {

class World;
class EntityManager;
class FireSystem;
struct Player;

class AsteroidSystem {
public:
    AsteroidSystem(World& world, EntityManager& entities, FireSystem& fire, uint32_t seed);
    AsteroidSystem(const AsteroidSystem&) = delete;
    AsteroidSystem& operator=(const AsteroidSystem&) = delete;

    enum class Phase : uint8_t { Idle = 0, Warning = 1, Impact = 2 };

    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onBlockChanged;
    std::function<void(Phase phase, const glm::vec3& target)> onPhase;
    // effect 0: a trail puff at the falling rock, 1: the impact
    std::function<void(const glm::vec3& pos, uint8_t effect)> onEffect;
    void tick(double now, float dt, const glm::vec3& playerPos, Player& player);
    // The impact under way: none yet. Each impact has its own number.
    bool impacting() const;
    uint32_t impactNumber() const;
    glm::vec3 impactPoint() const;
    // Seconds until the incoming rock lands; negative while none comes.
    float warningSecondsLeft() const;
};

} // namespace tevak2
