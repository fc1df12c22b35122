#pragma once

// The view's references over the session, with its hooks into the other rooms.

#include "session/view/ViewRefs.h"

namespace tevak2 {

struct Session;

ViewRefs viewRefs(Session& s);

} // namespace tevak2
