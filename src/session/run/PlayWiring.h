#pragma once

// The wiring of play after the first dimension: the client's view of each
// dimension the world makes, the block rules behind the edit path, the
// controller's hooks and the inventory screen's drop.

namespace tevak2 {

struct Session;

// Wires the first overworld and every dimension made later, the session's drop
// and flora state, the controller's hooks and the inventory screen's drop.
void wirePlay(Session& s);

} // namespace tevak2
