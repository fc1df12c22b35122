#pragma once

// The local player's Jorv pocket world. Declared with no effect until the
// pocket worlds land.

namespace tevak2 {

struct Session;

// Creates or swaps the local player's pocket world when one is pending.
void swapJorvPocket(Session&);

} // namespace tevak2
