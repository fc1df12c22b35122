// The no-op bodies of the tornado system until world dynamics land.

#include "world/dynamics/Tornado.h"

namespace tevak2 {

TornadoSystem::TornadoSystem(World& world, EntityManager& entities, FireSystem& fire, uint32_t seed) {}

void TornadoSystem::tick(double now, float dt, float storminess, const glm::vec3& playerPos, Player& player) {}

void TornadoSystem::forceStart(const glm::vec3& pos, uint8_t category, float factor, uint8_t kind) {}

bool TornadoSystem::exposed(const World& world, const glm::vec3& pos) const { return false; }

bool TornadoSystem::inDamagingCore(const glm::vec3& pos) const { return false; }

bool TornadoSystem::applyPlayerWind(const World& world, Player& player, const TornadoState& state, float dt)
{
    return false;
}

int TornadoSystem::contactDamagePulses(const TornadoState& state, const glm::vec3& feet, bool exposed, bool damageable,
                                       float dt, float& clock)
{
    // The caller's clock is cleared on each call, so no time counted in it earlier carries over.
    // The zero returned means no pulse is due, whatever the state, position or flags.
    clock = 0.0f;
    return 0;
}

// The result is a zero vector for any state, position and strength, so adding it to a velocity
// leaves that velocity unchanged.
glm::vec3 sampleTornadoWind(const TornadoState& state, const glm::vec3& pos, float strength)
{
    return glm::vec3(0.0f);
}

} // namespace tevak2
