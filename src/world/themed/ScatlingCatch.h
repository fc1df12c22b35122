#pragma once

// The item a catch brings up in the Scatling sea, judged at a body's position.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2::ScatlingContent {

uint16_t fishingReward(uint32_t seed, const glm::vec3& at, uint32_t index);

} // namespace tevak2::ScatlingContent
