#pragma once

// Primed explosives and blasts of one dimension. Declared with no effect until
// world dynamics land: nothing is primed and nothing explodes.

namespace tevak2 {

class World;
class EntityManager;
struct Player;

class TntSystem {
public:
    TntSystem(World& world, EntityManager& entities) {}
    TntSystem(const TntSystem&) = delete;
    TntSystem& operator=(const TntSystem&) = delete;

    // One sub-step of fuses and blasts, and the camera shake they leave.
    void update(Player& player, float dt) {}
    float cameraShake() const { return 0.0f; }
};

} // namespace tevak2
