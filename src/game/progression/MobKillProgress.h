#pragma once

// The progression's reaction to a notable mob kill in the active dimension.
// Declared with no effect until the progression's kill rewards land.

#include "block/EntityType.h"

#include <glm/vec3.hpp>

namespace tevak2 {

void handleMobKill(EntityType, const glm::vec3&, int);

} // namespace tevak2
