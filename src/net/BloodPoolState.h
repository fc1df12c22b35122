#pragma once

// One pool of blood on the ground as the host replicates it to the clients of
// a dimension: the guests draw the host's pools and age them between updates.

#include <glm/vec3.hpp>

namespace tevak2::net {

struct BloodPoolState {
    glm::vec3 pos{0.0f};
    float radius = 0.0f; // blocks
    float age = 0.0f;    // seconds

    bool operator==(const BloodPoolState&) const = default;
};

} // namespace tevak2::net
