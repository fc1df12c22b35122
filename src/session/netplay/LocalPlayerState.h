#pragma once

// The session's local player as sent every frame by the host, a client and the
// travel screen: the Sol moveset in the Sol modes, the mount a joined game rides,
// and the Jorv shot while the controller works on the active dimension's world.

#include "server/LocalPlayerState.h"

namespace tevak2 {

struct NetplayRefs;

net::PlayerState buildLocalPlayerState(NetplayRefs& s);

} // namespace tevak2
