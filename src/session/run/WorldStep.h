#pragma once

// The world step of every pass: the fluids of the loaded dimensions, the local
// player's survival rules, the audio feed, the view bob, the void and death.

#include "server/FluidStep.h"
#include "server/SurvivalStep.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct Session;

// Chunk streaming of every dimension, then the world simulation of the pass.
void worldStep(Session& s);

} // namespace tevak2
