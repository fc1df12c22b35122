#pragma once

// What a Survival player can come to hold, read off the game's own tables
// (block and mob drops, crafting, smelting, distilling and the machines'
// recipes, chest loot, trades, quest rewards, catches, dungeon runs and the
// gifts the game hands out by an act of its own), and which block a held item
// puts into the world. A guest's inventory lives on the guest, so every item
// it names is only its claim: the host takes it only where a Survival player
// could make it. Built once on first use, read-only after; any thread.

#include "block/BlockId.h"
#include "block/ItemIds.h"

#include <vector>

namespace tevak2 {

// Whether any table gives the item to a Survival player.
bool survivalObtainable(ItemId item);

// Whether a Survival player could hold the item at all: one the tables give
// that a stack can hold, and none of the developers' own.
bool survivalHoldable(ItemId item);

// Whether a guest of that granted mode may claim the item (in its hand, as a
// tool, an egg, a weapon, a gun, in a container or a drop): an empty hand and,
// in Creative, any item always; otherwise one a Survival player could hold or
// one the host itself gave it (`given`).
bool guestMayHold(uint8_t grantedMode, ItemId item, bool given);

// Whether a guest of that granted mode holds the item by the host's count of
// its pack (in the hand behind a blow or a break, worn or carried for flight):
// an empty hand and, in Creative, any item always; otherwise only an item the
// pack holds one of at least.
bool guestPackHolds(uint8_t grantedMode, ItemId item, bool inPack);

// The blocks whose own item no table gives, ascending.
std::vector<BlockId> survivalUnobtainableBlocks();
// The blocks no Survival break removes whose own item a table gives (so a
// Survival player may place them), ascending.
std::vector<BlockId> survivalUnbreakableHoldables();

// Whether a placement of the block can come from the held item: a block item
// places its own block (a torch lights), and the few tools that pour, plant,
// grow or light a frame place theirs. A block item no table gives places nothing.
bool heldItemPlaces(ItemId held, BlockId block);

} // namespace tevak2
