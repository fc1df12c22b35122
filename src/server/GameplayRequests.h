#pragma once

// The host's answer to guests' gameplay requests bound to the world: each gets
// exactly one result. A request is refused unless its sender is where it claims
// to be and every check of its kind passes; a kind past the last (20) is
// refused.

#include "server/GameplayAnswers.h"
#include "world/DimId.h"

#include <cstdint>
#include <functional>

namespace tevak2 {

class Dimension;
struct WorldSession;

// What a guest's request reaches beyond the world record while these still sit
// with the client: the game's hooks on a pocket made for guests and the
// six-shard gate's fight.
struct GuestRequestReach {
    std::function<void(Dimension&)> wirePocket;
    std::function<bool()> startGateEncounter;
    bool joined = false; // the session is also a client of another host
};

// Every queued request of this pass (part of the host step).
void handleGameplayRequests(WorldSession& w, const GuestRequestReach& reach);

// The host's world a guest's request names: its own pocket (13) or dungeon run
// (10), which must exist, else the shared dimension, made (wired and restored)
// on demand; null for an id past the table.
Dimension* requestDimension(WorldSession& w, uint8_t client, uint8_t dim);

} // namespace tevak2
