#pragma once

// The item a catch brings up in the Scatling sea. Declared with no effect until
// the sewer loot lands: a plain raw fish (512).

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2::ScatlingContent {

uint16_t fishingReward(uint32_t seed, const glm::vec3& at, uint32_t index);

} // namespace tevak2::ScatlingContent
