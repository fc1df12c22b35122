#pragma once

// Blood pools on the ground. Declared with no effect until the pools' queries
// land: nobody stands in one.

#include <glm/vec3.hpp>

namespace tevak2::BloodPools {

inline bool standingIn(const glm::vec3& position)
{
    (void)position;
    return false;
}

} // namespace tevak2::BloodPools
