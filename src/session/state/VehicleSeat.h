#pragma once

// The local player's seat in the world's cars and bus, which play, the view,
// the HUD and the client's vehicle mirror read. Main thread only.

#include <cstdint>

namespace tevak2 {

struct VehicleSeat {
    int32_t drivenCar = -1; // index into the car list, -1 none
    bool vehicleCamera = false; // the view follows the vehicle
    // The vehicle camera flag as it was when the player got in.
    bool carCameraBefore = false;
    bool busCameraBefore = false;
    // The vehicle a client asked the host to leave (1 the bus; 0 none): the
    // host's lists sent before it heard that still seat the player there.
    uint32_t leaving = 0;
};

} // namespace tevak2
