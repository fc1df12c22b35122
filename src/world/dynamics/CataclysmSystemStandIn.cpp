// The no-op bodies of the storms and disasters until world dynamics land.

#include "world/dynamics/CataclysmSystem.h"

namespace tevak2 {

// The arguments are not stored, and the states keep their member defaults: no tornadoes and three
// inactive disasters.
CataclysmSystem::CataclysmSystem(World& world, EntityManager& entities, FireSystem& fire, TornadoSystem& tornado,
                                 uint32_t seed) {}

void CataclysmSystem::setFluid(Fluid* fluid) {}

void CataclysmSystem::tick(double now, float dt, const glm::vec3& playerPos, Player& player) {}

float CataclysmSystem::cameraShake() const { return 0.0f; }

float CataclysmSystem::stormThreat() const { return 0.0f; }

bool CataclysmSystem::active(CataclysmKind kind) const { return false; }

// Negative is the declared answer for no disaster due, where 0 would read as one due now.
float CataclysmSystem::countdown(CataclysmKind kind) const { return -1.0f; }

// The value is dropped, so countdown still answers -1 afterwards.
void CataclysmSystem::setCountdown(CataclysmKind kind, float seconds) {}

bool CataclysmSystem::applyPlayerForce(const World& world, Player& player, const CataclysmForce& force, float dt)
{
    return false;
}

} // namespace tevak2
