#pragma once

// The client session's ways into the host's guest worlds: the shared dimensions
// made through the session's dimension table, so that a new one gets its chunk
// renders and the game's hooks. Main thread only.

#include "server/GameplayRequests.h"

#include <cstdint>

namespace tevak2 {

class Dimension;
struct NetplayRefs;

// What a guest's request reaches: the pocket's hooks and the gate's fight. The
// reach keeps copies of the bundle's hooks, so it may outlive the bundle.
GuestRequestReach guestRequestReach(NetplayRefs& s);

} // namespace tevak2
