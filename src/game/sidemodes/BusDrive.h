#pragma once

// The DovUrezivi Bus: one step of its drive and flight against the block world.

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace tevak2 {

// The driver byte of a bus or car that nobody drives.
constexpr uint8_t kNoDriver = 255;

// The bus, as stepBus leaves it, and beside it the main loop's placed and
// driving flags and the driver.
struct BusDriveState {
    glm::vec3 pos{0.0f}; // the point under the bus's centre
    float yaw = 0.0f;    // degrees; forward is (cos yaw, 0, sin yaw)
    float pitch = 0.0f;
    float roll = 0.0f;
    float speed = 0.0f; // blocks per second along the heading, -6..30
    float steer = 0.0f; // degrees
    float vy = 0.0f;    // vertical speed in flight, -30..20
    float fuel = 0.0f;  // thruster fuel, 0..100
    bool flying = false;
    bool boosting = false;
    bool settled = false; // the height has been snapped once
    bool active = false;  // placed in the world
    bool driving = false; // the local player drives it
    uint8_t driver = kNoDriver; // player id
};

struct BusDriveInput {
    float steer = 0.0f;    // -1..1
    float throttle = 0.0f; // -1..1
    bool brake = false;    // on the ground; pushes down in the air
    bool boost = false;
    bool lift = false;
};

// The world as a vehicle sees it: the surface to stand on near a height hint,
// and whether a cell is solid.
struct VehicleWorldProbe {
    std::function<float(float x, float z, int yHint)> groundHeight;
    std::function<bool(int x, int y, int z)> solidAt;
};
using BusWorldProbe = VehicleWorldProbe;

// Nothing happens for dt <= 0 or a probe without both callbacks.
void stepBus(BusDriveState& bus, const BusDriveInput& input, const BusWorldProbe& probe, float dt);

} // namespace tevak2
