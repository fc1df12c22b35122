/*
 * Answers what a block id is and can do by reading its row in the machine table, and reads and
 * writes the reserved slots that hold a machine's type and battery settings. Ids without a row
 * fall back to the table's defaults, so the lookups need no check beforehand. Settings are plain
 * stack counts, and the getters turn counts that were never set into a usable default. The tick
 * step stores the type through rememberType, and typeAt falls back on it when the world shows no
 * machine at the position.
 */
#include "world/machines/JadeMachines.h"

#include "world/World.h"
#include "world/machines/JadeMachineTable.h"
#include "world/machines/MachineSlots.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

JadeMachineKind jadeKindOf(BlockId id) { return jadeMachineRow(id).kind; }

// A number written into an empty reserved slot gets the placeholder id.
void writeJadeCount(ItemStack& s, int32_t value)
{
    // An id already in the slot is kept; only its count is replaced.
    if (s.id == ITEM_NONE)
        s.id = MachineSlots::kStateMarker;
    s.count = value;
}

} // namespace

bool JadeMachines::isMachine(BlockId id) { return jadeKindOf(id) != JadeMachineKind::None; }

bool JadeMachines::isProcessor(BlockId id)
{
    const JadeMachineKind k = jadeKindOf(id);
    // A multiblock controller counts as a processor as well.
    return k == JadeMachineKind::Processor || k == JadeMachineKind::Multiblock;
}

bool JadeMachines::isGenerator(BlockId id) { return jadeKindOf(id) == JadeMachineKind::Generator; }

bool JadeMachines::isBattery(BlockId id) { return jadeKindOf(id) == JadeMachineKind::Battery; }

bool JadeMachines::isMultiblockController(BlockId id) { return jadeKindOf(id) == JadeMachineKind::Multiblock; }

bool JadeMachines::storesElen(BlockId id)
{
    return isMachine(id) && id != BlockId::CarbonCell && id != BlockId::JadeCityCatCreator &&
           id != BlockId::MachineManagementHub;
}

bool JadeMachines::acceptsItemTransferWire(BlockId id)
{
    switch (id) {
    case BlockId::CombustionChamber:
    case BlockId::OilDerrick:
    case BlockId::Refinery:
    case BlockId::ElectricSmelter:
        return true;
    default:
        return isMachine(id);
    }
}

bool JadeMachines::acceptsItemTransferWire(const World& world, const glm::ivec3& cell)
{
    // The id test comes first and spares the structure search for ordinary machines.
    if (acceptsItemTransferWire(world.getBlock(cell.x, cell.y, cell.z)))
        return true;
    glm::ivec3 controller;
    return multiblockControllerAt(world, cell, controller);
}

int32_t JadeMachines::elenCapacity(BlockId id)
{
    if (id == BlockId::JadeCityCatCreator || id == BlockId::MachineManagementHub)
        return 0;
    return jadeMachineRow(id).capacity;
}

int32_t JadeMachines::generatorRate(BlockId id) { return jadeMachineRow(id).rate; }

int JadeMachines::inputSlots(BlockId id) { return jadeMachineRow(id).inputs; }

int JadeMachines::outputSlots(BlockId id) { return jadeMachineRow(id).outputs; }

int JadeMachines::recipeTicks(BlockId id) { return jadeMachineRow(id).ticks; }

int JadeMachines::recipeElenPerTick(BlockId id) { return jadeMachineRow(id).elenPerTick; }

// The table must hold a non-null text even in its default row, since a std::string cannot be built
// from a null pointer.
std::string JadeMachines::title(BlockId id) { return jadeMachineRow(id).title; }

std::string JadeMachines::action(BlockId id) { return jadeMachineRow(id).action; }

// The result points back at the viewer: looking along +x gives 3, whose front is -x. Equal x and z
// parts go by z.
uint8_t JadeMachines::facingForView(const glm::vec3& front)
{
    if (std::fabs(front.x) > std::fabs(front.z))
        return front.x >= 0.0f ? 3 : 1;
    return front.z >= 0.0f ? 0 : 2;
}

void JadeMachines::rememberType(Slots& slots, BlockId id)
{
    if (!isMachine(id))
        return;
    // Stored one higher than the id, so that a count of 0 means nothing remembered: id 263 is kept
    // as 264.
    writeJadeCount(slots[kTypeSlot], static_cast<int32_t>(id) + 1);
}

BlockId JadeMachines::rememberedType(const Slots& slots)
{
    const int32_t c = slots[kTypeSlot].count;
    // The count may be anything, so it must lie in 1 to kBlockCount before it becomes an id.
    if (c < 1 || c > kBlockCount)
        return BlockId::Air;
    const auto id = static_cast<BlockId>(c - 1);
    return isMachine(id) ? id : BlockId::Air;
}

BlockId JadeMachines::typeAt(const World& world, const glm::ivec3& pos, const Slots& slots)
{
    const BlockId here = world.getBlock(pos.x, pos.y, pos.z);
    return isMachine(here) ? here : rememberedType(slots);
}

JadeMachines::BatteryMode JadeMachines::batteryMode(const ItemStack* stacks)
{
    // Only exactly 1 means Output; an untouched slot charges.
    return stacks[kBatteryModeSlot].count == 1 ? BatteryMode::Output : BatteryMode::Charge;
}

void JadeMachines::setBatteryMode(ItemStack* stacks, BatteryMode mode)
{
    writeJadeCount(stacks[kBatteryModeSlot], static_cast<int32_t>(mode));
}

int JadeMachines::batteryOutputLimit(const ItemStack* stacks)
{
    const int32_t c = stacks[kOutputLimitSlot].count;
    return c <= 0 ? 2500 : c;
}

void JadeMachines::setBatteryOutputLimit(ItemStack* stacks, int limit)
{
    // The lower bound of 1 keeps a chosen limit apart from the unset 0, which reads as 2500:
    // setting 0 stores 1.
    writeJadeCount(stacks[kOutputLimitSlot], std::clamp(limit, 1, 29999));
}

} // namespace tevak2
