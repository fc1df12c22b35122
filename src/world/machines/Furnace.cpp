/*
 * Runs one tick of a fuel furnace on its slot array, which holds the whole state between calls.
 * The product is looked up first, then fuel is lit if none burns, then progress grows until
 * cookTicks is reached and the product is put out.
 */
#include "world/machines/Furnace.h"

#include "world/machines/MachineRecipeBook.h"
#include "world/machines/MachineSlots.h"

namespace tevak2::Furnace {

bool isFurnace(BlockId block)
{
    return block == BlockId::Furnace || block == BlockId::MarbleFurnace || block == BlockId::Distiller;
}

int cookTicks(BlockId block)
{
    switch (block) {
    case BlockId::MarbleFurnace:
        return 133;
    case BlockId::Distiller:
        return 100;
    default:
        return 200;
    }
}

void tick(BlockId block, std::array<ItemStack, 27>& slots)
{
    ItemStack& input = slots[0];
    ItemStack& fuel = slots[1];
    ItemStack& output = slots[2];
    ItemStack& burnLeft = slots[3];
    ItemStack& burnLength = slots[4];
    ItemStack& progress = slots[5];
    MachineSlots::markState(burnLeft);
    MachineSlots::markState(burnLength);
    MachineSlots::markState(progress);
    // The count before the decrement decides below, so the tick that takes it from 1 to 0 still
    // cooks. Lit fuel burns down even with nothing to cook.
    const int32_t burning = burnLeft.count;
    if (burning >= 1)
        burnLeft.count = burning - 1;

    const ItemId in = input.count > 0 ? input.id : ITEM_NONE;
    const bool distils = block == BlockId::Distiller;
    const ItemId result = distils ? MachineRecipeBook::distill(in) : MachineRecipeBook::smelt(in);
    const int count = distils ? MachineRecipeBook::distillCount(in) : MachineRecipeBook::smeltCount(in);
    // Tested before the fuel, so no fuel item is spent when the input has no product or the output
    // has no room.
    if (result == ITEM_NONE || count < 1 || !MachineSlots::fits(output, result, count)) {
        progress.count = 0;
        return;
    }
    if (burning <= 0) {
        const int burnTime = MachineRecipeBook::burn(fuel.count > 0 ? fuel.id : ITEM_NONE);
        if (burnTime < 1 || fuel.count < 1) {
            progress.count = 0;
            return;
        }
        burnLength.count = burnTime;
        burnLeft.count = burnTime;
        MachineSlots::take(fuel, 1);
    }
    progress.count += 1;
    // In a plain furnace the 200th tick in a row passes this test.
    if (progress.count < cookTicks(block))
        return;
    progress.count = 0;
    MachineSlots::put(output, result, count);
    MachineSlots::take(input, 1);
}

} // namespace tevak2::Furnace
