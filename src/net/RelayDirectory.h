#pragma once

// Asks a relay which sessions it lists: every public one, or those hosted under
// a set of account keys (the friends-online check). A polled client with its
// own UDP socket; main thread only, update never blocks.

#include "net/Socket.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2::net {

struct ServerListing {
    std::string code;
    std::string name;
    uint8_t players = 1;
    uint8_t maxPlayers = 32;
    bool passwordRequired = false;
    bool pvp = false;
    uint16_t pingMs = 0; // from the query to the end of the list
    uint16_t protocol = 0;
    uint32_t build = 0;
    std::array<uint8_t, 32> accountPublic{};
};

class RelayDirectory {
public:
    bool query(const std::string& relayHost, uint16_t relayPort);
    bool queryFriends(const std::string& relayHost, uint16_t relayPort,
                      const std::vector<std::array<uint8_t, 32>>& keys);
    void update(double now);
    bool done() const { return m_done; }
    const std::vector<ServerListing>& listings() const { return m_listings; }
    const std::string& error() const { return m_error; }

private:
    UdpSocket m_socket;
    Address m_relay;
    double m_sentAt = 0.0;
    bool m_sent = false;
    bool m_done = false;
    std::vector<ServerListing> m_listings;
    std::string m_error;
    std::vector<std::array<uint8_t, 32>> m_keys;
};

} // namespace tevak2::net
