#pragma once

// Cars, the driven bus and the car dealership of the side modes. Declared with no
// effect until the side modes land.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tevak2 {

struct Car {
    glm::vec3 pos{0.0f};
    float yaw = 0.0f; // degrees
    int32_t model = 0;
    float pitch = 0.0f;
    float roll = 0.0f;
    float speed = 0.0f;
    uint32_t id = 0; // the car's network id; 0 a car the host does not know
    uint8_t marker = 0;
    uint8_t slot = 0; // dealership slot
    float health = 100.0f;
    uint8_t driver = 255; // player id, 255 none
    uint8_t tuning = 0;
    std::array<float, 3> motion{}; // the motion values after speed, as the host sends them
    float nitro = 100.0f;          // boost gauge, 0..100
    bool boosting = false;
    bool parked = false; // left standing where its driver got out
};

enum class CarCamera : uint8_t { Chase = 0 };

struct CarView {
    glm::vec3 eye{0.0f};
    glm::vec3 target{0.0f};
    float spare = 0.0f;
    float distance = 0.0f; // nominal
};

inline CarView carView(const Car& car, CarCamera mode, const glm::vec3& front, double clock)
{
    return {car.pos + glm::vec3(0.0f, 3.0f, 0.0f) - front * 8.0f, car.pos, 0.0f, 8.0f};
}

inline glm::vec3 carSeatPosition(const Car& car)
{
    return {car.pos.x + std::cos(car.yaw) * 0.85f, car.pos.y + 1.28f, car.pos.z + std::sin(car.yaw) * 0.85f};
}

// Row of 14 tuning values of a car model; entry 11 is the car's length.
inline std::array<float, 14> carTuning(int model)
{
    std::array<float, 14> row{};
    row[11] = 4.25f;
    return row;
}

inline glm::vec2 dealershipCarOffset(int slot)
{
    return {static_cast<float>(slot) * 5.0f - 10.0f, 0.0f};
}
inline float dealershipCarYaw(int slot)
{
    return 0.0f;
}
inline int dealershipCarModel(int slot)
{
    return slot % 3;
}

// The bus, as stepBus leaves it, and beside it the main loop's placed and
// driving flags and the driver.
struct BusDriveState {
    glm::vec3 pos{0.0f}; // the point under the bus's centre
    float yaw = 0.0f;    // degrees; forward is (cos yaw, 0, sin yaw)
    float pitch = 0.0f;
    float roll = 0.0f;
    float speed = 0.0f; // blocks per second along the heading, -6..30
    float steer = 0.0f; // degrees
    float vy = 0.0f;    // vertical speed in flight
    float fuel = 0.0f;  // thruster fuel and boost meter, 0..100
    bool flying = false;
    bool boosting = false;
    bool settled = false; // the height has been snapped once
    bool active = false;  // placed in the world
    bool driving = false; // the local player drives it
    uint8_t driver = 255; // player id, 255 none
};

// Ends driving the current car. Declared with no effect until the side modes land.
inline void leaveCar() {}

inline const char* carModelName(int model)
{
    return "CAR";
}

// The dealership's security notice: no heist, yet.
inline const char* heistTargetNoun(int target)
{
    return "";
}
inline int heistWarningLineCount(int target)
{
    return 0;
}
inline const char* heistWarningLine(int target, int index)
{
    return "";
}

// One pass of driving input: steer and throttle -1..1.
struct CarInput {
    float steer = 0.0f;
    float throttle = 0.0f;
    bool brake = false;
    bool boost = false;
    bool hop = false; // the bus only
};

class World;
// What a vehicle asks of the world it drives on.
struct CarWorldProbe {
    const World* world = nullptr;
};

// One step of a car; returns the skid amount (0..1). No effect until the side
// modes land: the car stays where it is.
inline float stepCar(Car& car, const CarInput& input, const CarWorldProbe& probe, float dt)
{
    return 0.0f;
}
// One step of the bus's own motion at the speed main gives it. No effect
// until the side modes land.
inline void stepBus(BusDriveState& bus, const CarInput& input, const CarWorldProbe& probe, float dt) {}
// How fast the car goes against its top speed, 0..1 (the engine sound follows it).
inline float carSpeedFactor(const Car& car)
{
    return 0.0f;
}

inline CarCamera nextCarCamera(CarCamera camera)
{
    return camera;
}
inline const char* carCameraName(CarCamera camera)
{
    return "CHASE";
}

struct BulletHole {
    glm::vec3 pos{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float age = 0.0f;
    float size = 0.05f;
};

struct BulletHoles {
    std::vector<BulletHole> holes;

    // Every hole ages; one that has faded out is dropped.
    void update(float dt)
    {
        for (BulletHole& h : holes)
            h.age += dt;
        std::erase_if(holes, [](const BulletHole& h) { return h.age >= 200.0f; });
    }

    // 1 while younger than 150 s, then falling linearly to 0 at 200 s.
    static float fade(const BulletHole& h)
    {
        if (h.age < 150.0f)
            return 1.0f;
        return std::max(0.0f, 1.0f - (h.age - 150.0f) / 50.0f);
    }
};

// The car dealership robbery in progress.
struct DealershipHeistState {
    bool operator==(const DealershipHeistState&) const = default;
};

struct FishingGame {
    // 0 idle, 1 charging, 2 waiting for the bite, 3 bite window, 4 showing a result.
    int32_t phase = 0; // the line shows in phases 2, 3 and 4
    glm::vec3 bobber{0.0f};
    float charge = 0.0f;  // cast power 0..1
    float target = 0.5f;  // the green zone's centre on the bite track
    float window = 0.16f; // the green zone's half width
    // The marker on the bite track, 0..1.
    float marker() const { return 0.0f; }

    // Events of one step: a fish starts to bite, or a bite was left unanswered.
    static constexpr int kBite = 1;
    static constexpr int kSlipped = 2;
    // The timing of charge, flight, bite and grades comes with the fishing
    // game: until then nothing is ever cast, so no fish bites.
    int update(float dt) { return 0; }
    void beginCharge() {}
    bool cast(const World& world, const glm::vec3& eye, const glm::vec3& direction, uint32_t seed) { return false; }
    // The grade of the catch, 1 to 3; 0 for a miss.
    int hook() { return 0; }
};

} // namespace tevak2
