#pragma once

// The overlays over the world that a death closes: the cat creator, the tuning
// and mode wheels, the journal, the achievements, the crafting viewer, the
// statistics and the hotbar search.

namespace tevak2 {

class Inventory;
struct PlayState;

void closeDeathOverlays(PlayState& play, Inventory& inventory, double now);

} // namespace tevak2
