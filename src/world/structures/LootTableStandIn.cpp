// The no-op bodies of structure loot until it lands.

#include "world/structures/LootTable.h"

namespace tevak2 {

std::array<ItemStack, 27> LootTable::roll(LootKind kind, uint32_t hash)
{
    return {};
}

bool LootTable::naturalZodazedLocker(const WorldGen& gen, const glm::ivec3& cell, uint8_t state)
{
    return false;
}

std::vector<ItemStack> LootTable::chickenStarsTreasure(uint8_t tier)
{
    return {};
}

} // namespace tevak2
