#pragma once

#include "block/BlockId.h"

namespace tevak2 {

// The catalogue of the Jade tech tree's machine blocks.
class JadeMachines {
public:
    // Every Jade machine plus the four item-taking container machines; the
    // item transfer wire itself is not one.
    static bool acceptsItemTransferWire(BlockId id);
    // Declared with no effect until the multiblocks land: no block is a
    // multiblock controller yet.
    static bool isMultiblockController(BlockId id) { return false; }
};

} // namespace tevak2
