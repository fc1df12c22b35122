#pragma once

// The host's answer to guests' gameplay requests bound to the session: each
// gets exactly one result. A request is refused unless its sender is where it
// claims to be and every check of its kind passes; kinds whose game side is not
// built yet are refused.

#include "server/GameplayAnswers.h"

#include <cstdint>

namespace tevak2 {

class Dimension;
struct Session;

// Every queued request of this pass (part of the host step).
void handleGameplayRequests(Session& s);

// The host's world a guest's request names: its own pocket (13) or dungeon run
// (10), which must exist, else the shared dimension, made on demand; null for
// an id past the table.
Dimension* requestDimension(Session& s, uint8_t client, uint8_t dim);

} // namespace tevak2
