#pragma once

// The host's vehicle list of the overworld as its guests receive it. Declared
// with no effect until the vehicle glue lands: the list is empty.

#include "net/VehicleState.h"

#include <vector>

namespace tevak2 {

struct BusDriveState;
struct Car;

std::vector<net::VehicleState> collectVehicleStates(const BusDriveState&, const std::vector<Car>&);

} // namespace tevak2
