/*
 * Advances the derrick, refinery and smelter by one tick per call, working directly on a machine's
 * 27 slots. The refinery and smelter choose a product from the input slot and hand it to a shared
 * process step, while the derrick looks for oil in the world and runs the same kind of cycle
 * itself. Progress is the count of one slot, so a cycle carries on between calls through the slot
 * array alone. Without a job or output room a machine loses its progress, but when short of elen
 * it keeps it.
 */
#include "world/machines/PoweredMachines.h"

#include "world/World.h"
#include "world/machines/MachineRecipeBook.h"
#include "world/machines/MachineSlots.h"
#include "world/machines/PowerGrid.h"

#include <algorithm>

namespace tevak2 {

namespace {

constexpr ItemId kDerrickOilItem = static_cast<ItemId>(BlockId::OilBlock);

// A negative stored count is written back as 0, so a cycle cannot start below zero and run longer
// than its tick count.
int32_t poweredProgress(std::array<ItemStack, 27>& slots)
{
    ItemStack& p = slots[PoweredMachines::kProgressSlot];
    MachineSlots::markState(p);
    p.count = std::max(p.count, 0);
    return p.count;
}

// Reports a change only if there was progress to clear, so a machine that stays idle does not
// report one every tick.
PoweredMachines::ProcessResult resetProgress(std::array<ItemStack, 27>& slots)
{
    PoweredMachines::ProcessResult r;
    ItemStack& p = slots[PoweredMachines::kProgressSlot];
    if (p.count != 0) {
        p.count = 0;
        r.changed = true;
    }
    return r;
}

PoweredMachines::ProcessResult runProcess(std::array<ItemStack, 27>& slots, ItemId product, int count,
                                                 int ticks, int elenPerTick)
{
    const int32_t progress = poweredProgress(slots);
    if (product == ITEM_NONE || count <= 0)
        return resetProgress(slots);
    if (!MachineSlots::fits(slots[PoweredMachines::kOutputSlot], product, count))
        return resetProgress(slots);
    // Too little elen pauses the cycle: nothing is spent and the progress stays for when power
    // returns.
    if (PowerGrid::elen(slots) < elenPerTick)
        return {};
    PowerGrid::addElen(slots, -elenPerTick);
    PoweredMachines::ProcessResult r;
    r.changed = true;
    slots[PoweredMachines::kProgressSlot].count = progress + 1;
    // For the refinery's 80 ticks, a stored 78 becomes 79 and returns here, while 79 becomes 80
    // and finishes, after 80 * 6 = 480 elen.
    if (progress + 1 < ticks)
        return r;
    slots[PoweredMachines::kProgressSlot].count = 0;
    MachineSlots::put(slots[PoweredMachines::kOutputSlot], product, count);
    // Input is taken on the last tick only, so a cycle that is reset halfway costs elen but no
    // item.
    MachineSlots::take(slots[PoweredMachines::kInputSlot], 1);
    r.produced = true;
    return r;
}

} // namespace

// tickRefinery applies this same rule on its own, so a new refinery input has to be added in both
// places.
ItemId PoweredMachines::refineryResult(ItemId item) { return item == kDerrickOilItem ? items::Rubber : ITEM_NONE; }

int PoweredMachines::refineryResultCount(ItemId item) { return item == kDerrickOilItem ? 1 : 0; }

bool PoweredMachines::findReservoir(const World& world, const glm::ivec3& derrick, glm::ivec3& out)
{
    // A derrick at y 70 searches from 69 down to 6, one at y 40 stops at 1. Other blocks in
    // between do not end the search.
    const int lowest = std::max(1, derrick.y - kDerrickMaxDepth);
    for (int y = derrick.y - 1; y >= lowest; --y) {
        if (world.getBlock(derrick.x, y, derrick.z) == BlockId::OilBlock) {
            out = {derrick.x, y, derrick.z};
            return true;
        }
    }
    return false;
}

PoweredMachines::ProcessResult PoweredMachines::tickDerrick(std::array<ItemStack, 27>& slots, const World& world,
                                                            const glm::ivec3& pos)
{
    const int32_t progress = poweredProgress(slots);
    glm::ivec3 well{0};
    if (!findReservoir(world, pos, well) || !MachineSlots::fits(slots[kOutputSlot], kDerrickOilItem, 1))
        return resetProgress(slots);
    if (PowerGrid::elen(slots) < kDerrickElenPerTick)
        return {};
    PowerGrid::addElen(slots, -kDerrickElenPerTick);
    ProcessResult r;
    r.changed = true;
    slots[kProgressSlot].count = progress + 1;
    if (progress < kDerrickTicks - 1)
        return r;
    slots[kProgressSlot].count = 0;
    MachineSlots::put(slots[kOutputSlot], kDerrickOilItem, 1);
    r.produced = true;
    r.drained = true;
    // The world is const here, so the used cell is only reported and the block itself stays as it
    // was.
    r.drainedCell = well;
    return r;
}

PoweredMachines::ProcessResult PoweredMachines::tickRefinery(std::array<ItemStack, 27>& slots)
{
    const ItemStack& in = slots[kInputSlot];
    const bool oil = in.id == kDerrickOilItem && in.count > 0;
    return runProcess(slots, oil ? items::Rubber : ITEM_NONE, oil ? 1 : 0, kRefineryTicks,
                             kRefineryElenPerTick);
}

PoweredMachines::ProcessResult PoweredMachines::tickSmelter(std::array<ItemStack, 27>& slots)
{
    const ItemStack& in = slots[kInputSlot];
    const ItemId item = in.count > 0 ? in.id : ITEM_NONE;
    return runProcess(slots, MachineRecipeBook::smelt(item), MachineRecipeBook::smeltCount(item),
                             kSmelterTicks, kSmelterElenPerTick);
}

} // namespace tevak2
