#pragma once

// The world step of every pass and the player's view of the world: the fluids of
// the loaded dimensions, the local player's survival rules, the audio feed, the
// view bob, the void and death; then the sky and the world drawn into the frame.

#include "main/Sky.h"
#include "main/SurvivalStep.h"

namespace tevak2 {

struct Session;

// Chunk streaming of every dimension, then the world simulation of the pass.
void worldStep(Session& s);

// The sky of the pass for the active dimension.
SkyParams frameSky(Session& s);

// The player's view: sky and world into the back buffer.
void renderWorldView(Session& s);

} // namespace tevak2
