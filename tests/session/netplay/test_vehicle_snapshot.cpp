// A client's mirror of the host's vehicles and the local player's seat in them.

#include "game/progression/Achievements.h"
#include "game/sidemodes/Cars.h"
#include "session/netplay/VehicleSnapshot.h"
#include "net/VehicleState.h"
#include "entity/Player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevak2;

namespace {

constexpr uint8_t kMe = 3;

net::VehicleState car(uint32_t id, uint8_t driver, uint8_t dim = 0, uint8_t flags = 1)
{
    net::VehicleState v;
    v.id = id;
    v.dimension = dim;
    v.kind = 1;
    v.model = driver;
    v.flags = flags;
    return v;
}

net::VehicleState bus(uint8_t driver)
{
    net::VehicleState v;
    v.id = 1;
    v.kind = 0;
    v.model = driver;
    v.flags = 1;
    return v;
}

struct Rig {
    std::vector<Car> cars;
    BusDriveState busState;
    VehicleSeat seat;
    uint8_t taken = 0;
    int carsLeft = 0, busesLeft = 0;
    std::vector<uint32_t> entered; // the cars the player was told it got into
    // Leaving gives the seat up, as the game's own steps do.
    VehicleMirror mirror{cars,  busState, seat, taken, false, [this] { ++carsLeft, seat.drivenCar = -1; },
                         [this] { ++busesLeft, busState.driving = false; }, {},
                         [this](const Car& c) { entered.push_back(c.id); }};
};

} // namespace

TEST(VehicleSnapshot, CarsFollowTheHostsList)
{
    Rig r;
    Car local; // a car the host does not know
    r.cars.push_back(local);
    Car gone;
    gone.id = 500;
    r.cars.push_back(gone);
    Car kept;
    kept.id = 900;
    kept.settled = true;
    r.cars.push_back(kept);

    net::VehicleState dealer = car(256, 7, 0, 1 | 4);
    dealer.mode = 2;
    dealer.pos = {1.0f, 2.0f, 3.0f};
    dealer.yaw = 90.0f;
    dealer.motion = {10.0f, 11.0f, 12.0f, 13.0f, 14.0f};
    dealer.gauge = 55.0f;
    const std::vector<net::VehicleState> list = {
        car(900, 255), dealer, car(258, 255, 0, 0) /* not present */, car(259, 255, 4) /* elsewhere */};
    applyVehicleSnapshot(r.mirror, list, DimId::Overworld, kMe);

    ASSERT_EQ(r.cars.size(), 3u);
    EXPECT_EQ(r.cars[0].id, 0u) << "a local car stays";
    EXPECT_EQ(r.cars[1].id, 900u);
    EXPECT_TRUE(r.cars[1].settled) << "found, not replaced";
    EXPECT_EQ(r.cars[1].model, 0);
    const Car& d = r.cars[2];
    EXPECT_EQ(d.id, 256u);
    EXPECT_EQ(d.slot, 0) << "showroom ids are 256 + slot";
    EXPECT_EQ(d.driver, 7);
    EXPECT_EQ(d.model, 2) << "the model travels in the mode byte";
    EXPECT_EQ(d.pos, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(d.yaw, 90.0f);
    EXPECT_EQ(d.speed, 12.0f);
    EXPECT_EQ(d.pitch, 10.0f);
    EXPECT_EQ(d.roll, 11.0f);
    EXPECT_EQ(d.steer, 13.0f);
    EXPECT_EQ(d.nitro, 55.0f);
    EXPECT_TRUE(d.boosting);
    EXPECT_EQ(r.taken, 1) << "dealership slot 0 was seen";
    EXPECT_FALSE(r.busState.active);
    EXPECT_EQ(r.busState.driver, 255);

    // A new car of another id is no showroom car.
    applyVehicleSnapshot(r.mirror, {car(901, 255)}, DimId::Overworld, kMe);
    ASSERT_EQ(r.cars.size(), 2u);
    EXPECT_EQ(r.cars[1].slot, 255);
    EXPECT_EQ(r.taken, 1);
}

TEST(VehicleSnapshot, TheLocalPlayerSitsWhereTheHostSays)
{
    struct Case {
        const char* what;
        std::vector<net::VehicleState> list;
        VehicleSeat before;
        int32_t drivenCar;
        bool onBus; // the bus's driving flag
        bool vehicleCamera;
        int carsLeft, busesLeft;
    };
    VehicleSeat inCar;
    inCar.drivenCar = 0;
    VehicleSeat viewing;
    viewing.vehicleCamera = true;
    const Case cases[] = {
        {"the last car I drive", {car(300, kMe), car(301, 9), car(302, kMe)}, viewing, 2, false, false, 0, 0},
        {"the bus", {car(300, 9), bus(kMe)}, viewing, -1, true, true, 0, 0},
        {"a car wins over the bus", {bus(kMe), car(300, kMe)}, VehicleSeat{}, 0, false, false, 0, 0},
        {"out of my car", {car(300, 9)}, inCar, -1, false, false, 1, 0},
        {"off the bus", {bus(9)}, VehicleSeat{}, -1, false, false, 0, 1},
        {"walking stays walking", {car(300, 9), bus(9)}, VehicleSeat{}, -1, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        Rig r;
        r.seat = c.before;
        r.busState.driving = c.busesLeft > 0; // driving before the list that leaves the bus
        if (c.before.drivenCar >= 0) {
            Car mine;
            mine.id = 300;
            mine.driver = kMe;
            r.cars.push_back(mine);
        }
        applyVehicleSnapshot(r.mirror, c.list, DimId::Overworld, kMe);
        EXPECT_EQ(r.seat.drivenCar, c.drivenCar) << c.what;
        EXPECT_EQ(r.busState.driving, c.onBus) << c.what;
        EXPECT_EQ(r.seat.vehicleCamera, c.vehicleCamera) << c.what;
        EXPECT_EQ(r.carsLeft, c.carsLeft) << c.what;
        EXPECT_EQ(r.busesLeft, c.busesLeft) << c.what;
    }
}

// The player seated by the host reads the car's line once per time in, as it
// would getting in alone, not with every snapshot that keeps it there.
TEST(VehicleSnapshot, AClientIsToldOnceItGotIntoACar)
{
    Rig r;
    applyVehicleSnapshot(r.mirror, {car(300, 9), car(301, kMe)}, DimId::Overworld, kMe);
    applyVehicleSnapshot(r.mirror, {car(300, 9), car(301, kMe)}, DimId::Overworld, kMe);
    EXPECT_EQ(r.entered, std::vector<uint32_t>{301});
    applyVehicleSnapshot(r.mirror, {car(300, 9), car(301, kNoDriver)}, DimId::Overworld, kMe);
    applyVehicleSnapshot(r.mirror, {car(300, kMe), car(301, kNoDriver)}, DimId::Overworld, kMe);
    EXPECT_EQ(r.entered, (std::vector<uint32_t>{301, 300}));
}

// A list the host sent before it heard the player get out still has it at the
// wheel: the player stays out (and is not told again it got in) until the host
// has the vehicle free; after that the host's word seats it again.
TEST(VehicleSnapshot, AVehicleLeftStaysLeftUntilTheHostHasHeard)
{
    Rig r;
    applyVehicleSnapshot(r.mirror, {car(301, kMe)}, DimId::Overworld, kMe);
    r.seat.drivenCar = -1;
    r.seat.leaving = 301;
    applyVehicleSnapshot(r.mirror, {car(301, kMe)}, DimId::Overworld, kMe);
    EXPECT_EQ(r.seat.drivenCar, -1);
    applyVehicleSnapshot(r.mirror, {car(301, kNoDriver)}, DimId::Overworld, kMe);
    EXPECT_EQ(r.seat.leaving, 0u);
    applyVehicleSnapshot(r.mirror, {car(301, kMe)}, DimId::Overworld, kMe);
    EXPECT_EQ(r.seat.drivenCar, 0);
    EXPECT_EQ(r.entered, (std::vector<uint32_t>{301, 301}));

    Rig b;
    applyVehicleSnapshot(b.mirror, {bus(kMe)}, DimId::Overworld, kMe);
    b.busState.driving = false;
    b.seat.leaving = 1;
    applyVehicleSnapshot(b.mirror, {bus(kMe)}, DimId::Overworld, kMe);
    EXPECT_FALSE(b.busState.driving) << "the bus left";
    applyVehicleSnapshot(b.mirror, {bus(9)}, DimId::Overworld, kMe);
    applyVehicleSnapshot(b.mirror, {bus(kMe)}, DimId::Overworld, kMe);
    EXPECT_TRUE(b.busState.driving) << "the bus boarded again";
}

TEST(VehicleSnapshot, BusStateAndCameraComeBack)
{
    Rig r;
    r.seat.vehicleCamera = false;
    net::VehicleState b = bus(kMe);
    b.pos = {5.0f, 6.0f, 7.0f};
    b.yaw = 30.0f;
    b.motion = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    b.gauge = 80.0f;
    b.flags = 1 | 2;
    applyVehicleSnapshot(r.mirror, {b}, DimId::Overworld, kMe);
    EXPECT_TRUE(r.busState.active);
    EXPECT_EQ(r.busState.pos, glm::vec3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(r.busState.speed, 3.0f);
    EXPECT_EQ(r.busState.fuel, 80.0f);
    EXPECT_TRUE(r.busState.flying);
    EXPECT_FALSE(r.busState.boosting);
    EXPECT_TRUE(r.busState.driving);
    EXPECT_TRUE(r.seat.vehicleCamera);

    Player p;
    p.pos = {5.0f, 64.0f, 7.0f};
    p.vel = {3.0f, 1.0f, 0.0f};
    leaveVehicle(r.seat, r.busState, p, false);
    EXPECT_FALSE(r.busState.driving);
    EXPECT_FALSE(r.seat.vehicleCamera) << "the view from before the ride";
    EXPECT_EQ(r.busState.driver, 255);
    EXPECT_EQ(r.busState.speed, 0.0f);
    EXPECT_EQ(r.busState.fuel, 0.0f);
    EXPECT_EQ(p.vel, glm::vec3(0.0f));
    EXPECT_EQ(p.fallStartY, 64.0f);

    // Not on the bus: nothing happens.
    p.vel = {1.0f, 0.0f, 0.0f};
    leaveVehicle(r.seat, r.busState, p, false);
    EXPECT_EQ(p.vel.x, 1.0f);
}

// A client leaves the seat in its copy of the host's world; the bus's driver is
// the host's to change.
TEST(VehicleSnapshot, ClientLeavesTheBusThroughItsSnapshot)
{
    Rig r;
    r.busState.driving = true;
    r.busState.driver = kMe;
    Player p;
    int cleared = 0;
    leaveVehicle(r.seat, r.busState, p, true, [&] { ++cleared; });
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(r.busState.driving);
    EXPECT_EQ(r.busState.driver, kMe);
    leaveVehicle(r.seat, r.busState, p, true, [&] { ++cleared; });
    EXPECT_EQ(cleared, 1) << "not driving: nothing to leave";
}

namespace {

// The world's achievement words and the lines the unlock hook announces.
struct AchievementRig {
    uint64_t bits = 0, bitsHigh = 0;
    std::vector<std::string> lines;
    AchievementBinding bound{world()};

    AchievementWorld world()
    {
        setAchievementNotifier(true);
        AchievementWorld w;
        w.bits = &bits;
        w.bitsHigh = &bitsHigh;
        w.chat = [this](const std::string& line) { lines.push_back(line); };
        return w;
    }
};

// A bus mid-ride as the last driver left it, and a player gliding with a shield up.
void scuffed(BusDriveState& bus, Player& p)
{
    bus.active = true;
    bus.driver = 255;
    bus.pitch = 4.0f;
    bus.roll = -3.0f;
    bus.speed = 12.0f;
    bus.steer = 20.0f;
    bus.vy = 5.0f;
    bus.fuel = 35.0f;
    bus.flying = bus.boosting = bus.settled = true;
    p.flying = true;
    p.blocking = true;
}

} // namespace

TEST(VehicleSnapshot, BoardingTheBusStartsAFreshRideOnce)
{
    struct Case {
        const char* what;
        bool client;
        uint8_t driverBefore; // a client's seat comes from the host's list
        uint8_t driverAfter;
    };
    const Case cases[] = {
        {"alone or hosting", false, 255, 0},
        {"a network client", true, kMe, kMe},
    };
    for (const Case& c : cases) {
        AchievementRig ach;
        Rig r;
        Player p;
        scuffed(r.busState, p);
        r.busState.driver = c.driverBefore;
        r.seat.vehicleCamera = false;

        boardBus(r.seat, r.busState, p, c.client);
        EXPECT_TRUE(hasAchievement(ach.bits, AchievementId::WheelsOnTheBus)) << c.what;
        EXPECT_EQ(ach.bits, uint64_t{1} << 20) << c.what;
        EXPECT_TRUE(r.busState.driving) << c.what;
        EXPECT_EQ(r.busState.driver, c.driverAfter) << c.what;
        EXPECT_EQ(r.busState.speed, 0.0f) << c.what;
        EXPECT_EQ(r.busState.steer, 0.0f) << c.what;
        EXPECT_EQ(r.busState.vy, 0.0f) << c.what;
        EXPECT_EQ(r.busState.fuel, 100.0f) << c.what;
        EXPECT_FALSE(r.busState.flying) << c.what;
        EXPECT_FALSE(r.busState.boosting) << c.what;
        EXPECT_FALSE(r.busState.settled) << c.what << ": the height is snapped again";
        EXPECT_EQ(r.busState.pitch, 4.0f) << c.what << ": the tilt is the step's to settle";
        EXPECT_EQ(r.busState.roll, -3.0f) << c.what;
        EXPECT_TRUE(r.seat.vehicleCamera) << c.what;
        EXPECT_FALSE(r.seat.busCameraBefore) << c.what;
        EXPECT_FALSE(p.flying) << c.what;
        EXPECT_FALSE(p.blocking) << c.what;

        // Boarding again while driving (the bus placed anew) keeps the view
        // from before the first boarding and announces nothing more.
        boardBus(r.seat, r.busState, p, c.client);
        EXPECT_FALSE(r.seat.busCameraBefore) << c.what;
        ASSERT_EQ(ach.lines.size(), 1u) << c.what;
        EXPECT_EQ(ach.lines[0], "[ACHIEVEMENT] WHEELS ON THE BUS - Take the DovUrezivi Bus for a drive") << c.what;

        leaveVehicle(r.seat, r.busState, p, c.client);
        EXPECT_FALSE(r.seat.vehicleCamera) << c.what << ": leaving restores the view";
    }
}

// A view that followed the vehicle before boarding does so again after it.
TEST(VehicleSnapshot, LeavingTheBusRestoresTheViewFromBeforeBoarding)
{
    AchievementRig ach;
    Rig r;
    Player p;
    r.busState.active = true;
    r.seat.vehicleCamera = true;
    boardBus(r.seat, r.busState, p, false);
    EXPECT_TRUE(r.seat.busCameraBefore);
    leaveVehicle(r.seat, r.busState, p, false);
    EXPECT_TRUE(r.seat.vehicleCamera);
    EXPECT_EQ(r.busState.driver, 255) << "the bus is free again";
}

// On a client the host seats the player; the first list that does so boards
// the bus, later ones only keep the seat.
TEST(VehicleSnapshot, AClientBoardsWhenTheHostFirstSeatsIt)
{
    Rig r;
    int boarded = 0;
    r.mirror.boardBus = [&] { ++boarded; };
    applyVehicleSnapshot(r.mirror, {bus(9)}, DimId::Overworld, kMe);
    EXPECT_EQ(boarded, 0) << "someone else drives";
    applyVehicleSnapshot(r.mirror, {bus(kMe)}, DimId::Overworld, kMe);
    applyVehicleSnapshot(r.mirror, {bus(kMe)}, DimId::Overworld, kMe);
    EXPECT_EQ(boarded, 1);
    EXPECT_TRUE(r.busState.driving);
}
