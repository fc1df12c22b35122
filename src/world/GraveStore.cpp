/*
 * Packs block positions into integer keys and keeps grave items in a hash map under them. Every
 * lookup goes through positionKey, and forEach turns keys back into positions.
 */
#include "world/GraveStore.h"

#include <utility>

namespace tevak2 {

uint64_t positionKey(const glm::ivec3& pos)
{
    // Unsigned arithmetic: the offsets wrap instead of overflowing.
    const uint64_t x = (static_cast<uint32_t>(pos.x) + 0x800000u) & 0xFFFFFFu;
    const uint64_t z = (static_cast<uint32_t>(pos.z) + 0x800000u) & 0xFFFFFFu;
    // Negative heights wrap: y -1 is stored as 511 and comes back as 511.
    const uint64_t y = static_cast<uint32_t>(pos.y) & 511u;
    return x | (z << 24) | (y << 48);
}

glm::ivec3 positionFromKey(uint64_t key)
{
    // Undoes the offset: x -1 is stored as 0x7FFFFF and returns as -1.
    const auto x = static_cast<int32_t>(key & 0xFFFFFFu) - 0x800000;
    const auto z = static_cast<int32_t>((key >> 24) & 0xFFFFFFu) - 0x800000;
    const auto y = static_cast<int32_t>((key >> 48) & 511u);
    return {x, y, z};
}

bool GraveStore::exists(const glm::ivec3& pos) const
{
    return graves_.count(positionKey(pos)) != 0;
}

std::vector<ItemStack>* GraveStore::get(const glm::ivec3& pos)
{
    auto it = graves_.find(positionKey(pos));
    return it == graves_.end() ? nullptr : &it->second;
}

void GraveStore::set(const glm::ivec3& pos, std::vector<ItemStack> items)
{
    // Replaces any earlier items; an empty list still counts as a stored grave.
    graves_[positionKey(pos)] = std::move(items);
}

size_t GraveStore::erase(const glm::ivec3& pos)
{
    return graves_.erase(positionKey(pos));
}

void GraveStore::forEach(const std::function<void(const glm::ivec3&, const std::vector<ItemStack>&)>& fn) const
{
    // The callback must not add or remove graves, which could invalidate this iteration.
    for (const auto& [key, items] : graves_)
        fn(positionFromKey(key), items);
}

} // namespace tevak2
