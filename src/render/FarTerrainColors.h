#pragma once

// The colour tables of far terrain: per-biome water colour and grass multiplier,
// and the fixed colours of surface blocks that have no tile colour of their own.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct FarBiomeColors {
    glm::vec3 water{0.12f, 0.42f, 0.52f};
    glm::vec3 grass{1.0f};
};

FarBiomeColors farBiomeColors(uint16_t biome);
// The colour of a surface block by its id, then by the column's biome.
glm::vec3 farFixedColor(uint16_t block, uint16_t biome);

} // namespace tevak2
