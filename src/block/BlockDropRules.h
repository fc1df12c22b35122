#pragma once

// What a broken block yields for a tool: the harvest rule (which tools may
// harvest a block at all) and one drop rule per block that does not simply
// give its own item, in a table beside the block table. Pure functions of
// the tables and the draws they are given; any thread.

#include "block/BlockId.h"
#include "block/ItemIds.h"

#include <cstdint>
#include <random>
#include <vector>

namespace tevak2 {

struct BlockDrop {
    ItemId item = ITEM_NONE;
    int32_t count = 0;
    bool operator==(const BlockDrop&) const = default;
};

// Whether breaking the block with the held item (ITEM_NONE for a hand) yields
// its drops: the block's best tool at its least tier, or any tool where it asks none.
bool harvestsDrops(BlockId block, ItemId held);

// The items a block yields when broken with a tool (an empty hand is ITEM_NONE).
// Each chance and count is its own draw from rng, in a fixed order.
std::vector<BlockDrop> blockDrops(BlockId block, uint8_t state, ItemId tool, std::mt19937& rng);

// Every item that breaking the block can yield with some tool and some draw,
// ascending and each once.
std::vector<ItemId> possibleDrops(BlockId block);

} // namespace tevak2
