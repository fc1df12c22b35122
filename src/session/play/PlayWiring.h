#pragma once

// The wiring of play after the first dimension: the client's view of each
// dimension the world makes, the block rules behind the edit path, the
// controller's hooks and the inventory screen's drop.

#include "server/BlockDrops.h"

namespace tevak2 {

struct Session;

// A hosting game's edits go to its clients; elsewhere nothing is recorded.
HostEditRecorder hostEditRecorder(Session& s);
// The session's edit path: the active dimension, and the host or client an
// edit made here is replicated through.
void bindEditPath(Session& s);
// Wires the first overworld and every dimension made later, the session's drop
// and flora state, the controller's hooks and the inventory screen's drop.
void wirePlay(Session& s);

} // namespace tevak2
