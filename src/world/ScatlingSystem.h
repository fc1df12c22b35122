#pragma once

// The Scatling sea's tides, vents, raids and rafts. Declared with no effect until
// the sea system lands: nothing moves and no event is raised.

#include <cstdint>

namespace tevak2 {

class World;
class EntityManager;
class WorldGen;
class Inventory;
struct Player;

class ScatlingSystem {
public:
    ScatlingSystem(World& world, EntityManager& entities, const WorldGen& gen, uint32_t seed) {}
    ScatlingSystem(const ScatlingSystem&) = delete;
    ScatlingSystem& operator=(const ScatlingSystem&) = delete;

    void tick(double now, float dt, Player& player, Inventory& inventory) {}
};

} // namespace tevak2
