#pragma once

// The world's side of a multiplayer session, once per pass: the host exchanges
// packets, then empties the queues of what its guests asked for, checks every
// request against the sender's replicated state and its own world, applies
// what passes and answers. Nothing a guest sends is trusted. The guests' block
// edits run between the two halves while their path still sits with the client.

#include "net/Host.h"
#include "server/GameplayRequests.h"

#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

struct BusDriveState;
struct Car;
struct WorldSession;

// What the host step takes of the client: whether the game runs, the host's own
// player as guests see it, the overworld's vehicles, the reach of guests'
// requests, the PvP switch and a guest's command line run in the client's
// command context.
struct HostStepFacts {
    bool playing = false; // playing, paused or dead
    net::PlayerState local;
    BusDriveState* bus = nullptr;
    std::vector<Car>* cars = nullptr;
    GuestRequestReach reach;
    bool* pvp = nullptr;
    std::function<std::vector<std::string>(const net::CommandRequest&)> runCommand;
};

// Snapshots and world state out, then the network pass; false (nothing done)
// without a host or while the game does not run.
bool hostExchange(WorldSession& w, const HostStepFacts& f);

// Every queue of the pass answered; the guests' states the answers read.
std::vector<net::PlayerState> hostAnswers(WorldSession& w, const HostStepFacts& f);

} // namespace tevak2
