#pragma once

#include "block/BlockId.h"
#include "world/BlockDebris.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace tevak2 {

class WorldGen;
enum class Biome : uint8_t;

// Tints are linear RGB multipliers, blended per column over the biomes around it.
struct BiomeTints {
    glm::vec3 water{0.0f};
    glm::vec3 grass{0.0f};
    glm::vec3 foliage{0.0f};
};

glm::vec3 grassTint(Biome biome);
glm::vec3 waterTint(Biome biome);
// Foliage varies less than grass and stays neutral where grass is.
glm::vec3 foliageTint(Biome biome);

// Weighted 3 x 3 blend of samples 8 blocks apart; depends only on the world
// column, so chunks sharing a corner get the same values there.
BiomeTints blendedBiomeTints(const WorldGen& gen, int x, int z);

glm::vec4 minimapBiomeColor(Biome biome);
glm::vec4 minimapCellColor(BlockId block, Biome biome);

} // namespace tevak2
