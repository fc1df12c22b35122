#pragma once

// The host's side of its guests' containers and vehicles: a guest's change to a
// shared container is merged and sent to that world's guests, and its vehicle
// actions (enter, leave, place the bus, take a dealership car) are checked
// against its replicated place; the vehicles guests drive are stepped from
// their latest inputs. Main thread only.

#include "game/sidemodes/Cars.h"
#include "server/GameplayRequests.h"
#include "server/GuestVehicles.h"

#include <vector>

namespace tevak2 {

class Dimension;
struct WorldSession;

// The host step's parts.
void handleContainerUpdates(WorldSession& w);
// Over the world's bus and cars.
void handleVehicleActions(WorldSession& w);
void stepGuestVehicles(WorldSession& w);

// The ground and solid-cell probes of a dimension's world; the bus scans a
// taller column (4 above to 10 below the hint, the car 3 above to 8 below).
VehicleWorldProbe vehicleWorldProbe(const Dimension& d, bool bus);

} // namespace tevak2
