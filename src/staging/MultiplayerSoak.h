#pragma once

// The "--soak" run mode: a local relay (unless an outside one is named), a
// host on a small flat world and scripted clients in one process for a given
// time, driving world transfer, edits both ways, hole punching, mob spawning
// and item pickups, then a report. Single-threaded, sleep-paced.

#include <cstdint>
#include <string>

namespace tevak2 {

namespace net {
class RelayServer;
}

struct SoakOptions {
    std::string relayHost = "127.0.0.1";
    uint16_t relayPort = 25667;
    double durationSeconds = 120.0;
    int32_t clients = 2;
    bool localRelay = true;
    std::string problem; // the first value that is no number of its kind; the soak is refused
};

// The options of a command line that holds "--soak"; false when it does not.
bool parseSoakOptions(int argc, char** argv, SoakOptions& out);
// Starts the soak's own relay on the port, or on one the system picks when
// that one is taken (said in a line); the port it listens on, 0 on failure.
uint16_t startSoakRelay(net::RelayServer& relay, uint16_t port);
// The lines the soak opens with, before it starts anything.
std::string soakOpeningLines(const SoakOptions& options);
// 0 when the soak passed, 1 when it failed.
int runMultiplayerSoak(const SoakOptions& options);

} // namespace tevak2
