// The no-op bodies of the power network until it lands.

#include "world/machines/PowerGrid.h"

namespace tevak2 {

void PowerGrid::forgetWorld(const World& world) {}

void PowerGrid::attachCreativeBattery(std::array<ItemStack, 27>& slots) {}

void PowerGrid::refreshConnections(World& world, const glm::ivec3& cell) {}

} // namespace tevak2
