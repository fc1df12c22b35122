#pragma once

// The loop of a dedicated host: no window paces it and nobody plays its own
// player, so each pass runs the world's clock and saves, the host step and the
// world step on a steady clock at a fixed rate, until the process is asked to stop.

#include "server/FluidStep.h"
#include "util/AABB.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

struct WorldSession;

struct DedicatedHostRun {
    int32_t passesPerSecond = 30;           // 0: as fast as it can
    int32_t renderDistance = 4;             // the streaming radii around the idle player and the guests
    const std::atomic<bool>* stop = nullptr; // the process's stop request; the pass that sees it still runs
    std::function<void()> drainEvents;      // the world's events after each pass; empty: dropped
    std::function<void()> afterPass;        // a driver's look at the world after each pass
    std::function<bool()> endAtOnce;        // true: no pass follows this one
};

// What the passes keep between them. Main thread only.
struct DedicatedPassState {
    double lastPass = 0.0; // the clock's reading at the pass before
    int32_t passes = 0;
    bool timeSpeedApplied = false;
    std::vector<AABB> portalHoles;
    FluidRunStats fluidStats;
};

// One pass: the clock and the time-speed option, the status file, asked-for
// saves and the autosave, the time step, the play time, the host step and the
// world step.
void dedicatedPass(WorldSession& w, DedicatedPassState& state, const DedicatedHostRun& run);

// Passes until the stop request or endAtOnce.
void runDedicatedHost(WorldSession& w, const DedicatedHostRun& run);

} // namespace tevak2
