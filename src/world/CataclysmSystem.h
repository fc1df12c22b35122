#pragma once

// The storms and disasters of Revav Ari. Declared with no effect until world
// dynamics land: no storm, so no tornado states.

#include "world/Tornado.h"

#include <cstdint>
#include <vector>

namespace tevak2 {

class CataclysmSystem {
public:
    CataclysmSystem(World& world, EntityManager& entities, FireSystem& fire, TornadoSystem& tornado, uint32_t seed) {}
    CataclysmSystem(const CataclysmSystem&) = delete;
    CataclysmSystem& operator=(const CataclysmSystem&) = delete;

    void setFluid(Fluid* fluid) {}
    void tick(double now, float dt, const glm::vec3& playerPos, Player& player) {}
    float cameraShake() const { return 0.0f; }
    // The tornado states of the current storms, in order.
    const std::vector<TornadoState>& tornadoes() const { return m_tornadoes; }

private:
    std::vector<TornadoState> m_tornadoes;
};

} // namespace tevak2
