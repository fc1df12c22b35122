#pragma once

#include "block/ItemRegistry.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace tevak2 {

// One 64-bit key per block position: (x + 2^23) mod 2^24 in bits 0-23,
// (z + 2^23) mod 2^24 in bits 24-47, y mod 512 in bits 48-56.
uint64_t positionKey(const glm::ivec3& pos);
// The block position of a key: x and z from -2^23 to 2^23 - 1, y 0 to 511.
glm::ivec3 positionFromKey(uint64_t key);

// The items held by gravestone blocks, in slot order, keyed by block position.
// Owned and used by the main thread.
class GraveStore {
public:
    bool exists(const glm::ivec3& pos) const;
    // The stored items, changeable in place; null when none are stored.
    std::vector<ItemStack>* get(const glm::ivec3& pos);
    void set(const glm::ivec3& pos, std::vector<ItemStack> items);
    size_t erase(const glm::ivec3& pos);
    void forEach(const std::function<void(const glm::ivec3& pos, const std::vector<ItemStack>& items)>& fn) const;
    size_t size() const { return graves_.size(); }

private:
    std::unordered_map<uint64_t, std::vector<ItemStack>> graves_;
};

} // namespace tevak2
