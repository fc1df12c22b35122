#pragma once

#include "block/BlockId.h"

#include <glm/vec3.hpp>

namespace tevak2 {

// Debris colour of a broken block, by its sound material.
glm::vec3 blockParticleColor(BlockId block);

} // namespace tevak2
