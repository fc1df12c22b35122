// The no-op bodies of fire spread and burning until world dynamics land.

#include "world/dynamics/FireSystem.h"

namespace tevak2 {

FireSystem::FireSystem(World& world, uint32_t seed) {}

void FireSystem::scheduleAround(const glm::ivec3& cell, double now) {}

void FireSystem::seedChunk(Chunk& chunk, double now) {}

void FireSystem::tick(double time, bool raining) {}

bool isFireImmune(EntityType type)
{
    return false;
}

int tickBurning(float& burnTime, float& burnTick, float dt, bool inLiquid, bool rainExposed)
{
    return 0;
}

} // namespace tevak2
