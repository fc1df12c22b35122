// Edges of the side modes: what each drug is worth to the dealer and the exact
// price, the grounds' far side with a margin, the car's second camera and its
// easing tilt, and the shotgun's spread, reload endings and sway.

#include "game/sidemodes/Cars.h"
#include "game/sidemodes/Heist.h"
#include "game/sidemodes/Shotgun.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "inventory/Inventory.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace tevak2;

TEST(SideModeEdges, EachDrugIsWorthItsCredits)
{
    ItemRegistry::init();
    struct Case {
        ItemId item;
        int64_t credits;
    };
    // Three of an item are added to an empty inventory, so the balance must scale with the count:
    // three at 64 give 192.
    const Case cases[] = {
        {items::PCP, 64},      {items::Amphetamine, 48}, {items::MagicMushroom, 24}, {items::RetroWeed, 16},
        {items::FlyAgaric, 12}, {items::Ephedrine, 8},    {items::Mushroom, 4},      {items::EphedrineInfusedAnimalUrine, 2},
    };
    for (const Case& c : cases) {
        Inventory inv;
        inv.add(c.item, 3);
        EXPECT_EQ(evcoDrugBalance(inv), 3 * c.credits) << c.item;
    }
}

TEST(SideModeEdges, TheExactPriceBuysACarAndTheNearestLessDoesNot)
{
    ItemRegistry::init();
    Inventory exact;
    exact.add(items::PCP, 64); // 4096
    // The price is the whole 64 * 64 = 4096, so a successful payment leaves a balance of zero.
    EXPECT_TRUE(payEvcoDrugPrice(exact));
    EXPECT_EQ(evcoDrugBalance(exact), 0);
    // 63 * 64 + 15 * 4 + 1 * 2 = 4032 + 60 + 2 = 4094, two credits under the price. The refused
    // payment must leave the inventory's worth as it was.
    Inventory short1;
    short1.add(items::PCP, 63);
    short1.add(items::Mushroom, 15);
    short1.add(items::EphedrineInfusedAnimalUrine, 1); // 4094: every credit value is even
    EXPECT_FALSE(payEvcoDrugPrice(short1));
    EXPECT_EQ(evcoDrugBalance(short1), 4094);
}

TEST(SideModeEdges, TheMarginWidensTheGroundsOnTheFarSideToo)
{
    const glm::ivec2 centre(0, 0);
    struct Case {
        int x, z;
        bool inside;
    };
    // With a margin of 4 the last block inside is 12 along z and 15 along x. The two limits
    // differ, so swapping the axes would fail here.
    const Case cases[] = {{0, 12, true}, {0, 13, false}, {15, 0, true}, {16, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(insideDealership(centre, c.x, c.z, 4), c.inside) << c.x << " " << c.z;
}

TEST(SideModeEdges, TheSecondCameraLooksAtTheRoofFromAhead)
{
    // The target is the car's position raised by 1.15, here y 66.15, and turning the car must not
    // move it.
    for (const float yaw : {0.0f, 90.0f, 200.0f}) {
        Car car;
        car.pos = {3.5f, 65.0f, -2.5f};
        car.yaw = yaw;
        const CarView v = carView(car, CarCamera::Second, glm::vec3(0.0f), 0.0);
        EXPECT_NEAR(v.target.x, car.pos.x, 1e-5f) << yaw;
        EXPECT_NEAR(v.target.y, car.pos.y + 1.15f, 1e-5f) << yaw;
        EXPECT_NEAR(v.target.z, car.pos.z, 1e-5f) << yaw;
    }
}

TEST(SideModeEdges, TheCarTiltsTowardTheSlopeOverSeveralFrames)
{
    CarWorldProbe hill;
    // The ground climbs half a block for each block along x. At x 0.5 that is 65.25, the height
    // the car is put at, so it begins on the slope and not in the air.
    hill.groundHeight = [](float x, float, int) { return 65.0f + 0.5f * x; };
    hill.solidAt = [](int, int y, int) { return y <= 64; };
    Car car;
    car.pos = {0.5f, 65.25f, 0.5f};
    car.settled = true;
    const float dt = 1.0f / 60.0f;
    stepCar(car, CarInput{}, hill, dt);
    // The slope's angle in degrees, atan(0.5) or about 26.57. At 8 per second one frame closes
    // roughly 13 % of the gap, near 3.5 degrees, well under the quarter allowed below, 6.64.
    const float full = std::atan(0.5f) * 57.29578f;
    EXPECT_GT(car.pitch, 0.0f);
    EXPECT_LT(car.pitch, 0.25f * full) << "a frame closes the gap at 8 per second, not at once";
}

TEST(SideModeEdges, SpreadSettlesAfterAShot)
{
    ShotgunState s;
    s.bloom = 0.5f;
    // Bloom drops by 0.17 in 0.2 s, a rate of 0.85 per second. The full second that follows would
    // take more than the 0.33 left, so the value must stop at zero and not go negative.
    tickShotgun(s, 0.2f, 0, 0);
    EXPECT_NEAR(s.bloom, 0.33f, 1e-5f);
    tickShotgun(s, 1.0f, 0, 0);
    EXPECT_FLOAT_EQ(s.bloom, 0.0f);
}

// The reload goes on while a shell of the kind it loads, or another kind,
// is left to load; it ends with the last one.
TEST(SideModeEdges, ReloadEndsWithTheLastShell)
{
    struct Case {
        int32_t reserve, drillReserve;
        bool drillLoaded;
        bool goesOn;
    };
    // The counts are those before the shell goes in. With 1 and 1 the drill shell is loaded first
    // and the ordinary one keeps the reload going; with 0 and 1 nothing is left after it, so the
    // reload ends.
    const Case cases[] = {
        {0, 1, true, false}, {0, 2, true, true}, {1, 1, true, true},
        {1, 0, false, false}, {2, 0, false, true},
    };
    for (const Case& c : cases) {
        ShotgunState s;
        s.shells = 1;
        shotgunBeginReload(s, c.reserve, c.drillReserve);
        ASSERT_EQ(s.phase, ShotgunPhase::Reload);
        // One step of 0.45 s is long enough to load a shell and must load just one, taking the gun
        // from 1 to 2.
        const ShotgunTick t = tickShotgun(s, 0.45f, c.reserve, c.drillReserve);
        SCOPED_TRACE(c.reserve * 10 + c.drillReserve);
        EXPECT_TRUE(t.shellLoaded);
        EXPECT_EQ(t.drillLoaded, c.drillLoaded);
        EXPECT_EQ(s.shells, 2);
        EXPECT_EQ(s.phase == ShotgunPhase::Reload, c.goesOn);
    }
}

TEST(SideModeEdges, TheGunSwaysToTheSideOfTheStep)
{
    const ShotgunState still;
    struct Case {
        float bob;
        bool shouldered;
        float x;
    };
    // A quarter turn in radians, where a sine peaks at 1; its negative gives the opposite peak.
    const float up = 1.5707964f;
    // The sway is 0.022 to either side of a resting x: 0.32 from the hip and 0.02 shouldered.
    // Shouldering moves the centre but does not damp the sway.
    const Case cases[] = {{up, false, 0.342f}, {-up, false, 0.298f}, {up, true, 0.042f}, {-up, true, -0.002f}};
    for (const Case& c : cases)
        EXPECT_NEAR(shotgunPose(still, c.bob, 6.0f, c.shouldered).offset.x, c.x, 1e-5f) << c.bob << c.shouldered;
}
