#include "session/world/BossCar.h"

#include "dimension/Dimension.h"
#include "entity/Entity.h"
#include "server/HostVehicles.h"

namespace tevak2 {

namespace {

constexpr uint8_t kBossCarModel = 2;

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

} // namespace

bool stepBossCar(Entity& boss, const CarInput& input, const Dimension& d, float dt)
{
    return stepBossCar(boss, input, vehicleWorldProbe(d, false), dt);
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
    boss.carGear = static_cast<uint8_t>((boss.carGear & ~1u) | (car.settled ? 1u : 0u));
    return step.blocked;
}

glm::vec3 bossCarSeat(const Entity& boss)
{
    return carSeatPosition(bossCar(boss));
}

} // namespace tevak2
