/*
 * Drives the bus through stepBus on made-up terrain and checks its speed, fuel, height and flight
 * after one or more steps. BusTerrain supplies the ground height and solid cells through a
 * BusWorldProbe, so no real world is needed. State carries over from step to step, and several
 * checks copy a bus that has reached cruising speed so that each starts from the same point.
 * Expected values are mostly a rate per second times the 0.1 second step.
 */
#include "game/sidemodes/BusDrive.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tevak2;

namespace {

// Flat ground with its top at 65; a wall of cells x >= wallX from y 65 up to
// wallTop, and a ceiling cell layer at ceilingY when set.
struct BusTerrain {
    // At 1 << 20 a wall, rise or ceiling is too far off for any bus here to reach, so a test sets
    // just the ones it needs.
    int wallX = 1 << 20;
    int wallTop = 68;
    int riseX = 1 << 20; // ground two blocks higher from here on
    int ceilingY = 1 << 20;

    // Both lambdas hold a pointer to this terrain, so it must outlive the probe and any steps
    // taken with it.
    BusWorldProbe probe() const
    {
        BusWorldProbe p;
        p.groundHeight = [this](float x, float, int) {
            if (x >= static_cast<float>(riseX))
                return 67.0f;
            // wallTop is the highest solid cell, so the surface is one above it: cells up to 68
            // give a ground height of 69.
            return x >= static_cast<float>(wallX) ? static_cast<float>(wallTop + 1) : 65.0f;
        };
        p.solidAt = [this](int x, int y, int) {
            // Cell y fills y to y + 1, so solid cells up to 64 agree with ground at 65, and up to
            // 66 with the rise at 67. The two lambdas must stay in step, or the bus would stand on
            // ground that is not solid.
            return y <= 64 || (x >= wallX && y <= wallTop) || (x >= riseX && y <= 66) || y == ceilingY;
        };
        return p;
    }
};

BusDriveState busOnGround()
{
    BusDriveState b;
    b.pos = {0.0f, 65.0f, 0.0f};
    b.fuel = 100.0f; // as boarding leaves it
    return b;
}

constexpr float kBusDt = 0.1f;

} // namespace

TEST(BusDrive, SpeedAndThrusterFuel)
{
    const BusTerrain flat;
    const BusWorldProbe probe = flat.probe();
    BusDriveInput forward;
    forward.throttle = 1.0f;
    BusDriveState bus = busOnGround();
    stepBus(bus, forward, probe, kBusDt);
    // 6 x 1 x 0.1 up, then drag (1 + 0.006 x 0.36) x 0.1 down.
    EXPECT_NEAR(bus.speed, 0.6f - (1.0f + 0.006f * 0.36f) * kBusDt, 1e-5f);
    EXPECT_FLOAT_EQ(bus.fuel, 100.0f);
    for (int i = 0; i < 60; ++i)
        stepBus(bus, forward, probe, kBusDt);
    EXPECT_GT(bus.pos.x, 5.0f);
    EXPECT_NEAR(bus.pos.z, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(bus.pos.y, 65.0f);
    // With the 61 steps before, this makes about 60 seconds of driving, long enough for the speed
    // to level off.
    for (int i = 0; i < 540; ++i)
        stepBus(bus, forward, probe, kBusDt);
    // The pull, 6 x (16 - v) / 6.4, meets the drag, 1 + 0.006 v^2, at 13.73.
    EXPECT_NEAR(bus.speed, 13.73f, 0.05f) << "the pull fades toward 16 blocks a second";

    BusDriveInput boost = forward;
    boost.boost = true;
    // A copy keeps bus itself at cruising speed for the braking and reverse checks below.
    BusDriveState b2 = bus;
    stepBus(b2, boost, probe, kBusDt);
    EXPECT_FLOAT_EQ(b2.fuel, 98.0f) << "20 a second while boosting";
    EXPECT_TRUE(b2.boosting);
    EXPECT_GT(b2.speed, bus.speed + 1.0f);
    b2.fuel = 0.0f;
    const float before = b2.speed;
    stepBus(b2, boost, probe, kBusDt);
    EXPECT_LT(b2.speed, before + 0.2f) << "an empty tank gives no boost";
    EXPECT_FALSE(b2.boosting);
    // A gain of 4 in 0.1 seconds is a refill of 40 a second.
    EXPECT_FLOAT_EQ(b2.fuel, 4.0f) << "nothing burns: it refills on the ground";

    BusDriveInput brake;
    brake.brake = true;
    BusDriveState stop = bus;
    stepBus(stop, brake, probe, kBusDt);
    // Braking alone takes 24 x 0.1 = 2.4 off the speed, and the ordinary drag makes the loss
    // larger.
    EXPECT_LT(stop.speed, bus.speed - 2.4f) << "braking adds 24 to the drag";

    BusDriveInput back;
    back.throttle = -1.0f;
    BusDriveState rolling = bus;
    stepBus(rolling, back, probe, kBusDt);
    EXPECT_LT(rolling.speed, bus.speed - 1.3f) << "reverse brakes a moving bus at 13";
    BusDriveState standing = busOnGround();
    stepBus(standing, back, probe, kBusDt);
    EXPECT_LT(standing.speed, 0.0f) << "and backs a standing one";
    EXPECT_GT(standing.speed, -0.3f);

    BusDriveState coast = busOnGround();
    coast.speed = 0.5f;
    stepBus(coast, BusDriveInput{}, probe, kBusDt);
    EXPECT_NEAR(coast.speed, 0.5f - (2.6f + 0.006f * 0.25f) * kBusDt, 1e-5f) << "coasting drag 1 + 1.6";
    // A full step of coasting drag would take about 0.26 from 0.05 and leave the bus rolling
    // backwards without the stop at 0.
    coast.speed = 0.05f;
    stepBus(coast, BusDriveInput{}, probe, kBusDt);
    EXPECT_FLOAT_EQ(coast.speed, 0.0f) << "the drag stops it at 0, never past";
}

TEST(BusDrive, TakeOffFlightAndLanding)
{
    const BusTerrain flat;
    const BusWorldProbe probe = flat.probe();
    BusDriveInput lift;
    lift.lift = true;
    BusDriveState bus = busOnGround();
    stepBus(bus, lift, probe, kBusDt);
    EXPECT_TRUE(bus.flying);
    EXPECT_FLOAT_EQ(bus.vy, 14.0f);
    EXPECT_FLOAT_EQ(bus.fuel, 100.0f - 2.4f) << "24 a second lifting";
    const float fuel = bus.fuel;
    stepBus(bus, BusDriveInput{}, probe, kBusDt);
    EXPECT_FLOAT_EQ(bus.fuel, fuel) << "no refill in the air";
    EXPECT_GT(bus.pos.y, 65.0f);

    BusDriveState empty = busOnGround();
    empty.fuel = 0.0f;
    BusDriveInput both = lift;
    both.boost = true;
    stepBus(empty, both, probe, 0.0f);
    EXPECT_FALSE(empty.flying) << "dt 0 changes nothing";
    // Flight is set by hand, and at y 80 the ground is 15 blocks down, so this step cannot end in
    // a landing.
    empty.flying = true;
    empty.pos.y = 80.0f;
    stepBus(empty, both, probe, kBusDt);
    EXPECT_FALSE(empty.boosting);
    EXPECT_LT(empty.vy, 0.0f) << "no thrust without fuel";

    BusDriveState falling = busOnGround();
    falling.flying = true;
    falling.pos.y = 66.0f;
    BusDriveInput dive;
    dive.brake = true;
    // The loop ends at the landing, so the checks see the state of that very step. The limit of 20
    // steps keeps a bus that never lands from looping for ever.
    for (int i = 0; i < 20 && falling.flying; ++i)
        stepBus(falling, dive, probe, kBusDt);
    EXPECT_FALSE(falling.flying) << "descending onto ground lands";
    EXPECT_FLOAT_EQ(falling.pos.y, 65.0f);
    EXPECT_FLOAT_EQ(falling.vy, 0.0f);
}

TEST(BusDrive, WallsCeilingsAndRises)
{
    BusTerrain walled;
    walled.wallX = 3;
    walled.wallTop = 90;
    BusDriveState flyer = busOnGround();
    flyer.flying = true;
    // Half a block from the wall and well below its top at 91, a step at 20 blocks a second would
    // carry the bus 2 blocks, to x 4.5 inside it.
    flyer.pos = {2.5f, 70.0f, 0.0f};
    flyer.speed = 20.0f;
    stepBus(flyer, BusDriveInput{}, walled.probe(), kBusDt);
    EXPECT_FLOAT_EQ(flyer.pos.x, 2.5f) << "a flying bus keeps its place at a wall";
    EXPECT_LT(flyer.speed, 7.0f);

    BusTerrain roofed;
    roofed.ceilingY = 73;
    BusDriveState climber = busOnGround();
    climber.flying = true;
    // The ceiling cell begins 2.5 blocks above the bus's position, while a step at 10 climbs about
    // 1. The bus's own height therefore has to count for the climb to be stopped.
    climber.pos.y = 70.5f;
    climber.vy = 10.0f;
    BusDriveInput lift;
    lift.lift = true;
    stepBus(climber, lift, roofed.probe(), kBusDt);
    EXPECT_FLOAT_EQ(climber.vy, 0.0f) << "a ceiling stops the climb";
    EXPECT_FLOAT_EQ(climber.pos.y, 70.5f);

    BusTerrain rise;
    rise.riseX = 8;
    BusDriveState driver = busOnGround();
    driver.settled = true;
    driver.speed = 10.0f;
    BusDriveInput forward;
    forward.throttle = 1.0f;
    // Three seconds at 10 blocks a second would carry the bus far past the rise at x 8. Stopping 5
    // blocks short of it means x 3, and the check allows half a block more.
    for (int i = 0; i < 30; ++i)
        stepBus(driver, forward, rise.probe(), kBusDt);
    EXPECT_LT(driver.pos.x, 3.5f) << "a 2-block rise within 5 blocks ahead stops the bus";
}
