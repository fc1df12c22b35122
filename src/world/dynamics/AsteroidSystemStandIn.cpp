// The no-op bodies of asteroid impacts until world dynamics land.

#include "world/dynamics/AsteroidSystem.h"

namespace tevak2 {

AsteroidSystem::AsteroidSystem(World& world, EntityManager& entities, FireSystem& fire, uint32_t seed) {}

void AsteroidSystem::tick(double now, float dt, const glm::vec3& playerPos, Player& player) {}

bool AsteroidSystem::impacting() const { return false; }

uint32_t AsteroidSystem::impactNumber() const { return 0; }

glm::vec3 AsteroidSystem::impactPoint() const { return glm::vec3(0.0f); }

float AsteroidSystem::warningSecondsLeft() const { return -1.0f; }

} // namespace tevak2
