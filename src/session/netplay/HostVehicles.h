#pragma once

// The host's side of its guests' containers and vehicles: a guest's change to a
// shared container is merged and sent to that world's guests, and its vehicle
// actions (enter, leave, place the bus, take a dealership car) are checked
// against its replicated place; the vehicles guests drive are stepped from
// their latest inputs. Main thread only.

#include "server/GuestVehicles.h"

namespace tevak2 {

struct Session;

// The host step's parts.
void handleContainerUpdates(Session& s);
void handleVehicleActions(Session& s);
void stepGuestVehicles(Session& s);

} // namespace tevak2
