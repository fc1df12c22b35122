// The no-op bodies of the machine simulation until machines and automation land.

#include "world/machines/MachineSimulation.h"

namespace tevak2 {

MachineTickResult MachineSimulation::tick(World& world, ContainerStore& containers, AutomationVaultStore& vault)
{
    return {};
}

bool MachineSimulation::isSharedContainerBlock(BlockId block) { return false; }

bool MachineSimulation::mergeClientSlots(std::array<ItemStack, 27>& stored, const std::array<ItemStack, 27>& client)
{
    return false;
}

} // namespace tevak2
