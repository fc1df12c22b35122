/*
 * Gathers the references the save steps work on from a WorldSession's own records and runs the
 * world and progression saves through them, logging a world save that fails.
 */
#include "server/WorldSave.h"

#include "server/WorldSession.h"
#include "util/Log.h"

namespace tevak2 {

WorldRefs worldOnlyRefs(WorldSession& w, WorldStepState& state)
{
    // Values are matched by position here, so their order has to follow WorldRefs; the result
    // refers into w and must not outlive it.
    WorldRefs r{w.level,      w.worldLoaded, w.seed,  w.genMode,   w.superflat, w.worldFolder,
                w.dimensions, w.player,      nullptr, w.inventory, w.portalGun, w.dungeons,
                state,        w.activeDim,   &w.weather};
    r.bus = &w.bus;
    r.cars = &w.cars;
    r.events = &w.events;
    r.runs = &w.dimensionRuns;
    r.args = &w.args;
    r.travel = &w.travel;
    r.hostWorld = &w.hostState;
    r.hostPlayers = &w.hostPlayers;
    return r;
}

WorldRefs worldOnlyRefs(WorldSession& w)
{
    return worldOnlyRefs(w, w.worldState);
}

bool saveRunningWorld(WorldSession& w, const std::function<WorldRefs()>& refsOf)
{
    // Checked before worldLoaded, so with saving disabled the answer is true even when no world is
    // open.
    if (!w.worldState.savingEnabled)
        return true;
    if (!w.worldLoaded)
        return false;
    WorldRefs refs = refsOf();
    if (saveWorld(refs))
        return true;
    logError("save: the world could not be written to %s: %s", w.worldFolder.c_str(),
             w.worldState.saveProblem.c_str());
    return false;
}

bool saveRunningWorld(WorldSession& w)
{
    return saveRunningWorld(w, [&w] { return worldOnlyRefs(w); });
}

bool saveWorldProgression(WorldSession& w, const ArkProgression::State& state)
{
    WorldRefs refs = worldOnlyRefs(w);
    return saveProgression(refs, state);
}

} // namespace tevak2
