#pragma once

// Guests move between dimensions only through the host: the host carries out
// the trips its rules let through, keeps each guest's return points and its
// dungeon run. Main thread only.

#include "server/GameplayRequests.h"
#include "server/GuestTravel.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

struct WorldSession;

// A guest out of its dungeon run: the run forgets it and ends once nobody is
// left inside (the host player counts while in that run).
void leaveDungeonRun(WorldSession& w, uint8_t client);

// Every travel request of the step, pending ones first (part of the host step).
void handleWorldTravel(WorldSession& w, const GuestRequestReach& reach);

// Whether a guest's trip waits for the ground of its arrival in this dimension.
bool guestTripAwaits(const WorldSession& w, DimId dim);

// The arrival a guest's trip waits for the ground of, in one of the host's
// own dimensions (a guest's pocket is its own, and streams on its own).
struct AwaitedGround {
    uint8_t client = 0;
    DimId dim{};
    glm::vec3 at{0.0f};
};
std::vector<AwaitedGround> awaitedTripGrounds(const WorldSession& w);

} // namespace tevak2
