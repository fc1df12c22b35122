#pragma once

// The Scatling sea's tides, vents, raids and rafts. Declared with no effect until
// the sea system lands: nothing moves and no event is raised.

#include <cstdint>

namespace tevak2 {

class World;
class EntityManager;
class WorldGen;

class ScatlingSystem {
public:
    ScatlingSystem(World& world, EntityManager& entities, const WorldGen& gen, uint32_t seed) {}
    ScatlingSystem(const ScatlingSystem&) = delete;
    ScatlingSystem& operator=(const ScatlingSystem&) = delete;
};

} // namespace tevak2
