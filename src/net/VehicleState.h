#pragma once

// One drivable vehicle as the host replicates it to the clients of a dimension.

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tevak2::net {

struct VehicleState {
    uint32_t id = 0;        // never 0
    uint8_t dimension = 0;  // set by the host to the world's dimension
    uint8_t kind = 0;       // 0 bus, 1 car
    uint8_t mode = 0;       // a car's tuning byte; at most 2
    uint8_t model = 255;    // the driver's player id, 255 none
    uint8_t flags = 0;      // bit 0 present, bit 1 the bus's first flag, bit 2 boost or the bus's second flag
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    std::array<float, 5> motion{};
    float gauge = 0.0f; // 0..100
};

} // namespace tevak2::net
