#pragma once

// The dealership's cars: the car record, the three tunings, the five showroom
// slots, one physics step against the block world, the seat and the four
// driving cameras. The bus sits beside them.

#include "game/sidemodes/BusDrive.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace tevak2 {

struct Car {
    int32_t id = 0;       // showroom cars get 256 + slot
    uint8_t driver = kNoDriver; // player slot of the driver
    glm::vec3 pos{0.0f};  // the ground under the car's centre
    float yaw = 0.0f;     // degrees; forward is (cos yaw, 0, sin yaw)
    uint8_t model = 0;    // 0..2
    uint8_t slot = 0;     // showroom slot 0..4
    float speed = 0.0f;   // signed, along the heading
    float steer = 0.0f;   // front-wheel angle, degrees
    float pitch = 0.0f;
    float roll = 0.0f;
    float nitro = 0.0f; // 0..100
    float rpm = 0.0f;   // 0.06..1.35
    bool boosting = false;
    bool settled = false; // the height has been snapped once
    float driftCharge = 0.0f;
    float driftBoost = 0.0f; // seconds
    float launchCharge = 0.0f;
};

struct CarTuning {
    float topForward, topReverse, boostTop, accel, brakeDecel, handbrakeDrag, boostAccel, wheelbase, probeReach,
        maxSteerLow, maxSteerHigh, renderLength, nitroDrain, nitroRefill;
};

constexpr int kCarModelCount = 3;

struct CarInput {
    float steer = 0.0f; // -1..1
    bool throttle = false;
    bool brake = false;
    bool handbrake = false;
    bool nitro = false;
};

using CarWorldProbe = VehicleWorldProbe;

struct CarStep {
    bool blocked = false;
    float yawRateDeg = 0.0f;
    float skid = 0.0f; // 0..1
};

enum class CarCamera : uint8_t { First = 0, Third = 1, Second = 2, Cinematic = 3 };

struct CarView {
    glm::vec3 eye{0.0f};
    glm::vec3 target{0.0f};
    float fovMul = 1.0f;
    float boom = 0.0f;
};

// An out-of-range model reads row 0.
const CarTuning& carTuning(int model);
const char* carModelName(int model);
// What the driver reads on getting in.
std::string carEnteredLine(int model);
const char* carCameraName(CarCamera camera);
CarCamera nextCarCamera(CarCamera camera);

// An index outside 0..4 reads slot 0.
glm::vec2 dealershipCarOffset(int slot);
float dealershipCarYaw(int slot);
int dealershipCarModel(int slot);

// Both probe callbacks are required.
CarStep stepCar(Car& car, const CarInput& input, const CarWorldProbe& probe, float dt);

// A car's controls as a guest sends them to its host: the throttle axis (+1
// with the throttle, else -1 with the brake, else 0) and flags (1 handbrake,
// 2 nitro, 4 the brake held with the throttle, as a launch is charged).
struct CarControl {
    int8_t axis = 0;
    uint8_t flags = 0;
};
CarControl carControlOf(const CarInput& in);
// The host's reading of them.
CarInput carInputOf(float steer, float axis, uint8_t flags);

glm::vec3 carSeatPosition(const Car& car);
CarView carView(const Car& car, CarCamera camera, const glm::vec3& lookDir, double time);

} // namespace tevak2
