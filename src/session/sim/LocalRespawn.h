#pragma once

// Respawning the local player where the game session's rules put it (also at
// the test chambers' checkpoint). Declared with no effect until the game
// session's own respawn lands.

namespace tevak2 {

struct Session;

void respawnLocalPlayer(Session&);

} // namespace tevak2
