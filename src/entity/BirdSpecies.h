#pragma once

// The 25 bird species, five per climate: a Bird entity's variant is its
// species number. Constant table; any thread.

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tevak2 {

enum class Climate : uint8_t;

struct BirdSpecies {
    const char* name;
    uint32_t climate; // Climate value
    glm::vec3 body;
    glm::vec3 wing;
    glm::vec3 accent;
    float scale;
};

inline constexpr int kBirdSpeciesCount = 25;

const std::array<BirdSpecies, kBirdSpeciesCount>& birdSpeciesDefs();
// The species of index mod 25.
const BirdSpecies& birdSpecies(uint8_t index);
// climate x 5 + roll mod 5; climates beyond Wetland count as Temperate.
uint8_t birdSpeciesForClimate(Climate climate, uint32_t roll);

} // namespace tevak2
