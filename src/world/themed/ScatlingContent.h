#pragma once

// The deterministic rules of the Scatling sea that generation and simulation
// share: the biome of a column, the tide cycle, the sea current, what a fishing
// cast pulls up and what septic armour gives. Pure functions of a seed, a
// position and the world clock, so host and clients compute the same sea.

#include <glm/vec2.hpp>

#include <cstdint>

namespace tevak2 {

enum class Biome : uint8_t;

namespace ScatlingContent {

// The biome of a column of the Scatling world (GenMode::Poop); the arrival dock's
// surroundings are always open sea.
Biome biomeAt(uint32_t seed, int x, int z);

// The tide over a 120-second cycle: a phase in -1..1, and the sea surface's
// rise (1), fall (-1) or rest (0) in blocks.
float tidePhase(double t);
int tideOffset(double t);

// The horizontal sea current at a column: weakest in the middle of its 32 x 32
// cell, strongest on the cell's border and at high tide.
glm::vec2 currentAt(uint32_t seed, int x, int z, double t);

// The item caught on the n-th cast at a column.
uint16_t fishingReward(uint32_t seed, int x, int z, uint32_t n);

// Septic armour's points with n pipe valves open: 3 for none, 0 from three on.
int septicArmorForOpenValves(int n);

} // namespace ScatlingContent
} // namespace tevak2
