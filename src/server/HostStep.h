#pragma once

// The world's side of a multiplayer session, once per pass: the host exchanges
// packets, then empties the queues of what its guests asked for, checks every
// request against the sender's replicated state and its own world, applies
// what passes and answers. Nothing a guest sends is trusted. A dedicated host
// runs it alone; the client wraps it with its own parts.

#include "net/Host.h"
#include "server/GameplayRequests.h"
#include "server/GuestCommands.h"

#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

struct WorldSession;

// What the host step takes of its caller: whether the game runs, the host's own
// player as guests see it, the reach of guests' requests, the PvP switch, the
// caller's part of a guest's command context (empty: the world's alone) and the
// caller's part between the exchange and the guests' edits (empty: none).
struct HostStepFacts {
    bool playing = false; // playing, paused or dead
    net::PlayerState local;
    GuestRequestReach reach;
    bool* pvp = nullptr;
    GuestContextHook guestContext;
    std::function<void(net::Host&)> exchanged;
    std::function<void(const std::string&)> copyInvite; // the client's clipboard; empty: the log
};

// Snapshots and world state out, then the network pass; false (nothing done)
// without a host or while the game does not run.
bool hostExchange(WorldSession& w, const HostStepFacts& f);

// A new invite is said in the chat once (and handed to the clipboard or, on a
// host without one, to the log); a relay that never answered is said once.
void announceHostSession(WorldSession& w, net::Host& h, const HostStepFacts& f);

// Every queue of the pass answered; the guests' states the answers read.
std::vector<net::PlayerState> hostAnswers(WorldSession& w, const HostStepFacts& f);

// The host's whole pass: the exchange, the caller's part, the guests' edits and
// the answers; the guests' states the answers read, none without a host or
// while the game does not run.
std::vector<net::PlayerState> stepHost(WorldSession& w, const HostStepFacts& f);

// The facts of a host without a window: the game always runs and guests see its
// idle player where the world keeps it; no PvP switch, no caller's parts, and
// the reach's client hooks empty.
HostStepFacts dedicatedHostFacts(const WorldSession& w);

} // namespace tevak2
