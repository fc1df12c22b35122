// The overworld's bus and cars as the host lists them for its guests; the
// client's mirror (VehicleSnapshot.cpp) reads the same fields back.

#include "server/VehicleStates.h"

#include "game/sidemodes/Cars.h"

namespace tevak2 {

namespace {

// The flags are separate bits added together: a bus both flying and boosting sends 1 + 2 + 4 = 7,
// a boosting car 1 + 4 = 5.
constexpr uint8_t kListedPresent = 1;
constexpr uint8_t kListedFirstFlag = 2;
constexpr uint8_t kListedSecondFlag = 4;

} // namespace

std::vector<net::VehicleState> collectVehicleStates(const BusDriveState& bus, const std::vector<Car>& cars)
{
    std::vector<net::VehicleState> out;
    // An inactive bus is left out altogether rather than sent with its present bit cleared.
    if (bus.active) {
        net::VehicleState v;
        v.id = kBusVehicleId;
        v.kind = 0;
        v.model = bus.driver;
        v.flags = static_cast<uint8_t>(kListedPresent | (bus.flying ? kListedFirstFlag : 0) |
                                       (bus.boosting ? kListedSecondFlag : 0));
        v.pos = bus.pos;
        v.yaw = bus.yaw;
        v.motion = {bus.pitch, bus.roll, bus.speed, bus.steer, bus.vy};
        v.gauge = bus.fuel;
        out.push_back(v);
    }
    for (const Car& c : cars) {
        // Id 0 means the car has not been given an id, so guests could not refer to it.
        if (c.id == 0)
            continue;
        net::VehicleState v;
        v.id = c.id;
        v.kind = 1;
        // For both kinds the model field carries the driver, so a car's own model travels in mode.
        // The gauge likewise differs by kind: fuel for the bus, nitro for a car.
        v.mode = c.model;
        v.model = c.driver;
        v.flags = static_cast<uint8_t>(kListedPresent | (c.boosting ? kListedSecondFlag : 0));
        v.pos = c.pos;
        v.yaw = c.yaw;
        v.motion = {c.pitch, c.roll, c.speed, c.steer, 0.0f};
        v.gauge = c.nitro;
        out.push_back(v);
    }
    return out;
}

} // namespace tevak2
