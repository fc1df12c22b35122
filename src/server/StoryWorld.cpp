#include "server/StoryWorld.h"

#include "entity/Entity.h"
#include "world/World.h"

namespace tevak2 {

int32_t findArkBoss(const std::vector<Entity>& entities)
{
    int32_t zorvek = -1;
    for (size_t i = 0; i < entities.size(); ++i) {
        const Entity& e = entities[i];
        if (!e.alive)
            continue;
        if (e.type == EntityType::Zuvovoz)
            return static_cast<int32_t>(i);
        if (e.type == EntityType::Zorvek)
            zorvek = static_cast<int32_t>(i);
    }
    return zorvek;
}

bool levelRewardBit(uint64_t achievements)
{
    return (achievements >> kBusAchievement) & 1u;
}

glm::vec3 arkBusSpot(const glm::ivec3& site, int terrainHeight)
{
    return {static_cast<float>(site.x) + 10.5f, static_cast<float>(terrainHeight) + 1.0f,
            static_cast<float>(site.z) + 3.5f};
}

bool dodivuvRuinBlock(BlockId b)
{
    switch (b) {
    case BlockId::Cobblestone:
    case BlockId::Planks:
    case BlockId::WoodOak:
    case BlockId::WoodSpruce:
    case BlockId::Glass:
    case BlockId::Torch:
    case BlockId::CraftingTable:
    case BlockId::Furnace:
    case BlockId::Bookshelf:
    case BlockId::Wool:
    case BlockId::HayBale:
    case BlockId::BlockCharcoal:
    case BlockId::BlockOfGold:
    case BlockId::SulfurSand:
    case BlockId::Fence:
    case BlockId::StoneBricks:
        return true;
    default:
        return false;
    }
}

int drainRuinQueue(std::vector<glm::ivec3>& queue, World& overworld, const std::function<bool(const glm::ivec3&)>& ready,
                   const std::function<void(const glm::ivec3&)>& clear, int limit)
{
    int cleared = 0;
    for (int taken = 0; taken < limit && !queue.empty(); ++taken) {
        const glm::ivec3 cell = queue.back();
        if (!ready(cell))
            break;
        queue.pop_back();
        if (dodivuvRuinBlock(overworld.getBlock(cell.x, cell.y, cell.z))) {
            clear(cell);
            ++cleared;
        }
    }
    return cleared;
}

} // namespace tevak2
