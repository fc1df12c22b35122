/*
 * Runs the dealership cars: lookup tables for models and showroom slots, the driving step, the
 * packing of controls for the network, and the cameras. In stepCar, carBoosts settles the charges
 * and the boosting flag first, carAcceleration and carSpeed turn them into speed, and then
 * steering, movement, height and body tilt follow from that speed. The state that must last
 * between steps lives in the Car; the CarStep returned describes one step only.
 */
#include "game/sidemodes/Cars.h"

#include "game/sidemodes/VehicleProbe.h"
#include "util/Numeric.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// The values follow the field order of CarTuning, so a field added or moved there must be moved in
// each row as well.
constexpr CarTuning kTunings[kCarModelCount] = {
    {22.0f, 8.0f, 34.0f, 11.5f, 21.0f, 34.0f, 22.0f, 2.2f, 2.0f, 42.0f, 16.0f, 4.1f, 26.0f, 16.0f},
    {25.0f, 8.5f, 39.0f, 11.0f, 20.0f, 33.0f, 25.0f, 2.5f, 2.2f, 39.0f, 14.0f, 4.35f, 26.0f, 15.0f},
    {30.0f, 9.0f, 46.0f, 13.0f, 23.0f, 36.0f, 30.0f, 2.6f, 2.3f, 36.0f, 11.0f, 4.4f, 24.0f, 13.0f},
};
constexpr const char* kCarModelNames[kCarModelCount] = {"EVCO DOLPHIN", "EVCO SEAL", "EVCO SEAL U"};

struct ShowroomSlot {
    float x, z, yaw;
    int model;
};
constexpr ShowroomSlot kShowroomSlots[5] = {
    {-6.5f, -5.0f, 90.0f, 0}, {0.0f, -5.0f, 90.0f, 1}, {6.5f, -5.0f, 90.0f, 2},
    {-4.5f, 4.0f, -90.0f, 2}, {4.5f, 4.0f, -90.0f, 0},
};

constexpr float kRadToDeg = 57.29578f;

const ShowroomSlot& showroomSlot(int slot)
{
    return kShowroomSlots[slot >= 0 && slot < 5 ? slot : 0];
}

glm::vec3 carForward(float yawDeg)
{
    const float r = glm::radians(yawDeg);
    return {std::cos(r), 0.0f, std::sin(r)};
}

float towardZero(float v, float by)
{
    return v > 0.0f ? std::max(v - by, 0.0f) : std::min(v + by, 0.0f);
}

float approach(float v, float target, float rate)
{
    return v < target ? std::min(v + rate, target) : std::max(v - rate, target);
}

// Launch control, drift charge and the boost; true while a launch is held.
bool carBoosts(Car& car, const CarInput& in, const CarTuning& t, float dt)
{
    bool holding = false;
    // Both pedals held at a standstill charge the launch, which fills in about 1.5 s. Letting go
    // of the brake with the throttle down adds 6 to the speed at the minimum charge of 0.5 and 12
    // at full; any other change throws the charge away.
    if (in.throttle && in.brake && std::fabs(car.speed) < 0.5f && !in.handbrake) {
        car.launchCharge = std::min(car.launchCharge + 0.65f * dt, 1.0f);
        holding = true;
    } else {
        if (in.throttle && !in.brake && car.launchCharge >= 0.5f)
            car.speed += 12.0f * car.launchCharge;
        car.launchCharge = 0.0f;
    }
    if (in.handbrake) {
        if (std::fabs(car.speed) > 6.0f && std::fabs(in.steer) > 0.25f)
            car.driftCharge = std::min(car.driftCharge + 0.8f * dt, 1.0f);
        else
            car.driftCharge = std::max(car.driftCharge - 0.5f * dt, 0.0f);
    } else {
        // The drift pays out on the step the handbrake is released, and only with the throttle
        // down. A charge of 0.5 gives 0.8 s of boost and 7.5 nitro.
        if (car.driftCharge >= 0.35f && in.throttle) {
            car.driftBoost = 0.4f + 0.8f * car.driftCharge;
            car.nitro = std::min(car.nitro + 15.0f * car.driftCharge, 100.0f);
        }
        car.driftCharge = 0.0f;
    }
    // The timer runs down even while a brake suppresses the boost below.
    car.driftBoost = std::max(car.driftBoost - dt, 0.0f);
    const bool nitroBoost = in.nitro && car.nitro > 0.0f;
    const bool boost = !in.handbrake && !in.brake && (nitroBoost || car.driftBoost > 0.0f);
    // A boost that comes from the drift alone uses no nitro, and the tank refills during it.
    const bool draining = boost && nitroBoost;
    if (draining) {
        car.nitro = std::max(car.nitro - t.nitroDrain * dt, 0.0f);
    } else {
        car.nitro += t.nitroRefill * dt;
        if (in.brake && std::fabs(car.speed) > 1.0f)
            car.nitro += 8.0f * dt; // regen
        car.nitro = std::min(car.nitro, 100.0f);
    }
    // The acceleration, the speed cap and the rpm all read this flag, so carBoosts has to run
    // before them.
    car.boosting = boost;
    return holding;
}

float carAcceleration(const Car& car, const CarInput& in, const CarTuning& t, bool holding)
{
    float a = 0.0f;
    // Full pull up to 55% of top speed, then fading to a fifth. Model 0 pulls fully up to 12.1
    // and, without boost, balances its drag near 18.7.
    if (in.throttle && !in.brake && !in.handbrake)
        a = t.accel * std::clamp((t.topForward - car.speed) / (0.45f * t.topForward), 0.2f, 1.0f);
    else if (in.brake && !in.handbrake && !holding)
        a = car.speed > 0.4f ? -t.brakeDecel : -0.55f * t.accel;
    if (car.boosting)
        a += t.boostAccel;
    return a;
}

void carSpeed(Car& car, const CarInput& in, const CarTuning& t, float a, float dt)
{
    car.speed += a * dt;
    float drag = 1.2f + 0.0075f * car.speed * car.speed;
    if (in.handbrake)
        drag += t.handbrakeDrag;
    if (!in.throttle && !in.brake && !car.boosting)
        drag += 2.2f;
    car.speed = towardZero(car.speed, drag * dt);
    // Once boosting ends, speed above the normal cap is cut in that same step; the cap also bounds
    // the launch kick.
    car.speed = std::min(car.speed, car.boosting ? t.boostTop : 1.02f * t.topForward);
    car.speed = std::max(car.speed, -t.topReverse);
    if (std::fabs(car.speed) < 0.02f)
        car.speed = 0.0f;
}

// Moves along the heading unless a rise or a wall stands at the probe point.
bool carMove(Car& car, const CarTuning& t, const CarWorldProbe& probe, int yHint, float dt)
{
    const glm::vec3 fwd = carForward(car.yaw);
    const glm::vec3 next = car.pos + fwd * (dt * car.speed);
    if (vehicleBlockedAhead(probe, car.pos, next, fwd, car.speed, t.probeReach, 1.3f, yHint)) {
        car.speed *= 0.35f;
        return true;
    }
    // Only x and z move here; the height is left to settleVehicleHeight in stepCar.
    car.pos.x = next.x;
    car.pos.z = next.z;
    return false;
}

} // namespace

const CarTuning& carTuning(int model)
{
    return kTunings[model >= 0 && model < kCarModelCount ? model : 0];
}

const char* carModelName(int model)
{
    return kCarModelNames[model >= 0 && model < kCarModelCount ? model : 0];
}

std::string carEnteredLine(int model)
{
    return std::string("[CAR] ") + carModelName(model) +
           " - W/S drive, A/D steer, CTRL nitro, SHIFT handbrake, C camera, R radio, E exit.";
}

const char* carCameraName(CarCamera camera)
{
    switch (camera) {
    case CarCamera::First: return "FIRST PERSON";
    case CarCamera::Second: return "SECOND PERSON";
    case CarCamera::Cinematic: return "CINEMATIC";
    default: return "THIRD PERSON";
    }
}

CarCamera nextCarCamera(CarCamera camera)
{
    // Steps through the enum values, so the order is first, third, second, cinematic; the 4 must
    // match the number of cameras.
    return static_cast<CarCamera>((static_cast<int>(camera) + 1) % 4);
}

glm::vec2 dealershipCarOffset(int slot)
{
    return {showroomSlot(slot).x, showroomSlot(slot).z};
}

float dealershipCarYaw(int slot)
{
    return showroomSlot(slot).yaw;
}

int dealershipCarModel(int slot)
{
    return showroomSlot(slot).model;
}

CarControl carControlOf(const CarInput& in)
{
    CarControl c;
    c.axis = static_cast<int8_t>(in.throttle ? 1 : (in.brake ? -1 : 0));
    // The axis reads +1 when both pedals are down, which would lose the brake and with it a launch
    // charge, so flag 4 carries it.
    c.flags = static_cast<uint8_t>((in.handbrake ? 1 : 0) | (in.nitro ? 2 : 0) | (in.throttle && in.brake ? 4 : 0));
    return c;
}

CarInput carInputOf(float steer, float axis, uint8_t flags)
{
    CarInput in;
    in.steer = std::clamp(steer, -1.0f, 1.0f);
    in.throttle = axis > 0.08f;
    // Flag 4 counts only together with the throttle, which makes this the inverse of carControlOf.
    in.brake = axis < -0.08f || (in.throttle && (flags & 4) != 0);
    in.handbrake = (flags & 1) != 0;
    in.nitro = (flags & 2) != 0;
    return in;
}

CarStep stepCar(Car& car, const CarInput& in, const CarWorldProbe& probe, float dt)
{
    CarStep out;
    // Written as a negated test so that a NaN dt is turned away too.
    if (!(dt > 0.0f) || !probe.groundHeight || !probe.solidAt)
        return out;
    // A long frame loses time instead of carrying the car through blocks; at the highest boost
    // speed, 46, one step covers at most 4.6 blocks.
    dt = std::min(dt, 0.1f);
    const CarTuning& t = carTuning(car.model);
    const float steerIn = std::clamp(in.steer, -1.0f, 1.0f);
    const bool holding = carBoosts(car, in, t, dt);
    const float a = carAcceleration(car, in, t, holding);
    carSpeed(car, in, t, a, dt);

    const float f = std::clamp(std::fabs(car.speed) / t.topForward, 0.0f, 1.0f);
    // The steering limit narrows with speed: model 0 goes from 42 degrees at rest to 29 at half
    // its top speed and 16 at the top.
    const float lock = t.maxSteerLow + (t.maxSteerHigh - t.maxSteerLow) * f;
    car.steer = approach(car.steer, steerIn * lock, (steerIn != 0.0f ? 150.0f : 220.0f) * dt);
    car.steer = std::clamp(car.steer, -lock, lock);
    // Turn rate from wheel angle, speed and wheelbase: a parked car does not turn, and reversing
    // flips the direction.
    out.yawRateDeg = (car.speed / t.wheelbase) * std::tan(glm::radians(car.steer)) * kRadToDeg;
    if (in.handbrake && std::fabs(car.speed) > 3.0f)
        out.yawRateDeg *= 1.55f;
    car.yaw += out.yawRateDeg * dt;

    // Taken before the move, so that the wall test and the height search start from the same
    // level.
    const int yHint = floorToInt(car.pos.y);
    out.blocked = carMove(car, t, probe, yHint, dt);

    const glm::vec3 fwd = carForward(car.yaw);
    const auto [front, back] =
        settleVehicleHeight(probe, car.pos, car.settled, fwd, t.probeReach, yHint, 11.0f, dt);

    const float settle = std::min(8.0f * dt, 1.0f);
    // Slope between the two probe points plus a tilt from acceleration. For model 0, a front one
    // block higher than the back gives about 14 degrees.
    const float pitchTarget = std::atan2(front - back, 2.0f * t.probeReach) * kRadToDeg + 0.2f * a;
    const float rollTarget = std::clamp(-2.0f * glm::radians(out.yawRateDeg) * car.speed, -11.0f, 11.0f);
    car.pitch += (pitchTarget - car.pitch) * settle;
    car.roll += (rollTarget - car.roll) * settle;

    const float rpmTarget = std::clamp(0.75f * std::clamp(std::fabs(car.speed) / t.topForward, 0.0f, 1.2f) +
                                           (in.throttle ? 0.22f : 0.0f) + (car.boosting ? 0.35f : 0.0f),
                                       0.06f, 1.35f);
    car.rpm += (rpmTarget - car.rpm) * std::min(6.0f * dt, 1.0f);

    out.skid = in.handbrake ? std::clamp(std::fabs(car.speed) / t.topForward, 0.0f, 1.0f)
                            : std::clamp(std::fabs(out.yawRateDeg) / 90.0f * f, 0.0f, 1.0f);
    return out;
}

glm::vec3 carSeatPosition(const Car& car)
{
    return car.pos + carForward(car.yaw) * 0.85f + glm::vec3(0.0f, 1.28f, 0.0f);
}

CarView carView(const Car& car, CarCamera camera, const glm::vec3& lookDir, double time)
{
    const CarTuning& t = carTuning(car.model);
    const glm::vec3 fwd = carForward(car.yaw);
    // A look direction of almost no length would not normalize, so the heading stands in for it.
    const glm::vec3 look = glm::length(lookDir) < 1e-4f ? fwd : glm::normalize(lookDir);
    // Can pass 1 under boost; model 0 at 34 of 22 is held at 1.4.
    const float s = std::clamp(std::fabs(car.speed) / t.topForward, 0.0f, 1.4f);
    CarView v;
    switch (camera) {
    case CarCamera::First:
        v.eye = carSeatPosition(car);
        v.target = v.eye + look;
        v.fovMul = 1.0f + 0.1f * s;
        v.boom = 0.0f;
        break;
    case CarCamera::Second:
        v.eye = car.pos + fwd * 7.0f + glm::vec3(0.0f, 2.1f, 0.0f);
        v.target = car.pos + glm::vec3(0.0f, 1.15f, 0.0f);
        v.fovMul = 1.0f + 0.05f * s;
        v.boom = 7.0f;
        break;
    case CarCamera::Cinematic: {
        const float tm = static_cast<float>(time);
        // The orbit takes about 15 s, at 6.3 to 10.7 blocks from a parked car and further out with
        // speed.
        const float r = 8.5f + 2.2f * std::sin(0.23f * tm) + 2.5f * s;
        v.eye = car.pos + glm::vec3(r * std::cos(0.42f * tm), 2.6f + 1.5f * std::sin(0.31f * tm + 1.1f),
                                    r * std::sin(0.42f * tm));
        v.target = car.pos + glm::vec3(0.0f, 1.0f, 0.0f) + fwd * (2.0f * s);
        v.fovMul = 0.86f;
        v.boom = r;
        break;
    }
    default: {
        const glm::vec3 pivot = car.pos + glm::vec3(0.0f, 1.3f, 0.0f);
        v.boom = 7.6f + 3.0f * s;
        // Puts the eye behind the look direction and a little above it. Since look has length 1,
        // the sum cannot be zero, and the eye stays exactly boom blocks from the pivot.
        v.eye = pivot + v.boom * glm::normalize(glm::vec3(-look.x, 0.3f - look.y, -look.z));
        v.target = pivot;
        v.fovMul = 1.0f + 0.13f * s;
        break;
    }
    }
    return v;
}

} // namespace tevak2
