// The cars' and the bus's no-op bodies until the side modes land.

#include "game/sidemodes/Cars.h"

#include <cmath>

namespace tevak2 {

// Answers the car and bus calls with fixed or simply derived values: both step functions leave the
// vehicle as it was, and the camera sits 8 blocks back along the view and 3 up.
CarView carView(const Car& car, CarCamera mode, const glm::vec3& front, double clock)
{
    return {car.pos + glm::vec3(0.0f, 3.0f, 0.0f) - front * 8.0f, car.pos, 0.0f, 8.0f};
}

glm::vec3 carSeatPosition(const Car& car)
{
    return {car.pos.x + std::cos(car.yaw) * 0.85f, car.pos.y + 1.28f, car.pos.z + std::sin(car.yaw) * 0.85f};
}

std::array<float, 14> carTuning(int model)
{
    std::array<float, 14> row{};
    // Index 11 is where renderLength stands in CarTuning; the other entries stay 0.
    row[11] = 4.25f;
    return row;
}

glm::vec2 dealershipCarOffset(int slot)
{
    // Slots 0 to 4 form a row from -10 to 10, with slot 2 at the centre.
    return {static_cast<float>(slot) * 5.0f - 10.0f, 0.0f};
}

float dealershipCarYaw(int slot)
{
    return 0.0f;
}

int dealershipCarModel(int slot)
{
    // Slots 0 to 4 give models 0, 1, 2, 0, 1.
    return slot % 3;
}

void leaveCar() {}

const char* carModelName(int model)
{
    return "CAR";
}

float stepCar(Car& car, const CarInput& input, const CarWorldProbe& probe, float dt)
{
    return 0.0f;
}

void stepBus(BusDriveState& bus, const CarInput& input, const CarWorldProbe& probe, float dt) {}

float carSpeedFactor(const Car& car)
{
    return 0.0f;
}

CarCamera nextCarCamera(CarCamera camera)
{
    return camera;
}

const char* carCameraName(CarCamera camera)
{
    return "CHASE";
}

} // namespace tevak2
