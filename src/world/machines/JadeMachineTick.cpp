// One machine tick of a Jade machine: generators burn fuel into elen,
// batteries keep their settings slots, processors run their recipe.

#include "world/machines/JadeMachines.h"

#include "world/World.h"
#include "world/machines/AutomationVaultStore.h"
#include "world/machines/JadeRecipes.h"
#include "world/machines/MachineSlots.h"
#include "world/machines/PowerGrid.h"

#include <algorithm>

namespace tevak2 {

namespace {

// One fuel item keeps its generator burning for burnTicks machine ticks. A generator without a row
// here gets no fuel and makes no elen.
struct GeneratorFuel {
    BlockId generator;
    ItemId fuel;
    int32_t burnTicks;
};

constexpr GeneratorFuel kGeneratorFuels[] = {
    {BlockId::OilCombustionChamber, itemOfBlock(BlockId::OilBlock), 400},
    {BlockId::AdvancedOilCombustionChamber, itemOfBlock(BlockId::OilBlock), 440},
    {BlockId::SuperfuelCombustionChamber, items::Superfuel, 150},
};

// Only the id of an empty slot changes; the count, and an item already lying there, stay as they
// are.
void markJadeStateSlot(ItemStack& s)
{
    if (s.id == ITEM_NONE)
        s.id = MachineSlots::kStateMarker;
}

// The aux slot counts down the burn ticks left. New fuel is taken only once that count has run
// out, and the tick that loads it also burns: 400 drops to 399 at once, so one oil block lasts
// exactly 400 ticks.
JadeMachines::TickOutcome tickGenerator(BlockId type, JadeMachines::Slots& slots)
{
    JadeMachines::TickOutcome out;
    const GeneratorFuel* fuel = nullptr;
    for (const GeneratorFuel& f : kGeneratorFuels)
        if (f.generator == type)
            fuel = &f;
    if (fuel == nullptr)
        return out;
    ItemStack& burn = slots[JadeMachines::kAuxSlot];
    markJadeStateSlot(burn);
    if (burn.count < 1) {
        size_t at = 10;
        for (size_t i = 0; i < 10; ++i)
            if (slots[i].id == fuel->fuel && slots[i].count > 0) {
                at = i;
                break;
            }
        // 10 is one past the searched slots 0 to 9 and means that no fuel was found.
        if (at == 10)
            return out;
        MachineSlots::take(slots[at], 1);
        burn.count = fuel->burnTicks;
    }
    // Burn time runs down whatever the stored elen is, so a full buffer does not stretch the fuel.
    burn.count -= 1;
    PowerGrid::addElen(slots, JadeMachines::generatorRate(type), JadeMachines::elenCapacity(type));
    out.changed = true;
    out.running = true;
    out.pollutes = type == BlockId::OilCombustionChamber;
    return out;
}

// Each call advances a craft by at most one paid tick. Inputs stay in their slots until the last
// tick, so an interrupted craft loses the elen spent but no items.
JadeMachines::TickOutcome tickProcessor(World& world, const glm::ivec3& pos, BlockId type, JadeMachines::Slots& slots,
                                        AutomationVaultStore* vaults)
{
    JadeMachines::TickOutcome out;
    ItemStack& flagSlot = slots[JadeMachines::kBatteryModeSlot];
    bool runFlag = false;
    // A caged animal of this type may occupy the slot. runFlag then stays false, so the reset
    // after a finished craft cannot zero the cage's count.
    if (!(flagSlot.id == items::AnimalCage && flagSlot.caged.type == 253)) {
        markJadeStateSlot(flagSlot);
        runFlag = flagSlot.count == 1;
    }

    JadeMachines::MachineOrder order;
    const AutomationVaultStore::MachineControl* control = vaults ? vaults->controlForMachine(pos) : nullptr;
    if (control != nullptr) {
        // A configured but inactive order stops the machine before its progress is touched, so a
        // half-done craft resumes later.
        if (control->configured && !control->active)
            return out;
        order.configured = control->configured;
        order.active = control->active;
        order.recipe = control->recipe;
    }

    if (JadeMachines::isMultiblockController(type)) {
        ItemStack& aux = slots[JadeMachines::kAuxSlot];
        // While the block reads as this controller, the structure is checked anew and the verdict
        // stored as 1 or 0. Otherwise the last stored verdict decides, and only 1 lets the machine
        // run.
        if (world.getBlock(pos.x, pos.y, pos.z) == type) {
            const bool complete =
                JadeMachines::structureComplete(world, pos, type, world.getBlockState(pos.x, pos.y, pos.z) & 3);
            MachineSlots::setState(aux, complete ? 1 : 0);
            if (!complete)
                return out;
        } else if (aux.count != 1) {
            return out;
        }
    }

    const JadeMachines::Recipe recipe = JadeMachines::processorRecipe(world, pos, type, slots, order);
    ItemStack& progress = slots[JadeMachines::kProgressSlot];
    markJadeStateSlot(progress);
    progress.count = std::max(progress.count, 0);
    // Losing the recipe or its inputs throws the progress away; a change is reported only if there
    // was some to lose.
    if (!recipe.valid || !JadeMachines::hasInputs(slots, recipe)) {
        if (progress.count > 0) {
            progress.count = 0;
            out.changed = true;
        }
        return out;
    }
    // Full outputs or too little elen only pause the craft: progress is kept and nothing is paid.
    if (!JadeMachines::outputsFit(slots, recipe) || PowerGrid::elen(slots) < recipe.elenPerTick)
        return out;
    PowerGrid::addElen(slots, -recipe.elenPerTick);
    progress.count += 1;
    out.changed = true;
    out.running = true;
    // With 100 recipe ticks the hundredth paid tick passes this test. Inputs and output room were
    // checked earlier in this same call, which the consume and add steps below rely on.
    if (progress.count < recipe.ticks)
        return out;
    progress.count = 0;
    JadeMachines::consumeInputs(slots, recipe);
    JadeMachines::addProducts(slots, recipe);
    if (vaults != nullptr && control != nullptr && control->configured)
        vaults->recordProduced(pos);
    if (runFlag)
        slots[JadeMachines::kBatteryModeSlot].count = 0;
    out.produced = true;
    return out;
}

} // namespace

JadeMachines::TickOutcome JadeMachines::tickOne(World& world, ContainerStore&, const glm::ivec3& pos, BlockId type,
                                                Slots& slots, AutomationVaultStore* vaults)
{
    // Comes before the early returns, so the hub and the idle machines are remembered too.
    if (isMachine(type))
        rememberType(slots, type);
    if (type == BlockId::MachineManagementHub)
        return {};
    PowerGrid::setElen(slots, PowerGrid::elen(slots));
    const auto v = static_cast<uint16_t>(type);
    if (v < 263 || v > 309)
        return {};
    if (isGenerator(type))
        return tickGenerator(type, slots);
    if (isBattery(type)) {
        markJadeStateSlot(slots[kBatteryModeSlot]);
        markJadeStateSlot(slots[kOutputLimitSlot]);
        return {};
    }
    // These have no work in this step. What is left goes down the processor path, multiblock
    // controllers included.
    if (type == BlockId::CarbonCell || type == BlockId::JadeCityCatCreator || type == BlockId::DungeonGate)
        return {};
    return tickProcessor(world, pos, type, slots, vaults);
}

} // namespace tevak2
