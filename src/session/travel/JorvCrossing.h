#pragma once

// The Jorv portal gun's shot and the crossing through its green portal: a home
// portal leads back to the stored return point, any other into a new pocket
// world, which the host (or a single game) makes here; the pocket left behind
// is kept for the rest of the run.

#include "server/JorvTrips.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct Session;

// Once per pass, after the network checks.
void jorvShotStep(Session& s);

// The green home portal of a pocket opens at once, fully open, 4 blocks in
// front of the arrival point and facing it.
void openJorvHomePortal(Session& s, const glm::vec3& arrival, uint32_t pocketAddress);

} // namespace tevak2
