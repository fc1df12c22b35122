#pragma once

// The world step of every pass: the fluids of the loaded dimensions, the local
// player's survival rules, the audio feed, the view bob, the void and death.

#include "server/SurvivalStep.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class World;
struct Session;

// Chunk streaming of every dimension, then the world simulation of the pass.
void worldStep(Session& s);

// The fluid tick budget in milliseconds: 1 after a frame longer than 1/45 s,
// else 2; with two or more sub-steps scaled by min(n, 4) / n.
float fluidBudgetMs(double lastFrame, int32_t subSteps);

// The fluid stress scene's origin: the player's column at the cell just above
// the highest solid cell between y 253 and 2 (63 when none is solid).
glm::ivec3 fluidStressOrigin(const World& world, const glm::ivec3& playerCell);

} // namespace tevak2
