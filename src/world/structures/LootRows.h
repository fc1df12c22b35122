#pragma once

// The constant loot tables behind LootTable's rolls.

#include "block/ItemIds.h"
#include "world/structures/LootKind.h"

#include <cstddef>
#include <cstdint>

namespace tevak2 {

struct LootRow {
    ItemId item;
    int32_t minCount;
    int32_t maxCount;
    float weight;
};

struct LootRows {
    const LootRow* rows = nullptr;
    size_t count = 0;
};

// The table a kind rolls; empty for the fixed-slot kinds and outside 1..32.
LootRows kindLootRows(LootKind kind);
// The eight rows of an element 0..9 of the dungeon runs; empty otherwise.
LootRows elementLootRows(int element);
// The heart tool of an element 0..9; ITEM_NONE otherwise.
ItemId elementDungeonTool(int element);

} // namespace tevak2
