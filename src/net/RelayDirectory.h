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
    bool done() const { return done_; }
    const std::vector<ServerListing>& listings() const { return listings_; }
    const std::string& error() const { return error_; }

private:
    UdpSocket socket_;
    Address relay_;
    double sentAt_ = 0.0;
    bool sent_ = false;
    bool done_ = false;
    std::vector<ServerListing> listings_;
    std::string error_;
    std::vector<std::array<uint8_t, 32>> keys_;
};

} // namespace tevak2::net
