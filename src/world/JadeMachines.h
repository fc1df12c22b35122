#pragma once

#include "block/BlockId.h"

namespace tevak2 {

class World;

// The catalogue of the Jade tech tree's machine blocks.
class JadeMachines {
public:
    // Drops what the process-wide system keeps for that world (keyed by its
    // address). Declared with no effect until machines and automation land.
    static void forgetWorld(const World& world) {}

    // Every Jade machine plus the four item-taking container machines; the
    // item transfer wire itself is not one.
    static bool acceptsItemTransferWire(BlockId id);
    // Declared with no effect until the multiblocks land: no block is a
    // multiblock controller yet.
    static bool isMultiblockController(BlockId id) { return false; }
};

} // namespace tevak2
