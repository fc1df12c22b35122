#pragma once

// The 27-slot containers of one dimension by block position: chests, lockers,
// campfires and every machine, whose whole state lives in its slots. Main
// thread only.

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

    // Every container with its block position; the stacks may be changed in place
    // but no container may be added or removed meanwhile.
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
    // Creates 27 empty stacks when none are stored.
    Slots& at(const glm::ivec3& pos) { return entries[positionKey(pos)]; }
    Slots* get(const glm::ivec3& pos)
    {
        auto it = entries.find(positionKey(pos));
        return it == entries.end() ? nullptr : &it->second;
    }
    const Slots* get(const glm::ivec3& pos) const
    {
        auto it = entries.find(positionKey(pos));
        return it == entries.end() ? nullptr : &it->second;
    }
    bool exists(const glm::ivec3& pos) const { return entries.count(positionKey(pos)) != 0; }
    void set(const glm::ivec3& pos, const Slots& slots) { entries[positionKey(pos)] = slots; }
    size_t erase(const glm::ivec3& pos) { return entries.erase(positionKey(pos)); }
    void clear() { entries.clear(); }
    size_t size() const { return entries.size(); }

    // Keyed by positionKey of the block.
    std::unordered_map<uint64_t, Slots> entries;
};

} // namespace tevak2
