#pragma once

// The overlays of later screens over the world: the cat creator, the tuning
// wheel, the journal, the achievements, the crafting viewer, the statistics and
// the hotbar search. Declared with no effect until those screens land.

namespace tevak2 {

struct Session;

// Closes those a death closes.
void closeDeathOverlays(Session&);

} // namespace tevak2
