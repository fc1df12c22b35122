// The no-op bodies of plant growth until world dynamics land.

#include "world/dynamics/FloraSystem.h"

namespace tevak2 {

bool Flora::isGroundCover(BlockId block)
{
    return false;
}

void Flora::popUnsupported(const World&, const glm::ivec3&, uint32_t, TickOutput&) {}

bool Flora::applyBoneMeal(const World&, const glm::ivec3&, const std::function<Biome(int, int)>&, uint32_t, TickOutput&)
{
    return false;
}

void FloraSystem::tick(World& world, const std::vector<ChunkPos>& chunks, int radius, float dt,
                       const std::function<Biome(int, int)>& biomeAt, Flora::TickOutput& out)
{
}

} // namespace tevak2
