#pragma once

// The "--relay-health" run mode: asks a live relay for its counters, runs a
// relayed session through it inside this process (a host and a joining client
// on loopback sockets), checks that an authoritative edit reaches the client,
// and that the counters moved. Result lines go to standard output.

#include <cstdint>
#include <string>

namespace tevak2 {

namespace net {
struct Address;
struct RelayHealth;
} // namespace net

// 0 when every check passed, 1 otherwise.
int runRelayHealthCheck(const std::string& relayHost, uint16_t relayPort, double budgetSeconds);
// One health query of at most 5 s; false without an answer.
bool queryHealth(const net::Address& relay, net::RelayHealth& out);

} // namespace tevak2
