#pragma once

// The main loop's work for the side modes' two hand weapons: the shotgun's shot
// along the view (pellets, drill shells, decals, hits, kick and feedback) and
// the dislocator's blast of blood globs.

namespace tevak2 {

struct PlayRefs;

// Fires the held shotgun along the view with its feedback.
void shotgunShotStep(PlayRefs&);
// Fires the dislocator round its tick has just spent.
void dislocationStep(PlayRefs&);

} // namespace tevak2
