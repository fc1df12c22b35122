/*
 * Runs the boss's car through the same stepCar that takes a Car, an input and a world probe. The
 * entity's car fields are copied into a temporary Car, stepped, and written back, so the entity
 * holds all the state between steps. The Dimension overload merely builds the probe and hands over
 * to the other one.
 */
#include "session/world/BossCar.h"

#include "dimension/Dimension.h"
#include "entity/Entity.h"
#include "server/HostVehicles.h"
#include "server/HostWorld.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr uint8_t kBossCarModel = 2;

// Must stay the mirror of the write-back in stepBossCar: a field copied on one side only would be
// lost or reset at each step.
Car bossCar(const Entity& boss)
{
    Car car;
    car.model = kBossCarModel;
    car.pos = boss.pos;
    car.yaw = boss.yaw;
    car.speed = boss.carSpeed;
    car.steer = boss.carSteer;
    car.pitch = boss.carState.pitch;
    car.roll = boss.carState.roll;
    car.nitro = boss.carCondition;
    car.settled = (boss.carGear & 1) != 0;
    return car;
}

// The boss's car looks further up and down its column than a player's car and
// never falls back to the terrain's height: a car above a built floor lands on
// that floor, not inside it.
VehicleWorldProbe bossCarProbe(const Dimension& d)
{
    VehicleWorldProbe probe;
    probe.groundHeight = [&d](float x, float z, int yHint) {
        const int cx = static_cast<int>(std::floor(x)), cz = static_cast<int>(std::floor(z));
        // The first solid cell from above wins and its top is returned. A hint of 64 searches 69
        // down to 52, so a floor block at 63 gives 64. With nothing solid in that span the hint
        // itself comes back, at least 1.
        for (int y = std::min(yHint + 5, 254); y >= std::max(yHint - 12, 0); --y)
            if (vehicleSolidAt(d.world, cx, y, cz))
                return static_cast<float>(y + 1);
        return static_cast<float>(std::max(yHint, 1));
    };
    probe.solidAt = [&d](int x, int y, int z) { return vehicleSolidAt(d.world, x, y, z); };
    return probe;
}

} // namespace

CarInput bossCarInput(const EntityManager::ZuvovozCarInput& asked)
{
    CarInput car;
    car.steer = asked.steer;
    car.throttle = asked.forward;
    car.brake = asked.reverse;
    car.handbrake = asked.handbrake;
    car.nitro = asked.boost;
    return car;
}

bool stepBossCar(Entity& boss, const CarInput& input, const Dimension& d, float dt)
{
    return stepBossCar(boss, input, bossCarProbe(d), dt);
}

bool stepBossCar(Entity& boss, const CarInput& input, const VehicleWorldProbe& probe, float dt)
{
    Car car = bossCar(boss);
    const CarStep step = stepCar(car, input, probe, dt);
    boss.pos = car.pos;
    boss.yaw = car.yaw;
    boss.carSpeed = car.speed;
    boss.carSteer = car.steer;
    boss.carState.pitch = car.pitch;
    boss.carState.roll = car.roll;
    boss.carCondition = car.nitro;
    // Only bit 0 holds the settled flag; the other gear bits are kept, so 6 becomes 7 when
    // settled.
    boss.carGear = static_cast<uint8_t>((boss.carGear & ~1u) | (car.settled ? 1u : 0u));
    return step.blocked;
}

glm::vec3 bossCarSeat(const Entity& boss)
{
    return carSeatPosition(bossCar(boss));
}

} // namespace tevak2
