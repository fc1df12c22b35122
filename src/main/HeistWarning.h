#pragma once

// The dealership's security notice waiting for the player's answer. Raised by
// the dealership's targets while no notice is pending and the world's heist
// lock is off; the HUD shows it and the input phase takes the answer.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct HeistWarning {
    bool pending = false;
    uint8_t target = 0; // HeistTarget: 1 car, 2 shotgun, 3 building, 4 stock
    int32_t slot = 0;   // the dealership car slot, for a car
    glm::ivec3 block{0};
    double raisedAt = 0.0;

    void clear() { *this = HeistWarning{}; }
};

} // namespace tevak2
