#pragma once

// Cars, the driven bus and the car dealership of the side modes. Declared with no
// effect until the side modes land.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tevak2 {

struct Car {
    glm::vec3 pos{0.0f};
    float yaw = 0.0f; // degrees
    int32_t model = 0;
    float pitch = 0.0f;
    float roll = 0.0f;
    float speed = 0.0f;
    uint32_t id = 0; // the car's network id; 0 a car the host does not know
    uint8_t marker = 0;
    uint8_t slot = 0; // dealership slot
    float health = 100.0f;
    uint8_t driver = 255; // player id, 255 none
    uint8_t tuning = 0;
    std::array<float, 3> motion{}; // the motion values after speed, as the host sends them
    float nitro = 100.0f;          // boost gauge, 0..100
    bool boosting = false;
    bool parked = false; // left standing where its driver got out
};

enum class CarCamera : uint8_t { Chase = 0 };

struct CarView {
    glm::vec3 eye{0.0f};
    glm::vec3 target{0.0f};
    float spare = 0.0f;
    float distance = 0.0f; // nominal
};

CarView carView(const Car& car, CarCamera mode, const glm::vec3& front, double clock);

glm::vec3 carSeatPosition(const Car& car);

// Row of 14 tuning values of a car model; entry 11 is the car's length.
std::array<float, 14> carTuning(int model);

glm::vec2 dealershipCarOffset(int slot);
float dealershipCarYaw(int slot);
int dealershipCarModel(int slot);

// The bus, as stepBus leaves it, and beside it the main loop's placed and
// driving flags and the driver.
struct BusDriveState {
    glm::vec3 pos{0.0f}; // the point under the bus's centre
    float yaw = 0.0f;    // degrees; forward is (cos yaw, 0, sin yaw)
    float pitch = 0.0f;
    float roll = 0.0f;
    float speed = 0.0f; // blocks per second along the heading, -6..30
    float steer = 0.0f; // degrees
    float vy = 0.0f;    // vertical speed in flight
    float fuel = 0.0f;  // thruster fuel and boost meter, 0..100
    bool flying = false;
    bool boosting = false;
    bool settled = false; // the height has been snapped once
    bool active = false;  // placed in the world
    bool driving = false; // the local player drives it
    uint8_t driver = 255; // player id, 255 none
};

// Ends driving the current car. Declared with no effect until the side modes land.
void leaveCar();

const char* carModelName(int model);

// One pass of driving input: steer and throttle -1..1.
struct CarInput {
    float steer = 0.0f;
    float throttle = 0.0f;
    bool brake = false;
    bool boost = false;
    bool hop = false; // the bus only
};

class World;
// What a vehicle asks of the world it drives on.
struct CarWorldProbe {
    const World* world = nullptr;
};

// One step of a car; returns the skid amount (0..1). No effect until the side
// modes land: the car stays where it is.
float stepCar(Car& car, const CarInput& input, const CarWorldProbe& probe, float dt);
// One step of the bus's own motion at the speed main gives it. No effect
// until the side modes land.
void stepBus(BusDriveState& bus, const CarInput& input, const CarWorldProbe& probe, float dt);
// How fast the car goes against its top speed, 0..1 (the engine sound follows it).
float carSpeedFactor(const Car& car);

CarCamera nextCarCamera(CarCamera camera);
const char* carCameraName(CarCamera camera);

} // namespace tevak2
