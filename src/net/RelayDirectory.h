#pragma once

// The relay's public server list and friends-online query. Declared with no
// effect until the relay services land: a query starts nothing and the list
// stays empty.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2::net {

// A listed session.
struct ServerListing {
    std::string name;
    int32_t players = 0;
    int32_t capacity = 0;
    int32_t rttMs = 0;
    bool passwordRequired = false;
    std::string inviteCode;
    std::array<uint8_t, 32> hostKey{};
};

class RelayDirectory {
public:
    void update(double now);
    void query(const std::string& relayHost, uint16_t relayPort);
    void queryFriends(const std::string& relayHost, uint16_t relayPort,
                      const std::vector<std::array<uint8_t, 32>>& keys);
    bool finished() const;
    const std::vector<ServerListing>& listings() const { return m_listings; }

private:
    std::vector<ServerListing> m_listings;
};

} // namespace tevak2::net
