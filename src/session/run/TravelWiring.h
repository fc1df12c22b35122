#pragma once

// The client's travel over the session: the records its steps take and what it
// asks of the other rooms, and the travel hooks the world record keeps.

#include "session/travel/TravelRefs.h"

namespace tevak2 {

struct Session;

TravelRefs travelRefs(Session& s);

// The client's travel hooks in the world record, installed at start-up (or by
// the first of the session's own travels); again, it only follows a new
// controller. The hooks reach the session through its address.
void installTravelHooks(Session& s);

} // namespace tevak2
