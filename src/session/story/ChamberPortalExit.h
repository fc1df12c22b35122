#pragma once

// The test chambers remember where the player last came out of an opening.
// Declared with no effect until the test chambers land.

#include <glm/vec3.hpp>

namespace tevak2 {

void setChamberLastPortalExit(const glm::vec3& feet);

} // namespace tevak2
