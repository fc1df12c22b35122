// The dealership heist and its stolen cars: one dealership per world, the
// Nightmare lock, paying in drugs, the heist fields of the level file, and the
// cars' physics, cameras and radio on stub terrains.

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "game/commands/Commands.h"
#include "game/sidemodes/CarRadio.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/Heist.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/dynamics/Weather.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <string>

namespace tevak2 {

namespace {

// Asks for the site in several ways and expects one answer: directly, as the nearest from the
// origin, through the bus station lookup, and from (9000, -9000). centre is a 2D vector, so its y
// holds the world z.
void oneDealershipPerWorld(uint32_t seed)
{
    const WorldGen gen(seed, GenMode::Overworld, SuperflatConfig{});
    glm::ivec2 centre(0);
    glm::ivec3 nearest(0), legacy(0), remote(0);
    CHECK(Structures::evcoDealershipSite(gen, centre));
    CHECK(Structures::nearestEVCODealership(gen, 0, 0, nearest));
    CHECK(nearest.x == centre.x && nearest.z == centre.y);
    CHECK(Structures::nearestBusStation(gen, 0, 0, legacy));
    CHECK(legacy == nearest);
    int dealerships = 0;
    // The count covers a square reaching 1400 blocks to each side of the site, which shows no
    // second one close by; the distant query below tests the wider claim.
    for (const SurfaceStructureSite& site :
         Structures::surfaceSitesNear(gen, centre.x - 1400, centre.x + 1400, centre.y - 1400, centre.y + 1400))
        dealerships += site.kind == SurfaceStructureKind::EVCODealership ? 1 : 0;
    CHECK(dealerships == 1);
    CHECK(Structures::nearestEVCODealership(gen, 9000, -9000, remote));
    CHECK(remote == nearest);
}

void heistLevelRoundTrip()
{
    const ScratchFolder scratch("tevak2-heist");
    const std::string path = scratch.path + "/level.dat";
    LevelData d;
    d.seed = 8080;
    d.worldName = "heist";
    d.nightmareLocked = true;
    d.dealershipShotgunTaken = true;
    d.dealershipCarsTaken = 0b10101;
    // Fields are positional, with model, slot and x first and yaw last. The two cars differ in
    // each value, so swapped entries show up.
    d.cars.push_back({2, 4, 120.5, 64.0, -33.25, 45.0f});
    d.cars.push_back({0, 1, -8.0, 70.5, 9.0, -90.0f});
    LevelData back;
    CHECK(saveLevel(path, d));
    CHECK(loadLevel(path, back));
    CHECK(back.nightmareLocked);
    CHECK(back.dealershipShotgunTaken);
    CHECK(back.dealershipCarsTaken == 0b10101);
    CHECK(back.cars.size() == 2);
    // Falls back to a default car when the list came back short, so nothing is indexed past the
    // end; the size check has failed by then.
    const LevelData::SavedCar first = back.cars.empty() ? LevelData::SavedCar{} : back.cars[0];
    const LevelData::SavedCar second = back.cars.size() < 2 ? LevelData::SavedCar{} : back.cars[1];
    CHECK(first.model == 2 && first.slot == 4);
    CHECK(std::abs(first.x - 120.5) < 1e-9);
    CHECK(std::abs(second.yaw - -90.0f) < 1e-4f);
}

} // namespace

void testEvcoDealershipHeist()
{
    selftest::describe("EVCO dealership: one per world + nightmare lock");
    ItemRegistry::init();
    for (uint32_t seed : {1337u, 90210u, 4242u, 777u})
        oneDealershipPerWorld(seed);
    {
        // Seed 1337 does have a site in Overworld mode, so the refusal here comes from the mode.
        const WorldGen inferno(1337u, static_cast<GenMode>(1), SuperflatConfig{});
        glm::ivec2 site(0);
        CHECK(!Structures::evcoDealershipSite(inferno, site));
    }

    const glm::ivec2 origin(100, -50);
    CHECK(insideDealership(origin, 100, -50, 0));
    // Both corners are inclusive. An x offset of 12 is outside with margin 0 while 14 is inside
    // with margin 4, so the last argument widens the box in blocks.
    CHECK(insideDealership(origin, 100 + kDealershipMaxX, -50 + kDealershipMaxZ, 0));
    CHECK(insideDealership(origin, 100 + kDealershipMinX, -50 + kDealershipMinZ, 0));
    CHECK(!insideDealership(origin, 112, -50, 0));
    CHECK(!insideDealership(origin, 100, -60, 0));
    CHECK(insideDealership(origin, 114, -50, 4));

    CHECK(heistWarningLineCount() == 5);
    bool nightmare = false, exactlyOne = false;
    const int lines = heistWarningLineCount();
    for (int i = 0; i < lines; ++i) {
        const std::string line = heistWarningLine(i, HeistTarget::Car);
        CHECK(!line.empty());
        nightmare = nightmare || line.find("NIGHTMARE") != std::string::npos;
        exactlyOne = exactlyOne || line.find("EXACTLY ONE") != std::string::npos;
    }
    CHECK(nightmare);
    CHECK(exactlyOne);

    CHECK(std::string(heistTargetNoun(HeistTarget::Car)) == "CAR");
    CHECK(std::string(heistTargetNoun(HeistTarget::Shotgun)) == "SHOTGUN");
    CHECK(heistLockMessage(HeistTarget::Shotgun).find("NIGHTMARE") != std::string::npos);

    Inventory drugs;
    drugs.add(items::PCP, 63);
    // 63 PCP are worth 4032, 64 apiece, and fall short of the price. A refused payment must leave
    // the inventory untouched, hence the count check.
    CHECK(evcoDrugBalance(drugs) == 4032);
    CHECK(!payEvcoDrugPrice(drugs));
    CHECK(drugs.count(items::PCP) == 63);
    drugs.add(items::Amphetamine, 2);
    CHECK(evcoDrugBalance(drugs) >= kEvcoCarDrugPrice);
    CHECK(payEvcoDrugPrice(drugs));
    // Paying may leave a remainder, but it has to stay below 96.
    CHECK(evcoDrugBalance(drugs) < 96);

    {
        Player p;
        p.difficulty = Difficulty::Nightmare;
        Inventory inv;
        Weather weather;
        CommandCtx c;
        c.player = &p;
        c.inventory = &inv;
        c.weather = &weather;
        // With the lock on, the command must leave the difficulty alone yet still answer in c.out.
        // The same text succeeds once the lock is off, so the refusal is due to the flag and not
        // to the wording.
        c.difficultyLocked = true;
        Commands::run("/difficulty peaceful", c);
        CHECK(p.difficulty == Difficulty::Nightmare);
        CHECK(!c.out.empty());
        c.difficultyLocked = false;
        Commands::run("/difficulty peaceful", c);
        CHECK(p.difficulty == Difficulty::Peaceful);
    }

    heistLevelRoundTrip();
    const LevelData fresh;
    CHECK(!fresh.nightmareLocked && !fresh.dealershipShotgunTaken);
    CHECK(fresh.dealershipCarsTaken == 0 && fresh.cars.empty());
}

namespace {

// The two callbacks must describe the same terrain: the top solid block is y 64, whose upper face
// is at 65, the height reported.
CarWorldProbe stolenCarFlatProbe()
{
    CarWorldProbe p;
    p.groundHeight = [](float, float, int) { return 65.0f; };
    p.solidAt = [](int, int y, int) { return y <= 64; };
    return p;
}

CarWorldProbe stolenCarWallProbe()
{
    CarWorldProbe p;
    // The wall is four blocks tall, y 65 to 68, so its top is the 69 reported here; the car is
    // expected to stop at it rather than climb.
    p.groundHeight = [](float x, float, int) { return x > 6.0f ? 69.0f : 65.0f; };
    p.solidAt = [](int x, int y, int) { return y <= 64 || (y >= 65 && y <= 68 && x > 6); };
    return p;
}

CarInput stolenCarInput(float steer, bool throttle, bool brake, bool handbrake, bool nitro)
{
    CarInput in;
    in.steer = steer;
    in.throttle = throttle;
    in.brake = brake;
    in.handbrake = handbrake;
    in.nitro = nitro;
    return in;
}

Car stolenCar(int model, const glm::vec3& pos, float speed, bool settled)
{
    Car c;
    c.model = static_cast<uint8_t>(model);
    c.pos = pos;
    c.speed = speed;
    c.settled = settled;
    c.nitro = 100.0f;
    return c;
}

// Step counts divide by 60 to give seconds: 120 steps are 2 seconds, 600 are 10.
constexpr float kStolenDt = 1.0f / 60.0f;

// Returns the result of the last step alone, so what a check reads, such as blocked or skid, must
// still hold at the end of the drive. With zero steps it is a default CarStep.
CarStep driveStolenCar(Car& car, const CarInput& in, const CarWorldProbe& probe, int steps)
{
    CarStep last;
    for (int i = 0; i < steps; ++i)
        last = stepCar(car, in, probe, kStolenDt);
    return last;
}

void stolenCarPhysics()
{
    const CarWorldProbe flat = stolenCarFlatProbe();
    const CarInput gas = stolenCarInput(0.0f, true, false, false, false);
    const CarInput launchHold = stolenCarInput(0.0f, true, true, false, false);
    const CarInput driftInPlace = stolenCarInput(1.0f, false, false, true, false);
    const CarInput gasBoost = stolenCarInput(0.0f, true, false, false, true);
    const CarInput reverse = stolenCarInput(0.0f, false, true, false, false);
    const CarInput steerOnly = stolenCarInput(1.0f, false, false, false, false);
    const CarInput steerGas = stolenCarInput(1.0f, true, false, false, false);
    const CarInput handbrakeOnly = stolenCarInput(0.0f, false, false, true, false);

    Car launch = stolenCar(0, {0.0f, 65.0f, 0.0f}, 0.0f, false);
    // Throttle and brake together hold the car still for 2 seconds while the launch charge fills.
    // Releasing the brake must turn the charge into speed within one step and use it up.
    driveStolenCar(launch, launchHold, flat, 120);
    CHECK(launch.speed == 0.0f && launch.launchCharge > 0.99f);
    stepCar(launch, gas, flat, kStolenDt);
    CHECK(launch.speed > 10.0f && launch.launchCharge == 0.0f);
    // The drift charge is set by hand. A step without the handbrake has to convert it into a boost
    // and lift nitro from 20 to above 30.
    launch.driftCharge = 0.8f;
    launch.nitro = 20.0f;
    stepCar(launch, gas, flat, kStolenDt);
    CHECK(launch.driftBoost > 0.0f && launch.boosting && launch.nitro > 30.0f);

    Car parked = stolenCar(0, {0.0f, 0.0f, 0.0f}, 0.0f, false);
    // Full steer and handbrake at a standstill must not build drift charge, which would otherwise
    // give a free boost on release.
    driveStolenCar(parked, driftInPlace, flat, 120);
    CHECK(parked.driftCharge == 0.0f);

    Car car = stolenCar(1, {0.5f, 65.0f, 0.5f}, 0.0f, false);
    const CarTuning& t = carTuning(car.model);
    driveStolenCar(car, gas, flat, 60);
    CHECK(car.speed > 5.0f);
    CHECK(car.pos.x > 2.0f);
    CHECK(std::abs(car.pos.z - 0.5f) < 0.01f);
    CHECK(std::abs(car.pos.y - 65.0f) < 0.01f);
    CHECK(car.rpm > 0.2f);
    // Makes eleven seconds of throttle in total. Top speed gets 3 percent of slack, and nitro must
    // stay near full because it was not requested.
    driveStolenCar(car, gas, flat, 600);
    CHECK(car.speed <= 1.03f * t.topForward);
    CHECK(car.nitro > 99.0f);
    const float cruise = car.speed;
    driveStolenCar(car, gasBoost, flat, 180);
    CHECK(car.speed > cruise + 2.0f);
    CHECK(car.nitro < 100.0f);
    CHECK(car.boosting);
    // The brake alone first stops the car and then backs it up; 5 seconds have to cover both, and
    // reverse has its own cap.
    driveStolenCar(car, reverse, flat, 300);
    CHECK(car.speed < 0.0f);
    CHECK(car.speed >= -t.topReverse - 0.01f);

    parked = stolenCar(0, {0.5f, 65.0f, 0.5f}, 0.0f, false);
    driveStolenCar(parked, steerOnly, flat, 60);
    CHECK(std::abs(parked.yaw) < 0.01f);

    Car rolling = stolenCar(0, {0.5f, 65.0f, 0.5f}, 12.0f, true);
    driveStolenCar(rolling, steerGas, flat, 30);
    CHECK(std::abs(rolling.yaw) > 5.0f);

    Car sliding = stolenCar(0, {0.5f, 65.0f, 0.5f}, 14.0f, true);
    const CarStep slid = driveStolenCar(sliding, handbrakeOnly, flat, 20);
    CHECK(sliding.speed < 10.5f);
    CHECK(slid.skid > 0.0f);

    Car c = stolenCar(0, {0.5f, 65.0f, 0.5f}, 15.0f, true);
    // At a constant 15 the car would cover 22.5 blocks in these 90 steps, so staying below x 8
    // shows that the wall held it.
    const CarStep hit = driveStolenCar(c, gas, stolenCarWallProbe(), 90);
    CHECK(hit.blocked);
    CHECK(c.pos.x < 8.0f);
}

void stolenCarCameras()
{
    const Car c = stolenCar(1, {10.0f, 65.0f, -4.0f}, 12.0f, false);
    const glm::vec3 look(1.0f, 0.0f, 0.0f);
    // The car faces +x at its default yaw, so the checks read directions off x: the first-person
    // eye is ahead of the centre with no boom, third person is behind and above, and second person
    // is in front looking back.
    const CarView first = carView(c, CarCamera::First, look, 0.0);
    CHECK(glm::distance(first.eye, c.pos) < 2.2f);
    CHECK(first.eye.x > c.pos.x);
    CHECK(first.boom == 0.0f);
    const CarView third = carView(c, CarCamera::Third, look, 0.0);
    CHECK(third.eye.x < c.pos.x);
    CHECK(third.eye.y > c.pos.y + 1.0f);
    CHECK(third.boom > 5.0f);
    const CarView second = carView(c, CarCamera::Second, look, 0.0);
    CHECK(second.eye.x > c.pos.x + 4.0f);
    CHECK(second.target.x < second.eye.x);
    const CarView cinA = carView(c, CarCamera::Cinematic, look, 0.0);
    const CarView cinB = carView(c, CarCamera::Cinematic, look, 2.0);
    // cinLook changes just the look vector and cinB just the time, which separates the two: the
    // cinematic eye moves with the clock and ignores where the player looks.
    const CarView cinLook = carView(c, CarCamera::Cinematic, glm::vec3(0.0f, 0.0f, 1.0f), 0.0);
    CHECK(glm::distance(cinA.eye, cinB.eye) > 1.0f);
    CHECK(glm::distance(cinLook.eye, cinA.eye) < 1e-4f);
    CHECK(cinA.fovMul < 1.0f);
    for (int cam = 0; cam < 4; ++cam) {
        const CarView v = carView(c, static_cast<CarCamera>(cam), look, 1.0);
        CHECK(glm::distance(v.eye, v.target) > 0.01f);
        CHECK(std::string(carCameraName(static_cast<CarCamera>(cam))).size() >= 4);
    }
    CarCamera cam = CarCamera::First;
    for (int i = 0; i < 4; ++i)
        cam = nextCarCamera(cam);
    CHECK(cam == CarCamera::First);
}

void stolenCarTablesAndRadio()
{
    for (int slot = 0; slot < 5; ++slot)
        CHECK(dealershipCarModel(slot) < kCarModelCount);
    CHECK(carTuning(2).topForward > carTuning(0).topForward);
    for (int model = 0; model < kCarModelCount; ++model) {
        CHECK(std::string(carModelName(model)).rfind("EVCO", 0) == 0);
        CHECK(carTuning(model).boostTop > carTuning(model).topForward);
        CHECK(carTuning(model).maxSteerHigh < carTuning(model).maxSteerLow);
    }

    const RadioBank bank = buildRadioBank({"/music/002 - BLANK ROOM.mp3", "/music/Night Drive - Unknown Artist.wav"});
    // Two tracks give four stations: 0 is off, 1 and 2 are the files in the order given, 3 is the
    // chiptune. The display name drops the track number and is upper case.
    CHECK(radioStationCount(bank) == 4);
    CHECK(radioStationName(bank, 0) == "RADIO OFF");
    CHECK(radioStationName(bank, 1).find("BLANK ROOM") != std::string::npos);
    CHECK(radioStationName(bank, 1).find("002") == std::string::npos);
    CHECK(radioStationName(bank, 2).find("NIGHT DRIVE") != std::string::npos);
    CHECK(!radioStationIsChiptune(bank, 2));
    CHECK(radioStationIsChiptune(bank, 3));
    // Stepping wraps at both ends: forward from 3 to 0, back from 0 to 3.
    CHECK(radioAdvance(bank, 3, 1) == 0);
    CHECK(radioAdvance(bank, 0, -1) == 3);
    const RadioBank none = buildRadioBank({});
    // Without files, off and the chiptune remain, and the chiptune moves to index 1.
    CHECK(radioStationCount(none) == 2);
    CHECK(radioStationIsChiptune(none, 1));
}

} // namespace

void testStolenCars()
{
    selftest::describe("stolen EVCO cars: physics, cameras, radio");
    stolenCarPhysics();
    stolenCarCameras();
    stolenCarTablesAndRadio();
}

void testBusOrientation()
{
    selftest::describe("bus orientation");
    // A placed bus stands level and heads along +x; its forward follows the yaw.
    const BusDriveState placed;
    BusWorldProbe flat;
    flat.groundHeight = [](float, float, int) { return 65.0f; };
    flat.solidAt = [](int, int y, int) { return y <= 64; };
    BusDriveState turned;
    turned.yaw = 90.0f;
    turned.speed = 10.0f;
    turned.settled = true;
    turned.pos.y = 65.0f;
    BusDriveInput coast;
    // At yaw 90 and speed 10, a 0.05-second step covers about 0.5 along z; the 0.4 threshold below
    // leaves room for speed lost while coasting. The y of 65 starts the bus at ground height, so
    // no fall is mixed in.
    stepBus(turned, coast, flat, 0.05f);
    const bool facts[4] = {
        placed.yaw == 0.0f && placed.pitch == 0.0f && placed.roll == 0.0f,
        !placed.flying && placed.vy == 0.0f,
        std::abs(turned.pos.x) < 1e-4f && turned.pos.z > 0.4f, // yaw 90 drives along +z
        std::abs(turned.pitch) < 1e-4f && std::abs(turned.roll) < 1e-4f, // flat ground keeps it level
    };
    for (bool f : facts)
        CHECK(f);
}

} // namespace tevak2
