// The no-op bodies of the powered machines until they land.

#include "world/machines/PoweredMachines.h"

namespace tevak2 {

ItemId PoweredMachines::refineryResult(ItemId item) { return ITEM_NONE; }

int PoweredMachines::refineryResultCount(ItemId item) { return 0; }

bool PoweredMachines::findReservoir(const World& world, const glm::ivec3& derrick) { return false; }

} // namespace tevak2
