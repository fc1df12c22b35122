#pragma once

// The world step of every pass: the fluids of the loaded dimensions, the local
// player's survival rules, the audio feed, the view bob, the void and death.

#include "server/FluidStep.h"
#include "server/SurvivalStep.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct Session;

// What widens or narrows the view this frame.
struct FovFacts {
    bool held = false; // the inventory screen, the chat or a mini-game keeps the view at 1
    bool sprinting = false;
    bool swordRush = false;  // the sword charge rushes
    bool ultraDash = false;  // Ultra mode with its dash timer running
    bool ultraSlam = false;  // Ultra mode slamming
    bool busNitro = false;   // the driven bus burns its nitro
    float carZoom = 1.0f;    // the driven car's camera widens or narrows the view
    bool flyingSprint = false;
    bool fallingFast = false; // faster than 14 blocks/s down, off the ground
    bool inWater = false;
    float hurtFlash = 0.0f;
};
// The factor the field of view eases toward, times the setting.
float fovFactor(const FovFacts& f);

// Chunk streaming of every dimension, then the world simulation of the pass.
void worldStep(Session& s);

} // namespace tevak2
