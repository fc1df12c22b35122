#pragma once

// What a Survival player can come to hold, read off the game's own tables
// (block drops, mob drops, recipes, smelting, distilling, machines and chest
// loot), and which block a held item puts into the world. The host judges a
// guest's placement by these: a guest's inventory lives on the guest, so the
// held item is only its claim, and the claim must at least be one a Survival
// player could make. Built once on first use, read-only after; any thread.

#include "block/BlockId.h"
#include "block/ItemIds.h"

#include <vector>

namespace tevak2 {

// Whether any table gives the item to a Survival player.
bool survivalObtainable(ItemId item);

// Whether a Survival player could hold the item at all: a block's item only as
// the tables give it; of the other items, which also come from trades, quests,
// fills and runs that no table lists, every one but the retired and the
// developers' own.
bool survivalHoldable(ItemId item);

// The blocks whose own item no table gives, ascending.
std::vector<BlockId> survivalUnobtainableBlocks();

// Whether a placement of the block can come from the held item: a block item
// places its own block (a torch lights), and the few tools that pour, plant,
// grow or light a frame place theirs. A block item no table gives places nothing.
bool heldItemPlaces(ItemId held, BlockId block);

} // namespace tevak2
