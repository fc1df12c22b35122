#pragma once

// The world's passes of the frame around the player: the dungeon runs'
// populations, the container machines, plants and fluids of the current
// dimension, and the player's body in the world (breath, fire, curses and
// effects). The client's frame calls them between its own view and sound work.

namespace tevak2 {

class Dimension;
struct EffectClocks;
struct FluidRunStats;
struct WorldSession;
struct WorldStepFacts;

// The dungeon runs, the container machines, the plants and the fluids of d.
void stepWorldSystems(WorldSession& w, Dimension& d, const WorldStepFacts& facts, FluidRunStats& fluidStats);

// Breath, burning, radiation, the airs of the Second and the dungeon, the
// rabbit curse and the effects of the player standing in d (not the Fractal).
// effects: the flashes a hurt raises and the thunder curse's clock.
void stepPlayerSurvival(WorldSession& w, Dimension& d, EffectClocks& effects);

} // namespace tevak2
