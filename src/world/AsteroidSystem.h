#pragma once

// Asteroid impacts of the Weed dimension. Declared with no effect until world
// dynamics land: nothing falls.

#include <cstdint>

namespace tevak2 {

class World;
class EntityManager;
class FireSystem;

class AsteroidSystem {
public:
    AsteroidSystem(World& world, EntityManager& entities, FireSystem& fire, uint32_t seed) {}
    AsteroidSystem(const AsteroidSystem&) = delete;
    AsteroidSystem& operator=(const AsteroidSystem&) = delete;
};

} // namespace tevak2
