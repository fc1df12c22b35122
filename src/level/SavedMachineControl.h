#pragma once

// One machine's automation order as the level file keeps it, from the hub it
// belongs to.

#include "level/LevelData.h"
#include "world/machines/AutomationVaultStore.h"

#include <glm/vec3.hpp>

namespace tevak2 {

LevelData::SavedMachineControl savedMachineControl(int dim, const glm::ivec3& hub,
                                                   const AutomationVaultStore::MachineControl& c);

} // namespace tevak2
