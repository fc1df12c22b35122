#pragma once

// The fluid ticks of a pass: the active dimension once per simulation sub-step,
// the dimensions kept by extra anchors or remote players after it. Main thread.

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>

namespace tevak2 {

class Dimension;
class World;
struct WorldSession;
struct WorldStepFacts;

// What the fluid ticks of a fluid capture did, for its report lines.
struct FluidRunStats {
    int64_t cells = 0;
    int64_t updates = 0;
    size_t peakQueue = 0;
    double slowestMs = 0.0;
    int32_t transfers = 0; // through portals
    int32_t edits = 0;
};

// A client leaves the fluids to its host; the stress scene's wall opens anyway.
void tickFluids(WorldSession& w, Dimension& d, const WorldStepFacts& f, FluidRunStats& stats);

// The fluid tick budget in milliseconds: 1 after a frame longer than 1/45 s,
// else 2; with two or more sub-steps scaled by min(n, 4) / n.
float fluidBudgetMs(double lastFrame, int32_t subSteps);

// The fluid stress scene's origin: the player's column at the cell just above
// the highest solid cell between y 253 and 2 (63 when none is solid).
glm::ivec3 fluidStressOrigin(const World& world, const glm::ivec3& playerCell);

} // namespace tevak2
