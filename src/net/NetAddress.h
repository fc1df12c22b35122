#pragma once

// The address rules of the network start: a relay's endpoint and a host to join.

#include <cstdint>
#include <string>

namespace tevak2 {

constexpr uint16_t kDefaultRelayPort = 25667;

// "host:port" split at the last colon; a port outside 1..65535, or none, gives 25667.
void splitRelayEndpoint(const std::string& text, std::string& host, uint16_t& port);
// "address:port" split at the first colon; without one the port is defaultPort.
void splitJoinAddress(const std::string& text, int32_t defaultPort, std::string& address, int32_t& port);

} // namespace tevak2
