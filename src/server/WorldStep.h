#pragma once

// The world's passes of the frame around the player: the active dimension's
// dynamics, the portal dimensions, the streaming, the dungeon runs'
// populations, the container machines, plants and fluids of the current
// dimension, and the player's body in the world (breath, fire, curses and
// effects). The client's frame runs them with its own view and sound work
// hooked in between.

#include "server/PortalDimensions.h"
#include "server/Streaming.h"
#include "util/AABB.h"

#include <functional>
#include <vector>

namespace tevak2 {

class Dimension;
struct EffectClocks;
struct FluidRunStats;
struct TornadoState;
struct WorldSession;
struct WorldStepFacts;

// The client's work at its places in the world step; a dedicated host leaves
// them all empty.
struct WorldStepView {
    // Before the active dimension's step: a joined game's forces from its
    // host's storms, which add the tornadoes they come from.
    std::function<void(Dimension&, std::vector<TornadoState>& tornadoes)> beforeActive;
    // After it: the ambient effects of the frame's tornadoes, drains and openings.
    std::function<void(Dimension&, const std::vector<TornadoState>& tornadoes)> afterActive;
    PortalDimensionHooks portals; // the client's install, genome and forget
    StreamView stream;
};

// The world's pass of a frame: the active dimension's step (in play), the
// portal dimensions and their holes, the streaming and the world systems of the
// current dimension. portalHoles: the current dimension's, read by the active
// step and rebuilt after it. Returns the current dimension after the pass, null
// when there is none.
Dimension* stepWorld(WorldSession& w, const WorldStepFacts& f, const WorldStepView& view,
                     std::vector<AABB>& portalHoles, FluidRunStats& fluidStats);

// The dungeon runs, the container machines, the plants and the fluids of d.
void stepWorldSystems(WorldSession& w, Dimension& d, const WorldStepFacts& facts, FluidRunStats& fluidStats);

// Breath, burning, radiation, the airs of the Second and the dungeon, the
// rabbit curse and the effects of the player standing in d (not the Fractal).
// effects: the flashes a hurt raises and the thunder curse's clock. Joined, the
// host counts the player's soak in its blood (the pools here are only drawn).
void stepPlayerSurvival(WorldSession& w, Dimension& d, EffectClocks& effects, bool joined = false);

} // namespace tevak2
