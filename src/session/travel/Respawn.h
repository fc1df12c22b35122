#pragma once

// The client's respawn after a death: the world's respawn with the client's
// travel and spawn search, then the landing warm-up; a multiplayer client asks
// its host instead.

namespace tevak2 {

struct TravelRefs;

// True when the chunks around the player are ready (a client: nothing to wait for).
bool respawnPlayer(TravelRefs& s);

} // namespace tevak2
