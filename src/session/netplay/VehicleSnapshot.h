#pragma once

// A client's mirror of the host's cars and bus, and the local player's seat in
// them: each frame the host's vehicle list of this dimension replaces the local
// one, and the player sits in whatever the host says it drives. Main thread only.

#include "session/state/VehicleSeat.h"
#include "world/DimId.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

struct BusDriveState;
struct Car;
struct NetplayRefs;
struct Player;
struct WorldSession;

namespace net {
class Client;
struct VehicleState;
}

struct VehicleMirror {
    std::vector<Car>& cars;
    BusDriveState& bus;
    VehicleSeat& seat;
    uint8_t& takenCars;           // bit n: the car of dealership slot n appeared
    bool vehicleCameraPreference; // the view to take in a car
    std::function<void()> leaveCar;
    std::function<void()> leaveBus;
    // Called once when the host first seats the local player on the bus.
    std::function<void()> boardBus;
    // Called once when the host first seats the local player in that car.
    std::function<void(const Car&)> enteredCar;
};

// The host's list for the client's active dimension and player id.
void applyVehicleSnapshot(VehicleMirror& m, const std::vector<net::VehicleState>& vehicles, DimId active,
                          uint8_t localId);

// Getting on the placed bus: unless already driving, the vehicle camera flag
// is kept for the way out; achievement 20 is unlocked; the bus is driven with
// its driving values zeroed and a full tank; alone or hosting, the local player
// (id 0) becomes its driver, while a client leaves that to the host. The view
// follows the bus and the player neither flies nor blocks.
void boardBus(VehicleSeat& seat, BusDriveState& bus, Player& player, bool client);

// Leaving the bus: the seat is given up (a client forgets it in its copy of the
// host's world through clearClientSeat; on a host or alone the bus has no
// driver), the camera flag returns to what it was, the bus's driving values are
// zeroed and the player stands still, its fall starting here.
void leaveVehicle(VehicleSeat& seat, BusDriveState& bus, Player& player, bool client,
                  const std::function<void()>& clearClientSeat = {});

// Getting out of a car: the seat is given up (a client tells the host and
// forgets it; alone the car loses its driver), the car stops and the player
// stands 2.2 blocks to its right on the ground. The seat goes either way.
void leaveCar(VehicleSeat& seat, WorldSession& w, net::Client* client);

// The session's: nothing without a client.
void applyVehicleSnapshot(NetplayRefs& s);
void boardBus(NetplayRefs& s);
void leaveVehicle(NetplayRefs& s);
// Getting out of a car, its engine sound stopped.
void leaveCar(NetplayRefs& s);

} // namespace tevak2
