/*
 * Holds one process-wide set of function pointers and answers the machines' recipe questions
 * through it. install fills the set; the item lookups call the matching pointer and give ITEM_NONE
 * or 0 when it is missing or the item is ITEM_NONE. drillBreaks has a fallback of its own instead.
 */
#include "world/machines/MachineRecipeBook.h"

#include "block/BlockRegistry.h"

namespace tevak2 {

namespace {

MachineRecipeBook& installedBook()
{
    static MachineRecipeBook book;
    return book;
}

} // namespace

// Merges rather than replaces, so the recipe tables and the mining rule can arrive in separate
// calls, in either order.
void MachineRecipeBook::install(const MachineRecipeBook& book)
{
    MachineRecipeBook& b = installedBook();
    if (book.smeltResult)
        b.smeltResult = book.smeltResult;
    if (book.smeltResultCount)
        b.smeltResultCount = book.smeltResultCount;
    if (book.distillResult)
        b.distillResult = book.distillResult;
    if (book.distillResultCount)
        b.distillResultCount = book.distillResultCount;
    if (book.burnTime)
        b.burnTime = book.burnTime;
    if (book.drillMayBreak)
        b.drillMayBreak = book.drillMayBreak;
    if (book.reverseSmeltInput)
        b.reverseSmeltInput = book.reverseSmeltInput;
}

// Judged by the smelting entry alone: a book with only the mining rule leaves this false. The Jade
// catalog rebuilds once when it turns true, so smeltResultCount has to come in the same call as
// smeltResult.
bool MachineRecipeBook::installed() { return installedBook().smeltResult != nullptr; }

ItemId MachineRecipeBook::smelt(ItemId item)
{
    const MachineRecipeBook& b = installedBook();
    return b.smeltResult && item != ITEM_NONE ? b.smeltResult(item) : ITEM_NONE;
}

int MachineRecipeBook::smeltCount(ItemId item)
{
    const MachineRecipeBook& b = installedBook();
    return b.smeltResultCount && item != ITEM_NONE ? b.smeltResultCount(item) : 0;
}

ItemId MachineRecipeBook::unsmelt(ItemId item)
{
    const MachineRecipeBook& b = installedBook();
    return b.reverseSmeltInput && item != ITEM_NONE ? b.reverseSmeltInput(item) : ITEM_NONE;
}

ItemId MachineRecipeBook::distill(ItemId item)
{
    const MachineRecipeBook& b = installedBook();
    return b.distillResult && item != ITEM_NONE ? b.distillResult(item) : ITEM_NONE;
}

int MachineRecipeBook::distillCount(ItemId item)
{
    const MachineRecipeBook& b = installedBook();
    return b.distillResultCount && item != ITEM_NONE ? b.distillResultCount(item) : 0;
}

int MachineRecipeBook::burn(ItemId item)
{
    const MachineRecipeBook& b = installedBook();
    return b.burnTime && item != ITEM_NONE ? b.burnTime(item) : 0;
}

bool MachineRecipeBook::drillBreaks(BlockId block, ItemId tool)
{
    const MachineRecipeBook& b = installedBook();
    // In the fallback a hardness of 0 passes and a negative one does not.
    if (b.drillMayBreak)
        return b.drillMayBreak(block, tool);
    // Without the player's rules: anything that is not bedrock-hard.
    return BlockRegistry::get(block).hardness >= 0.0f;
}

} // namespace tevak2
