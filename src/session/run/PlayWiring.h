#pragma once

// The wiring of play: the references play works on and its hooks into the
// other rooms; after the first dimension, the client's view of each dimension
// the world makes, the block rules behind the edit path, the controller's
// hooks, the inventory screen's drop and the client's half of a guest's
// command context.

#include "session/play/PlayRefs.h"

namespace tevak2 {

struct Session;

// Play's references over the session, with every hook reaching the room that
// does the work.
PlayRefs playRefs(Session& s);

// Wires the first overworld and every dimension made later, the session's drop
// and flora state, the controller's hooks, the inventory screen's drop and the
// client's half of a guest's command context.
void wirePlay(Session& s);

} // namespace tevak2
