#pragma once

// The save of the running world: the save step of its folder (chunks, then the
// level file) through the references the caller makes, with a failure in the
// log. Main thread only.

#include "server/WorldFiles.h"

#include <functional>

namespace tevak2 {

struct WorldSession;

// The open, create and save steps' references over the world's own records
// alone (state: the per-world state the steps keep): no controller, trip,
// journey or bullet holes, which a dedicated host has none of; the client adds them.
WorldRefs worldOnlyRefs(WorldSession& w, WorldStepState& state);
WorldRefs worldOnlyRefs(WorldSession& w);

// True when written or when saving is disabled; false before a world is loaded
// or on a write failure (the reason in w.worldState.saveProblem, and in the
// log). refsOf is asked for the references only when there is a save to make.
bool saveRunningWorld(WorldSession& w, const std::function<WorldRefs()>& refsOf);
// The same over the world's own records.
bool saveRunningWorld(WorldSession& w);

// Writes the progression and takes it into the level; a world that keeps no
// files only holds it. False when the file could not be written.
bool saveWorldProgression(WorldSession& w, const ArkProgression::State& state);

} // namespace tevak2
