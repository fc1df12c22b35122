/*
 * Flattens one hub's machine order into the plain fields of a level record.
 */
#include "level/SavedMachineControl.h"

namespace tevak2 {

LevelData::SavedMachineControl savedMachineControl(int dim, const glm::ivec3& hub,
                                                   const AutomationVaultStore::MachineControl& c)
{
    LevelData::SavedMachineControl r;
    r.dim = dim;
    r.hubX = hub.x;
    r.hubY = hub.y;
    r.hubZ = hub.z;
    r.machineX = c.machine.x;
    r.machineY = c.machine.y;
    r.machineZ = c.machine.z;
    r.recipe = c.recipe;
    r.amount = c.amount;
    r.completed = c.completed;
    // Packs three switches into one byte: configured is 1, active 2 and repeating 4, so configured
    // and repeating alone give 5.
    r.flags = static_cast<uint8_t>((c.configured ? 1 : 0) | (c.active ? 2 : 0) | (c.repeating ? 4 : 0));
    r.name = c.name;
    return r;
}

} // namespace tevak2
