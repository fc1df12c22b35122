/*
 * Drives cars over made-up ground and checks their motion, tables, cameras and the form their
 * controls take between guest and host. Each driving test places a car with carAt, passes it
 * through stepCar with a CarInput and a probe, and reads the changed car back. The car carries its
 * state from one step to the next, so the drift, slope and launch tests depend on the number and
 * order of their steps.
 */
#include "game/sidemodes/Cars.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace tevak2;

namespace {

// Ground rising by `slope` per block along +x from 65 at x 0.
CarWorldProbe carSlopeProbe(float slope)
{
    // Only the height follows the slope. The solid blocks stay flat, filled up to y 64, whatever
    // slope is asked for, so a hill made here has no block faces for a car to run into.
    CarWorldProbe p;
    p.groundHeight = [slope](float x, float, int) { return 65.0f + slope * x; };
    p.solidAt = [](int, int y, int) { return y <= 64; };
    return p;
}

Car carAt(int model, float speed)
{
    Car c;
    c.model = static_cast<uint8_t>(model);
    c.pos = {0.5f, 65.0f, 0.5f};
    c.nitro = 100.0f;
    c.speed = speed;
    // A car that is not settled snaps to the ground on its first step; the slope test clears this
    // flag to get that.
    c.settled = true;
    return c;
}

constexpr float kCarDt = 1.0f / 60.0f;

} // namespace

TEST(CarStep, GuardsAndTables)
{
    Car car = carAt(1, 10.0f);
    const Car before = car;
    CarInput gas;
    gas.throttle = true;
    EXPECT_FALSE(stepCar(car, gas, carSlopeProbe(0.0f), 0.0f).blocked);
    EXPECT_FALSE(stepCar(car, gas, CarWorldProbe{}, kCarDt).blocked);
    EXPECT_EQ(car.pos, before.pos) << "no dt or no probe: nothing moves";
    EXPECT_EQ(car.speed, before.speed);

    // Both cars start alike, so a step of 5 s must end where one of 0.1 s does. Uncapped, 10
    // blocks a second would carry the second car some 50 blocks in one step.
    Car slow = carAt(0, 10.0f), capped = carAt(0, 10.0f);
    stepCar(slow, gas, carSlopeProbe(0.0f), 0.1f);
    stepCar(capped, gas, carSlopeProbe(0.0f), 5.0f);
    EXPECT_FLOAT_EQ(capped.pos.x, slow.pos.x) << "dt is capped at 0.1 s";

    // Indices outside a table, here 7, -1 and 9, must give a usable entry instead of reading past
    // its end.
    EXPECT_FLOAT_EQ(carTuning(7).topForward, carTuning(0).topForward);
    EXPECT_STREQ(carModelName(-1), "EVCO DOLPHIN");
    EXPECT_EQ(dealershipCarOffset(9), dealershipCarOffset(0));
    EXPECT_EQ(dealershipCarOffset(4), glm::vec2(4.5f, 4.0f));
    EXPECT_FLOAT_EQ(dealershipCarYaw(3), -90.0f);
    EXPECT_EQ(dealershipCarModel(3), 2);
    EXPECT_STREQ(carCameraName(static_cast<CarCamera>(7)), "THIRD PERSON");
    EXPECT_EQ(nextCarCamera(CarCamera::Cinematic), CarCamera::First);
}

TEST(CarStep, DriftReleaseGivesABoostThatDrainsNoNitro)
{
    Car car = carAt(0, 14.0f);
    car.nitro = 20.0f;
    CarInput drift;
    drift.handbrake = true;
    drift.steer = 1.0f;
    drift.throttle = true;
    // Ten steps make a sixth of a second of sliding, enough to show that the charge builds up.
    for (int i = 0; i < 10; ++i)
        stepCar(car, drift, carSlopeProbe(0.0f), kCarDt);
    EXPECT_GT(car.driftCharge, 0.1f) << "charges while sliding above 6 blocks a second";
    EXPECT_FALSE(car.boosting) << "no boost with the handbrake up";
    // Setting the charge by hand makes the boost exact, whatever the ten steps above gathered.
    car.driftCharge = 0.8f;
    CarInput gas;
    gas.throttle = true;
    stepCar(car, gas, carSlopeProbe(0.0f), kCarDt);
    // The release pays 0.4 s plus 0.8 of the charge, 0.4 + 0.64 = 1.04 s, and the same step
    // already uses up one kCarDt of it.
    EXPECT_NEAR(car.driftBoost, 0.4f + 0.64f - kCarDt, 1e-4f);
    EXPECT_TRUE(car.boosting);
    const float nitro = car.nitro;
    EXPECT_GT(nitro, 30.0f);
    stepCar(car, gas, carSlopeProbe(0.0f), kCarDt);
    EXPECT_GE(car.nitro, nitro) << "a drift boost refills rather than drains";
}

TEST(CarStep, SlopeTiltsAndLiftsTheCar)
{
    Car car = carAt(0, 0.0f);
    car.settled = false;
    const CarWorldProbe hill = carSlopeProbe(0.5f);
    stepCar(car, CarInput{}, hill, kCarDt);
    // The first step snaps to the highest of the three probes: the front one.
    EXPECT_FLOAT_EQ(car.pos.y, 65.0f + 0.5f * (0.5f + carTuning(0).probeReach));
    // Two seconds of steps let the tilt ease in. A slope of 0.5 is atan(0.5), about 26.6 degrees;
    // 57.29578 turns radians into degrees.
    for (int i = 0; i < 120; ++i)
        stepCar(car, CarInput{}, hill, kCarDt);
    EXPECT_NEAR(car.pitch, std::atan(0.5f) * 57.29578f, 0.5f) << "nose up the hill";
}

TEST(CarView, SeatAndCamerasFollowTheHeading)
{
    Car car = carAt(1, 0.0f);
    car.yaw = 90.0f; // heading +z
    const glm::vec3 seat = carSeatPosition(car);
    EXPECT_NEAR(seat.z - car.pos.z, 0.85f, 1e-5f);
    EXPECT_NEAR(seat.y - car.pos.y, 1.28f, 1e-5f);
    const CarView first = carView(car, CarCamera::First, glm::vec3(0.0f), 0.0);
    EXPECT_NEAR(first.target.z - first.eye.z, 1.0f, 1e-5f) << "a zero look falls back to the heading";
    // The look vector has length 2 on purpose: the eye must still stand exactly one boom from its
    // target.
    const CarView third = carView(car, CarCamera::Third, glm::vec3(0.0f, 0.0f, 2.0f), 0.0);
    EXPECT_LT(third.eye.z, car.pos.z) << "behind where the mouse looks";
    EXPECT_NEAR(glm::distance(third.eye, third.target), third.boom, 1e-4f);
    const CarView second = carView(car, CarCamera::Second, glm::vec3(1.0f, 0.0f, 0.0f), 0.0);
    // The look points along +x, yet this camera stands 7 blocks ahead of the car on its own
    // heading, +z.
    EXPECT_NEAR(second.eye.z - car.pos.z, 7.0f, 1e-5f);
    car.speed = 100.0f;
    EXPECT_NEAR(carView(car, CarCamera::First, glm::vec3(1.0f, 0.0f, 0.0f), 0.0).fovMul, 1.14f, 1e-5f)
        << "speed widens the view up to 1.4 x top speed";
}

// What a guest sends of its car's controls is what the host's car is driven
// by, every key together; so a launch held with throttle and brake and let
// go leaps the host's car as it leaps the guest's own.
TEST(CarControl, TheHostReadsEveryKeyAGuestHolds)
{
    // The sixteen values cover every mix of the four keys. Throttle with brake matters most: on an
    // axis alone the two could cancel out and read like no key at all.
    for (int keys = 0; keys < 16; ++keys) {
        CarInput held;
        held.steer = -0.4f;
        held.throttle = (keys & 1) != 0;
        held.brake = (keys & 2) != 0;
        held.handbrake = (keys & 4) != 0;
        held.nitro = (keys & 8) != 0;
        const CarControl sent = carControlOf(held);
        const CarInput read = carInputOf(held.steer, sent.axis, sent.flags);
        EXPECT_EQ(read.throttle, held.throttle) << keys;
        EXPECT_EQ(read.brake, held.brake) << keys;
        EXPECT_EQ(read.handbrake, held.handbrake) << keys;
        EXPECT_EQ(read.nitro, held.nitro) << keys;
        EXPECT_EQ(read.steer, held.steer) << keys;
    }
    Car guests = carAt(1, 0.0f), hosts = carAt(1, 0.0f);
    const CarWorldProbe flat = carSlopeProbe(0.0f);
    CarInput charge;
    charge.throttle = charge.brake = true;
    CarInput go;
    go.throttle = true;
    for (int i = 0; i < 75; ++i) {
        // 72 steps hold both pedals for 1.2 s; the last three keep only the throttle, which lets
        // the launch go.
        const CarInput& in = i < 72 ? charge : go;
        stepCar(guests, in, flat, kCarDt);
        const CarControl sent = carControlOf(in);
        stepCar(hosts, carInputOf(in.steer, sent.axis, sent.flags), flat, kCarDt);
    }
    EXPECT_GT(guests.speed, 6.0f) << "the launch leaps the car";
    EXPECT_FLOAT_EQ(hosts.speed, guests.speed);
}
