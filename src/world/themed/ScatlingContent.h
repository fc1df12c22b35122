#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

enum class Biome : uint8_t;

// Content of the Scatling world (GenMode::Poop).
namespace ScatlingContent {

// The biome of a column of the Scatling world; pure.
Biome biomeAt(uint32_t seed, int x, int z);

// The item a catch brings up in the Scatling sea. Declared until the sewer
// loot lands: a plain raw fish (512).
inline uint16_t fishingReward(uint32_t seed, const glm::vec3& at, uint32_t index)
{
    return 512;
}

} // namespace ScatlingContent
} // namespace tevak2
