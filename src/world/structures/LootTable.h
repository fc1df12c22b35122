#pragma once

// The contents of generated containers, rolled from a loot kind and a seed.
// Nothing is stored: the same kind and seed give the same 27 stacks on every
// machine and every load. Pure functions; any thread.

#include "block/ItemRegistry.h"
#include "world/structures/LootKind.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

class WorldGen;

namespace LootTable {

using Chest = std::array<ItemStack, 27>;

// A naturally generated chest of any kind; kinds outside 1..32 are empty.
Chest roll(LootKind kind, uint32_t seed);

// An ordinary chest of an elemental dungeon run: elements 0..9, 10 picks one
// from the seed; any other element is empty.
Chest rollDungeonElement(int32_t element, uint32_t seed);

// Whether a school locker at the cell is one of the Zodazed world's generated
// lockers, whose contents roll as ZodazedLocker.
bool naturalZodazedLocker(const WorldGen& gen, const glm::ivec3& cell, uint8_t state);

// The fixed reward of a chicken-stars treasure of a tier (its block state);
// empty once bit 2 marks it claimed.
std::vector<ItemStack> chickenStarsTreasure(uint8_t tier);

} // namespace LootTable
} // namespace tevak2
