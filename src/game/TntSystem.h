#pragma once

// Primed explosives and blasts of one dimension. Declared with no effect until
// world dynamics land: nothing is primed and nothing explodes.

namespace tevak2 {

class World;
class EntityManager;

class TntSystem {
public:
    TntSystem(World& world, EntityManager& entities) {}
    TntSystem(const TntSystem&) = delete;
    TntSystem& operator=(const TntSystem&) = delete;
};

} // namespace tevak2
