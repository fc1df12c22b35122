#pragma once

// The world's chunk streaming each frame: relight and stitching of every loaded
// dimension around its anchors (the player, the extra anchors, a story scene,
// the ruins still to clear, the remote players), the suspension of the idle
// dimensions, the weather and the machine ticks. What the client does with
// meshes, far terrain and screens in between goes through StreamView.

#include "util/AABB.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tevak2 {

class Dimension;
struct PortalDimensionHooks;
struct WorldSession;
struct WorldStepFacts;

// The client's view work at its places in the streaming pass; a dedicated host
// leaves them all empty (then the finished meshes are dropped as they come).
struct StreamView {
    std::function<void(Dimension&)> dropMeshes;             // an idle dimension, before it is suspended
    std::function<void(Dimension&, int budget)> syncMeshes; // an anchored dimension's turn, after its stream
    std::function<void(Dimension&)> activeStreamed;         // the active dimension, after its stream
    std::function<void(Dimension&)> uploadActive;           // its finished meshes, after every stream
    std::function<void(Dimension&)> weatherMoved;           // after the weather's step
    std::function<void()> machinesTicked;                   // after a frame with machine ticks
};

// The next ruin cell of the story town's endings whose chunk is not ready yet:
// the overworld streams the chunks within kRuinLoadRadius of it, except on a
// client (its host clears the ruins). Nothing while the queue is empty.
inline constexpr int32_t kRuinLoadRadius = 2;
std::optional<glm::vec3> ruinLoadCentre(const std::vector<glm::ivec3>& ruinCells, bool client, DimId dim);

// The order in which dimensions with extra anchors take their turns: by id, then instance.
bool streamAnchorOrder(const Dimension* a, const Dimension* b);

// Fixed-rate machine ticks (0.05 s each): the clock gains dt, capped at four
// ticks per simulation sub-step (at least one sub-step); the ticks due are taken
// from it and the remainder stays.
int machineTicksDue(float& clock, float dt, int subSteps);

// Chunks stitched at least per frame: 2 per 60th of a second of frame time, at most 48.
int stitchBudgetFor(double frameDelta);

// The next value of a frame's xorshift generator (state never 0).
uint32_t nextXorshift(uint32_t& state);

// The streaming stretch of the world step: relight, anchors of the active
// dimension; suspension of the others; weather; machines.
void streamWorld(WorldSession& w, const WorldStepFacts& f, const StreamView& view);

// The machines' stretch of it: every world's machines (each slot, the player's
// run or pocket, on a host the runs and pockets guests stand in) and the
// host's broadcast of the containers they changed to the players of each world.
void runMachines(WorldSession& w, const WorldStepFacts& f, const StreamView& view);

// The frame's portal dimensions: pockets nobody leads into unload, the far
// sides of open openings load, and the anchors around the openings become the
// frame's extra anchors. hooks: the client's install, genome and forget; the
// host's fields are filled here.
void keepPortalDimensionsLoaded(WorldSession& w, PortalDimensionHooks hooks);

// The hole boxes of the current dimension behind its linked openings.
std::vector<AABB> portalHoleBoxes(WorldSession& w);
// The surroundings' update keeps the boxes of the current dimension.
void updatePortalHoles(WorldSession& w);

} // namespace tevak2
