/*
 * Drives a world at a fixed rate without a display. Each pass reads the clock once into w.now, and
 * the saves and the time step work from that one reading before the host and world steps run. The
 * loop owns the state carried between passes, and handles events and hooks after each pass, before
 * it sleeps.
 */
#include "server/DedicatedHost.h"

#include "server/HostStep.h"
#include "server/WorldSave.h"
#include "server/WorldSession.h"
#include "server/WorldStep.h"
#include "server/WorldStepFacts.h"
#include "server/WorldTime.h"
#include "world/WorldClock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tevak2 {

namespace {

constexpr double kStatusPeriod = 1.0;

// The status file each second, then the saves: one asked for, and the autosave.
void upkeep(WorldSession& w)
{
    if (w.now - w.lastStatusWrite > kStatusPeriod) {
        if (w.writeStatusFile)
            w.writeStatusFile();
        // Moves on even with no writer set; counting from now means missed writes are not made up.
        w.lastStatusWrite = w.now;
    }
    if (w.saveRequested) {
        // Cleared before the run is checked, so a request in a non-interactive run is dropped, not
        // kept waiting.
        w.saveRequested = false;
        if (w.interactiveRun)
            saveRunningWorld(w);
    }
    if (w.interactiveRun && w.now - w.autosaveClock > kAutosavePeriod) {
        saveRunningWorld(w);
        // Only the autosave resets this clock; an asked-for save does not delay it.
        w.autosaveClock = w.now;
    }
}

// No display paces the passes, so the step is the time since the last one.
void timeStep(WorldSession& w, DedicatedPassState& state)
{
    const double raw = w.now - state.lastPass;
    // Keeps the whole elapsed time, while stepLength is capped so that a stall does not become one
    // huge step.
    w.frameDelta = raw;
    w.stepLength = std::min(static_cast<float>(raw), kMaxStepLength);
    w.clockStep = WorldClock::get().advance(w.now, raw, w.stepLength);
    state.lastPass = w.now;
}

WorldStepFacts dedicatedWorldFacts(const WorldSession& w, const DedicatedPassState& state, const DedicatedHostRun& run)
{
    WorldStepFacts f;
    f.renderDistance = run.renderDistance;
    f.frameCounter = state.passes;
    // Points into the session, so these facts must not outlive it.
    f.portalPairs = &w.portalGun.pairs;
    return f;
}

} // namespace

void dedicatedPass(WorldSession& w, DedicatedPassState& state, const DedicatedHostRun& run)
{
    if (!state.timeSpeedApplied) {
        applyTimeSpeedOption(w.args, WorldClock::get());
        state.timeSpeedApplied = true;
    }
    w.now = w.clock();
    upkeep(w);
    timeStep(w, state);
    // Uses the uncapped delta, so a stall still counts as play time.
    if (w.interactiveRun)
        w.level.playTime += static_cast<float>(w.frameDelta);
    stepHost(w, dedicatedHostFacts(w));
    stepWorld(w, dedicatedWorldFacts(w, state, run), {}, state.portalHoles, state.fluidStats);
    // Counted last: the first world step sees frame 0.
    ++state.passes;
}

void runDedicatedHost(WorldSession& w, const DedicatedHostRun& run)
{
    using Clock = std::chrono::steady_clock;
    const double passSeconds = run.passesPerSecond > 0 ? 1.0 / run.passesPerSecond : 0.0;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(passSeconds));
    DedicatedPassState state;
    // Without this the first pass would take the clock's whole reading as its step.
    state.lastPass = w.clock();
    Clock::time_point next = Clock::now();
    for (bool stopping = false; !stopping;) {
        // Read before the pass, so the last pass and its hooks still run in full.
        stopping = run.stop != nullptr && run.stop->load();
        dedicatedPass(w, state, run);
        if (run.drainEvents)
            run.drainEvents();
        else
            w.events.take();
        if (run.afterPass)
            run.afterPass();
        if (run.endAtOnce && run.endAtOnce())
            break;
        // Keeps to a schedule but carries at most one period of lateness. At 33 ms, a 500 ms stall
        // is followed by a pass or two without sleep, not fifteen. With a zero period the wake
        // time is never ahead of now.
        next = std::max(next + period, Clock::now() - period);
        std::this_thread::sleep_until(next);
    }
}

} // namespace tevak2
