// The no-op body of the host's vehicle list until the vehicle replication lands.

#include "session/netplay/VehicleStates.h"

namespace tevak2 {

std::vector<net::VehicleState> collectVehicleStates(const BusDriveState&, const std::vector<Car>&)
{
    return {};
}

} // namespace tevak2
