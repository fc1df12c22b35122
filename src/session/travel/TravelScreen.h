#pragma once

// The client session's travel: its refs with the client's hooks (the travel
// screen, the landing warm-up, music, the request to a host), and the travel
// screen drawn while the blocking travel runs. Main thread only.

#include "server/PlayerTravel.h"

#include <cstdint>

namespace tevak2 {

struct Session;

// The session's travel; cause is a JadeTravel::Cause.
bool travelToDimension(Session& s, DimId target, const glm::vec3& pos, bool followHost, int32_t cause, bool silent);

// One frame of the travel screen, presented, with the network served; false when
// nothing was drawn.
bool drawTravelScreen(Session& s, float progress, const char* status);

// The client's travel hooks in the world record, installed at start-up (or by
// the first of the session's own travels); again, it only follows a new controller.
void installTravelHooks(Session& s);

} // namespace tevak2
