#pragma once

// The host and client steps' references over the session, with the travel,
// story and world hooks they call. Main thread only.

#include "session/netplay/NetplayRefs.h"

namespace tevak2 {

struct Session;

NetplayRefs netplayRefs(Session& s);

} // namespace tevak2
