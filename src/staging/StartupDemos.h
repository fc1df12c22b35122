#pragma once

// The start-up demonstrations after the session wiring: the ragdoll and soft
// body tests, the debug suite's mob view, the scripted Ark progression
// playtest, and the bus, car, shotgun and Ark-finale stages. Main thread only.

#include <optional>
#include <string>

namespace tevak2 {

struct Session;

// The tests and the debug view, before the progression capture.
void runStartupDemosBefore(Session& s);
// The progression playtest and the vehicle and weapon stages, after the
// progression capture; an exit status when a check failed (its error line is
// printed), the run then ends at once.
std::optional<int> runStartupDemosAfter(Session& s);

// The world's saved progression read again, even when it was read before.
void reloadSavedProgression(Session& s);

// The camera "--carcam" names: 0 first, 2 second, 3 cinematic, 1 any other
// text; none for an empty text.
std::optional<int> stagedCarCamera(const std::string& name);

} // namespace tevak2
