#pragma once

// The screens' references over the session and their hooks into the other
// rooms. Main thread only.

#include "session/screens/ScreenRefs.h"

namespace tevak2 {

struct Session;

// The session's records the screens work on, with every hook wired to the room
// that answers it.
ScreenRefs screenRefs(Session& s);

} // namespace tevak2
