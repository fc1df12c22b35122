#pragma once

// The Sol modes' lives after a death, and the reset of a world whose Sol run
// was forfeited. Declared with no effect until the Sol lives land.

namespace tevak2 {

struct Session;

// The Sol lives bookkeeping after a death.
void solLivesBookkeeping(Session&);
// Resets a world whose Sol run was forfeited.
void resetForfeitedWorld(Session&);

} // namespace tevak2
