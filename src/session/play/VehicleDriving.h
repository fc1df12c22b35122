#pragma once

// Driving in the world input: the car the player sits in and the bus, their
// input, the bus's speed rule, the car camera, the radio and the engine sound,
// and leaving either from the inventory key.

#include "game/sidemodes/Cars.h"

#include <cstdint>

namespace tevak2 {

struct Input;
struct Session;
struct Settings;

// One pass of driving; true when the player drives (or just left) and the
// pass ends.
bool drivingStep(Session& s);

// The inventory key while the player sits in a car or drives the bus: leaves
// it (a joined game tells the host first). True when it did.
bool stepOutOfVehicle(Session& s);

// The driving input from the binds and the left stick; brake from Sneak, or
// from Jump too for a car (the bus hops on Jump).
CarInput drivingInput(const Input& input, const Settings& settings, bool bus);

// The throttle as the host reads it: +1 forward above 0.08, -1 reverse below
// -0.08, else 0.
int8_t throttleSign(float throttle);

// One step of the bus's speed and boost meter (see the body for the rule).
void busSpeedStep(BusDriveState& bus, const CarInput& input, bool onGround, float dt);

} // namespace tevak2
