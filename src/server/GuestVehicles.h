#pragma once

// The host's checks of its guests' vehicle actions (enter, leave, place the bus,
// take a dealership car) against the guest's replicated place, and the drivers
// who stopped sending controls. Main thread only.

#include "net/Host.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

struct BusDriveState;
struct Car;

// The overworld's vehicles as a vehicle action reads and changes them.
struct VehicleYard {
    BusDriveState& bus;
    std::vector<Car>& cars;
    uint8_t& takenSlots; // bit n: dealership slot n was taken in this world
    bool siteFound = false;
    glm::ivec3 site{0};
    std::function<bool(const glm::ivec3&)> solidAt;
    std::function<int(int x, int z)> terrainHeight;
    std::function<void()> startHeist; // a car taken unpaid
};

// The guest sending an action: its replicated place and hand; present only in
// the overworld.
struct VehicleSender {
    bool present = false;
    glm::vec3 pos{0.0f};
    uint16_t heldItem = 0xFFFF;
    // How many of an item the sender's pack holds, and a move of it; a paid
    // car's price leaves the pack. Unset: no bound (a Creative guest).
    std::function<uint32_t(uint16_t item)> packCount{};
    std::function<void(uint16_t item, int64_t count)> pack{};
};

net::VehicleResult answerVehicleAction(const net::InVehicleAction& a, const VehicleSender& sender, VehicleYard& yard);

// Only the guests that still send a control drive; a bus or car whose driver
// sends none loses it. The driver ids each control names.
void dropSilentDrivers(VehicleYard& yard, const std::vector<net::InVehicleControl>& controls);

} // namespace tevak2
