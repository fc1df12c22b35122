#pragma once

// The session's edit path: the dimension an edit made here lands in, and the
// host or client it is replicated through. Main thread only.

#include "server/BlockDrops.h"

namespace tevak2 {

struct FrameState;
struct WorldSession;

// A hosting game's edits go to its clients; elsewhere nothing is recorded.
HostEditRecorder hostEditRecorder(WorldSession& w);
// Binds the world's edit hooks to the world and the frame: the active
// dimension, and the host or client read at each edit, since hosting or joining
// starts later.
void bindEditPath(WorldSession& world, FrameState& frame);

} // namespace tevak2
