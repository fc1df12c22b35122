#pragma once

// Loot of generated containers. Declared with no effect until structure loot
// lands: every roll is empty and no school locker holds loot.

#include "block/ItemRegistry.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

class WorldGen;

using LootKind = uint8_t; // 0: none

namespace LootTable {

std::array<ItemStack, 27> roll(LootKind kind, uint32_t hash);

// Whether a school locker at the cell is a generated one with loot.
bool naturalZodazedLocker(const WorldGen& gen, const glm::ivec3& cell, uint8_t state);

// The fixed reward of a chicken-stars treasure of a tier (its block state);
// empty once bit 2 marks it claimed.
std::vector<ItemStack> chickenStarsTreasure(uint8_t tier);

} // namespace LootTable
} // namespace tevak2
