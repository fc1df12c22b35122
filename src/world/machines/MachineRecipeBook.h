#pragma once

// What the machines ask of the recipe tables and the player's mining rules,
// which sit in layers above the world: the crafting tables install their
// answers once at start-up (Crafting::init), the session its mining rule. Until
// then nothing smelts, distils, burns or may be mined.

#include "block/BlockId.h"
#include "block/ItemIds.h"

namespace tevak2 {

struct MachineRecipeBook {
    ItemId (*smeltResult)(ItemId item) = nullptr;
    int (*smeltResultCount)(ItemId item) = nullptr;
    ItemId (*distillResult)(ItemId item) = nullptr;
    int (*distillResultCount)(ItemId item) = nullptr;
    int (*burnTime)(ItemId item) = nullptr;
    // Whether survival rules let that tool break the block in the Jade world.
    bool (*drillMayBreak)(BlockId block, ItemId tool) = nullptr;
    // What a smelted item was made from, for the tools that undo smelting.
    ItemId (*reverseSmeltInput)(ItemId item) = nullptr;

    // Written at start-up on the main thread, read-only afterwards; a null entry
    // keeps the one installed before.
    static void install(const MachineRecipeBook& book);

    // Whether the recipe tables have installed their answers.
    static bool installed();
    static ItemId smelt(ItemId item);
    static int smeltCount(ItemId item);
    static ItemId unsmelt(ItemId item);
    static ItemId distill(ItemId item);
    static int distillCount(ItemId item);
    static int burn(ItemId item);
    static bool drillBreaks(BlockId block, ItemId tool);
};

} // namespace tevak2
