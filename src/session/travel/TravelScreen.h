#pragma once

// The client's travel: the world's travel with the client's hooks (the travel
// screen, the landing warm-up, music, the request to a host), and the travel
// screen drawn while the blocking travel runs. Main thread only.

#include "server/PlayerTravel.h"

#include <cstdint>

namespace tevak2 {

struct TravelRefs;

// The client's travel; cause is a JadeTravel::Cause. The travel hooks are
// installed first, for a session made without the start-up (tools, tests).
bool travelToDimension(TravelRefs& s, DimId target, const glm::vec3& pos, bool followHost, int32_t cause, bool silent);

// One frame of the travel screen, presented, with the network served; false when
// nothing was drawn.
bool drawTravelScreen(TravelRefs& s, float progress, const char* status);

} // namespace tevak2
