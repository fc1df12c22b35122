#pragma once

// Bringing the local player back after a death: at the chamber's start in the
// test chambers, out of a collapsing dungeon run back to Jade, to the Jade
// arrival point while bound to Jade, to the bed or lit campfire slept at, or to
// the world spawn; a multiplayer client asks its host instead.

namespace tevak2 {

struct Session;

// True when the chunks around the player are ready (a client: nothing to wait for).
bool respawnPlayer(Session& s);

} // namespace tevak2
