#pragma once

// The client session's travel: its refs with the client's hooks (the travel
// screen, the landing warm-up, music, the request to a host), and the travel
// screen drawn while the blocking travel runs. Main thread only.

#include "server/DimensionTravel.h"

#include <cstdint>

namespace tevak2 {

struct Session;

// The session's travel; cause is a JadeTravel::Cause.
bool travelToDimension(Session& s, DimId target, const glm::vec3& pos, bool followHost, int32_t cause, bool silent);

// One frame of the travel screen, presented, with the network served; false when
// nothing was drawn.
bool drawTravelScreen(Session& s, float progress, const char* status);

// The refs of the session's travel.
TravelRefs travelRefs(Session& s, DimensionTable& t);

} // namespace tevak2
