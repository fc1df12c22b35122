#pragma once

// Bringing the local player back after a death. Until the game session's own
// respawn lands (beds, campfires, Jade, chambers, the world spawn, a client's
// request to its host), the player is revived where it fell.

namespace tevak2 {

struct Session;

// True when the chunks around the player are ready.
bool respawnPlayer(Session& s);

} // namespace tevak2
