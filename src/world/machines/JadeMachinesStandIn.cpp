// The no-op bodies of the Jade machines until the machines land.

#include "world/machines/JadeMachines.h"

namespace tevak2 {

// Nothing is cached by these bodies, so there is nothing to drop.
void JadeMachines::forgetWorld(const World& world) {}

bool JadeMachines::isMultiblockController(BlockId id) { return false; }

bool JadeMachines::multiblockControllerAt(const World& world, const glm::ivec3& cell, glm::ivec3& controller)
{
    // The controller argument is left untouched, so a caller may use it only after a true result.
    return false;
}

bool JadeMachines::structureComplete(const World& world, const glm::ivec3& controller, BlockId block, int facing)
{
    // Reports every structure as incomplete, also for blocks that have no multiblock shape.
    return false;
}

// An empty list means there are no ghost blocks to draw.
std::vector<JadeStructurePreview::Part> JadeMachines::structurePreview(BlockId block, int facing) { return {}; }

std::vector<JadeStructurePreview::Part> JadeMachines::structureRemaining(const World& world, const glm::ivec3& cell,
                                                                         BlockId block, int facing)
{
    return {};
}

uint8_t JadeMachines::facingForView(const glm::vec3& front) { return 0; }

// The slots stay unchanged, so no type is recorded in them.
void JadeMachines::rememberType(std::array<ItemStack, 27>& slots, BlockId id) {}

bool JadeMachines::isProcessor(BlockId id) { return false; }

bool JadeMachines::isGenerator(BlockId id) { return false; }

// A fixed nonzero length, the same for every id, so a progress share can be divided by it.
int JadeMachines::recipeTicks(BlockId id) { return 100; }

int JadeMachines::recipeElenPerTick(BlockId id) { return 0; }

// With outputSlots this gives each id the same layout of two inputs and one output.
int JadeMachines::inputSlots(BlockId id) { return 2; }

int JadeMachines::outputSlots(BlockId id) { return 1; }

std::string JadeMachines::title(BlockId id) { return "JADE MACHINE"; }

bool JadeMachines::isBattery(BlockId id) { return false; }

JadeMachines::BatteryMode JadeMachines::batteryMode(const ItemStack* stacks) { return BatteryMode::Input; }

void JadeMachines::setBatteryMode(ItemStack* stacks, BatteryMode mode) {}

// The same value that an unset limit slot yields in JadeMachines.cpp. The setter below stores
// nothing, so it never changes.
int JadeMachines::batteryOutputLimit(const ItemStack* stacks) { return 2500; }

void JadeMachines::setBatteryOutputLimit(ItemStack* stacks, int limit) {}

// The command is dropped and the hub's slots are not written.
void JadeMachines::queueHubCommand(ItemStack* stacks, HubCommandType type, int32_t x, int32_t y, int32_t z, int recipe,
                                   int amount, bool repeat, const std::string& name)
{
}

std::vector<JadeMachines::MachineOverview> JadeMachines::machineManagementOverview(const World& world,
                                                                                   const ContainerStore& containers,
                                                                                   const AutomationVaultStore& vaults)
{
    return {};
}

} // namespace tevak2
