#include "world/dynamics/FireSystem.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "world/World.h"

#include <glm/geometric.hpp>

namespace tevak2 {

bool validFireIgnition(const World& world, const glm::ivec3& cell, const glm::vec3& eye, uint16_t item,
                       bool allowed, float reach)
{
    if (item != items::FlintAndSteel || !allowed)
        return false;
    if (cell.y < 0 || cell.y > 255 || !world.getChunk(ChunkPos{cell.x >> 4, cell.z >> 4}))
        return false;
    const glm::vec3 off = glm::vec3(cell) + glm::vec3(0.5f) - eye;
    if (!(glm::dot(off, off) <= reach * reach))
        return false;
    const BlockDef& there = BlockRegistry::get(world.getBlock(cell.x, cell.y, cell.z));
    return there.replaceable && !there.liquid;
}

} // namespace tevak2
