/*
 * Advances the bus by one step: stepBus limits the input, spends or refills fuel, works out speed
 * and wheel angle, then leaves heading, position and height to busFlight or busGround. Those two
 * hand back pitch and roll targets, which stepBus eases towards. The flying flag picks the branch
 * and carries over between steps: lift on the ground sets it, touching down clears it.
 */
#include "game/sidemodes/BusDrive.h"

#include "game/sidemodes/VehicleProbe.h"
#include "util/Numeric.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kBusReach = 5.0f;

glm::vec3 busForward(float yawDeg)
{
    const float r = glm::radians(yawDeg);
    return {std::cos(r), 0.0f, std::sin(r)};
}

void busFlight(BusDriveState& bus, const BusDriveInput& in, const BusWorldProbe& probe, bool lift, float dt,
               float& pitchTarget, float& rollTarget)
{
    // In the air the heading follows the wheel angle alone, so the bus can turn while hovering:
    // the full 28 degrees gives 44.8 degrees per second.
    bus.yaw += 1.6f * bus.steer * dt;
    bus.vy += -14.0f * dt + (lift ? 32.0f * dt : 0.0f) - (in.brake ? 24.0f * dt : 0.0f);
    bus.vy = std::clamp(bus.vy, -30.0f, 20.0f);
    const glm::vec3 next = bus.pos + busForward(bus.yaw) * (bus.speed * dt);
    const int nx = floorToInt(next.x), nz = floorToInt(next.z);
    if (probe.solidAt(nx, floorToInt(bus.pos.y + 0.5f), nz)) {
        bus.speed *= 0.3f;
    } else {
        bus.pos.x = next.x;
        bus.pos.z = next.z;
    }
    if (bus.vy > 0.0f && probe.solidAt(floorToInt(bus.pos.x), floorToInt(bus.pos.y + 2.6f), floorToInt(bus.pos.z)))
        bus.vy = 0.0f;
    bus.pos.y += bus.vy * dt;
    const float h = probe.groundHeight(bus.pos.x, bus.pos.z, floorToInt(bus.pos.y));
    // The vy test lets a bus that has just taken off climb away instead of being put back on the
    // ground.
    if (bus.pos.y <= h && bus.vy <= 0.0f) {
        bus.pos.y = h;
        bus.vy = 0.0f;
        bus.flying = false;
        bus.settled = true;
    }
    pitchTarget = std::clamp(1.4f * bus.vy, -34.0f, 34.0f);
    rollTarget = std::clamp(-0.8f * bus.steer, -28.0f, 28.0f);
}

void busGround(BusDriveState& bus, const BusWorldProbe& probe, bool lift, float a, float dt, float& pitchTarget,
               float& rollTarget)
{
    // Turn rate in radians per second, as for a wheelbase of 5.5 blocks; it is 0 at rest and
    // changes sign in reverse. At speed 8 and 23 degrees it is about 0.62, or 35 degrees per
    // second.
    const float r = std::tan(glm::radians(bus.steer)) * bus.speed / 5.5f;
    bus.yaw += r * 57.29578f * dt;
    const int yHint = floorToInt(bus.pos.y);
    glm::vec3 fwd = busForward(bus.yaw);
    const glm::vec3 next = bus.pos + fwd * (bus.speed * dt);
    if (vehicleBlockedAhead(probe, bus.pos, next, fwd, bus.speed, kBusReach, 1.6f, yHint)) {
        bus.speed *= 0.4f;
    } else {
        bus.pos.x = next.x;
        bus.pos.z = next.z;
    }
    fwd = busForward(bus.yaw);
    const auto [front, back] = settleVehicleHeight(probe, bus.pos, bus.settled, fwd, kBusReach, yHint, 8.0f, dt);
    // Take-off only sets the state here; the climb itself starts in the next step, through
    // busFlight.
    if (lift) {
        bus.flying = true;
        bus.vy = 14.0f;
    }
    pitchTarget = glm::degrees(std::atan2(front - back, 2.0f * kBusReach)) + 0.16f * a;
    rollTarget = std::clamp(-2.4f * r * bus.speed, -9.0f, 9.0f);
}

} // namespace

void stepBus(BusDriveState& bus, const BusDriveInput& input, const BusWorldProbe& probe, float dt)
{
    if (!(dt > 0.0f) || !probe.groundHeight || !probe.solidAt)
        return;
    BusDriveInput in = input;
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
    in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);

    const bool boost = in.boost && bus.fuel > 0.0f;
    const bool lift = in.lift && bus.fuel > 0.0f;
    // Both thrusters together burn 44 a second, so a full tank lasts about 2.3 s. Refilling needs
    // the ground and neither thruster in use.
    const float burn = (boost ? 20.0f : 0.0f) + (lift ? 24.0f : 0.0f);
    if (burn > 0.0f)
        bus.fuel = std::max(bus.fuel - burn * dt, 0.0f);
    else if (!bus.flying)
        bus.fuel = std::min(bus.fuel + 40.0f * dt, 100.0f);
    bus.boosting = boost;
    const bool braking = in.brake && !bus.flying;

    float a = 0.0f;
    if (in.throttle > 0.08f && !braking)
        a = 6.0f * std::clamp((16.0f - bus.speed) / 6.4f, 0.18f, 1.0f);
    else if (in.throttle < -0.08f && !braking)
        a = bus.speed > 0.4f ? -13.0f : -3.0f;
    if (boost)
        a += 17.0f;
    bus.speed += a * dt;
    float drag = 1.0f + 0.006f * bus.speed * bus.speed;
    if (braking)
        drag += 24.0f;
    else if (!boost && std::fabs(in.throttle) <= 0.08f)
        drag += bus.flying ? 0.5f : 1.6f;
    const float by = drag * dt;
    // Drag stops at 0, so it cannot push a resting bus the other way.
    bus.speed = bus.speed > 0.0f ? std::max(bus.speed - by, 0.0f) : std::min(bus.speed + by, 0.0f);
    bus.speed = std::clamp(bus.speed, -6.0f, 30.0f);
    if (std::fabs(bus.speed) < 0.02f)
        bus.speed = 0.0f;

    // On the ground the limit narrows with speed: 34 degrees at rest, 23 at 8, 12 from 16 up.
    const float lock = bus.flying ? 28.0f : 34.0f - 22.0f * std::clamp(std::fabs(bus.speed) / 16.0f, 0.0f, 1.0f);
    const float wheel = in.steer * lock;
    const float rate = (in.steer != 0.0f ? 95.0f : 150.0f) * dt;
    bus.steer = bus.steer < wheel ? std::min(bus.steer + rate, wheel) : std::max(bus.steer - rate, wheel);
    bus.steer = std::clamp(bus.steer, -lock, lock);

    float pitchTarget = 0.0f, rollTarget = 0.0f;
    if (bus.flying)
        busFlight(bus, in, probe, lift, dt, pitchTarget, rollTarget);
    else
        busGround(bus, probe, lift, a, dt, pitchTarget, rollTarget);
    // The cap at 1 keeps a long step from overshooting the targets.
    const float settle = std::min(6.0f * dt, 1.0f);
    bus.pitch += (pitchTarget - bus.pitch) * settle;
    bus.roll += (rollTarget - bus.roll) * settle;
}

} // namespace tevak2
