#pragma once

// The wiring of play after the first dimension: the client's view of each
// dimension the world makes, the block rules behind the edit path, the
// controller's hooks, the inventory screen's drop and the client's half of a
// guest's command context.

namespace tevak2 {

struct Session;

// Wires the first overworld and every dimension made later, the session's drop
// and flora state, the controller's hooks, the inventory screen's drop and the
// client's half of a guest's command context.
void wirePlay(Session& s);

} // namespace tevak2
