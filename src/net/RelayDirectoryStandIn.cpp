// No-op bodies of the relay directory until the relay services land.

#include "net/RelayDirectory.h"

namespace tevak2::net {

void RelayDirectory::update(double now) {}

void RelayDirectory::query(const std::string& relayHost, uint16_t relayPort) {}

void RelayDirectory::queryFriends(const std::string& relayHost, uint16_t relayPort,
                                  const std::vector<std::array<uint8_t, 32>>& keys)
{
}

bool RelayDirectory::finished() const
{
    return true;
}

} // namespace tevak2::net
