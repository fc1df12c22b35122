#pragma once

// The host's vehicle list of the overworld as its guests receive it: the bus
// (vehicle 1) while it is placed, then every car the host has given an id.

#include "net/VehicleState.h"

#include <cstdint>
#include <vector>

namespace tevak2 {

// Host and guest both name the bus by this id.
inline constexpr uint32_t kBusVehicleId = 1;

struct BusDriveState;
struct Car;

std::vector<net::VehicleState> collectVehicleStates(const BusDriveState&, const std::vector<Car>&);

} // namespace tevak2
