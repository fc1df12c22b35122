// The no-op bodies of the explosives until world dynamics land.

#include "world/dynamics/TntSystem.h"

namespace tevak2 {

bool TntSystem::isTnt(BlockId block) { return false; }

TntSpec TntSystem::spec(BlockId block) { return {}; }

TntSystem::TntSystem(World& world, EntityManager& entities) {}

bool TntSystem::ignite(const glm::ivec3& cell, float fuse) { return false; }

void TntSystem::update(Player& player, float dt) {}

float TntSystem::cameraShake() const { return 0.0f; }

} // namespace tevak2
