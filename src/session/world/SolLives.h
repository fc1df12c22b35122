#pragma once

// The end of a Sol run whose last life was spent: the world is forfeit.

namespace tevak2 {

struct WorldSession;

// Deletes the forfeited world's folder at once, unless already done for this
// forfeit (deleted is set once it is), and keeps anything from writing it back
// (the autosave, quitting).
void resetForfeitedWorld(WorldSession& w, bool& deleted);

} // namespace tevak2
