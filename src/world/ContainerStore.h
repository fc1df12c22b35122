#pragma once

// The 27-slot containers of one dimension by block position. A plain store until
// machines and automation land: the save and load steps fill and walk it.

#include "block/ItemRegistry.h"
#include "world/GraveStore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace tevak2 {

class ContainerStore {
public:
    using Slots = std::array<ItemStack, 27>;

    // Every container with its block position; the stacks may be changed in place.
    void forEachMut(const std::function<void(const glm::ivec3& pos, Slots& slots)>& fn)
    {
        for (auto& [key, slots] : entries)
            fn(positionFromKey(key), slots);
    }
    void forEach(const std::function<void(const glm::ivec3& pos, const Slots& slots)>& fn) const
    {
        for (const auto& [key, slots] : entries)
            fn(positionFromKey(key), slots);
    }
    Slots* get(const glm::ivec3& pos)
    {
        auto it = entries.find(positionKey(pos));
        return it == entries.end() ? nullptr : &it->second;
    }
    void set(const glm::ivec3& pos, const Slots& slots) { entries[positionKey(pos)] = slots; }
    size_t erase(const glm::ivec3& pos) { return entries.erase(positionKey(pos)); }

    // Keyed by positionKey of the block.
    std::unordered_map<uint64_t, Slots> entries;
};

} // namespace tevak2
