#pragma once

// The session's dimension travel of the local player. Declared with no effect
// until the game session's travel lands: every travel is refused.

#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct Session;

// Moves the local player (and companions) to that dimension and position,
// creating it on demand; true when the travel happened.
bool travelToDimension(Session& s, DimId target, const glm::vec3& arrival, bool client, int32_t cause, bool flag);

} // namespace tevak2
