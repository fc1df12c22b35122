#pragma once

// The main loop's work for the side modes' two hand weapons: the shotgun's shot
// along the view (pellets, decals, hits, kick and feedback) and the
// dislocator's blast. Declared with no effect until the side modes land.

namespace tevak2 {

struct Session;

// Fires the held shotgun along the view with its feedback.
void shotgunShotStep(Session&);
// Runs the dislocation the dislocator's tick asked for.
void dislocationStep(Session&);

} // namespace tevak2
