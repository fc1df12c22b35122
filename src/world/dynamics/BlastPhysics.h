#pragma once

// The physical feel of explosions: how blocks resist a blast, blast rays that
// lose energy in every block they cross, how enclosed a charge is, air-blast
// overpressure (kPa), the harm a body takes and how much of it a blast sees.
// Lengths are in blocks, taken as metres.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

class World;

namespace BlastPhysics {

struct Hit {
    glm::ivec3 cell{0};
    BlockId block = BlockId::Air;
    float energy = 0.0f; // the most a ray kept after breaking it
    glm::vec3 dir{0.0f}; // that ray's direction
};

struct Propagation {
    std::vector<Hit> hits;
    std::vector<glm::ivec3> primed; // cells the pass filter accepted
    int rays = 0;
};

bool unbreakable(BlockId block);
float resistance(BlockId block);
bool submerged(const World& world, const glm::vec3& point);
// 0 in open air, 1 fully buried; a liquid neighbour counts 0.6.
float confinement(const World& world, const glm::ivec3& cell);
Propagation propagate(const World& world, const glm::vec3& center, float power, uint32_t seed,
                      const std::function<bool(BlockId)>& breakFilter = {},
                      const std::function<bool(BlockId)>& passFilter = {});
float overpressureKPa(float distance, float chargeKg);
// The charge whose 3.5 kPa radius is the reach.
float chargeKgFor(float reach);
// 0..1; 1 at 1.2 m and closer, 0 at or beyond the radius.
float harmFraction(float distance, float radius);
// 0..1: how much of the box the blast reaches.
float exposure(const World& world, const glm::vec3& centre, const glm::vec3& boxMin, const glm::vec3& boxMax);

} // namespace BlastPhysics
} // namespace tevak2
