#pragma once

// The end of a Sol run whose last life was spent: the world is forfeit.

namespace tevak2 {

struct Session;

// Deletes the forfeited world's folder at once, unless already done for this
// forfeit, and keeps anything from writing it back (the autosave, quitting).
void resetForfeitedWorld(Session& s);

} // namespace tevak2
