#pragma once

// The client's side of the Jorv portal gun's crossing: the shot's record lives
// with the play state, and a joined game's crossing waits for the host's
// transfer.

#include "server/JorvCrossing.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct TravelRefs;

// Once per pass, after the network checks.
void jorvShotStep(TravelRefs& s);

// The home portal of the pocket the player arrived in.
void openJorvHomePortal(TravelRefs& s, const glm::vec3& arrival, uint32_t pocketAddress);

} // namespace tevak2
