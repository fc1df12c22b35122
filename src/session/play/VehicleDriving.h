#pragma once

// Driving in the world input: getting in and out of a car, the car the player
// sits in and the bus, their input, the car camera, the radio, the effects and
// the engine sound, and the world probes both steps read.

#include "game/sidemodes/Cars.h"
#include "server/HostVehicles.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class Dimension;
struct Input;
struct PlayRefs;
struct Settings;

// One pass of driving; true when the player drives (or just left) and the
// pass ends.
bool drivingStep(PlayRefs& s);

// The vehicles' use actions need the use press, a player who drives nothing
// and the overworld.
bool walkingInOverworld(const PlayRefs& s);
// A car in reach, free or the player's own, is entered (a joined game asks
// the host); true when one was.
bool enterNearbyCar(PlayRefs& s);
// The placed bus within 4.5 blocks is boarded (a joined game asks the host);
// alone or hosting, a bus a guest drives is not free. True when it was.
bool boardNearbyBus(PlayRefs& s);

// The inventory key while the player sits in a car or drives the bus: leaves
// it (a joined game tells the host first). True when it did.
bool stepOutOfVehicle(PlayRefs& s);

// Getting in: an index outside the list does nothing.
void enterCar(PlayRefs& s, int index);

// The car within 4.5 blocks horizontally nearest the feet (the earlier of two
// as near) that is free or driven by self, or -1.
int nearestCar(const std::vector<Car>& cars, const glm::vec3& feet, uint8_t self = 0);

// The car's controls from the binds and the left stick: Sneak or Jump is the
// handbrake, Sprint the nitro.
CarInput drivingInput(const Input& input, const Settings& settings);
// The bus's: Sneak brakes, Sprint boosts, Jump lifts.
BusDriveInput busDrivingInput(const Input& input, const Settings& settings);

// The throttle as the host reads it: +1 forward above 0.08, -1 reverse below
// -0.08, else 0.
int8_t throttleSign(float throttle);

} // namespace tevak2
