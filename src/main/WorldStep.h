#pragma once

// The world step of every pass and the player's view of the world: the fluids of
// the loaded dimensions, the local player's survival rules, the audio listener,
// the void and death; then the sky and the world drawn into the frame.

#include "main/Sky.h"

namespace tevak2 {

struct Player;
struct Session;

// Breath at the eye for one step: refills at 5 a second unless a liquid that
// takes air covers the eye of a survival-like player; with none left, every
// whole second of drowning hurts 2. True when it hurt this step.
bool tickAir(Player& p, bool airTaken, float dt, float& drowning);

// Effects count down and act on their own clocks (cancer, poison, maze poison,
// regeneration, the ice curse); those that ran out are removed. hurtFlash is
// raised by the cancer's hurt.
void tickEffects(Player& p, float dt, float& hurtFlash);

// Chunk streaming of every dimension, then the world simulation of the pass.
void worldStep(Session& s);

// The sky of the pass for the active dimension.
SkyParams frameSky(Session& s);

// The player's view: sky and world into the back buffer.
void renderWorldView(Session& s);

} // namespace tevak2
