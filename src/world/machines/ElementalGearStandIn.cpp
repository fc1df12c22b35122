// The no-op bodies of elemental gear until it lands.

#include "world/machines/ElementalGear.h"

namespace tevak2 {

bool ElementalGear::isElementalTool(uint16_t item) { return false; }

int32_t ElementalGear::stepAoeSize(int32_t size, int32_t step) { return size; }

ElementalGear::Transform ElementalGear::planBlockUse(const World& world, const glm::ivec3& pos,
                                                     uint16_t item) { return {}; }

} // namespace tevak2
