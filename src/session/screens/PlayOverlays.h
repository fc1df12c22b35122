#pragma once

// The overlays over the world that a death closes: the cat creator, the tuning
// and mode wheels, the journal, the achievements, the crafting viewer, the
// statistics and the hotbar search.

namespace tevak2 {

struct Session;

void closeDeathOverlays(Session&);

} // namespace tevak2
