#pragma once

// The summoning ritual of the Ark boss: the six shards of the offering, the
// checks and the taking of it, and the point in the arena where the boss comes.

#include "block/ItemRegistry.h"

#include <glm/vec3.hpp>

#include <array>

namespace tevak2 {

class Inventory;

namespace ZorvekRitual {

inline constexpr glm::vec3 kSummonPos{15.5f, 65.0f, 0.5f};
// The Sleepy Star altar of the ritual, a cell west of the Ark.
inline constexpr glm::ivec3 kAltarPos{-12, 65, 0};

const std::array<ItemId, 6>& shards();
// Hotbar and storage only: a shard in the offhand or armour does not count.
bool hasOffering(const Inventory& inventory);
int missingCount(const Inventory& inventory);
// One of each shard, in the order of shards(); nothing is taken unless all are there.
bool consumeOffering(Inventory& inventory);

} // namespace ZorvekRitual

} // namespace tevak2
