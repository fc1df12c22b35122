#pragma once

// The local player's travel over the world record: the refs built from the
// world, and the hooks the client installs once at start-up for what only it
// has (the travel screen, the landing warm-up, music, the request to its host).
// A dedicated host leaves the hooks empty. Main thread only.

#include "server/DimensionTravel.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace tevak2 {

class Dimension;
class PlayerController;
struct WorldSession;

struct TravelHooks {
    PlayerController* controller = nullptr;
    std::function<bool(DimId)> requestTravel;
    std::function<void(bool silent)> resetClientChunks;
    std::function<bool(float progress, const char* status)> drawScreen;
    std::function<bool(const glm::vec3&)> warmUp;
    std::function<void()> music;
    std::function<void()> freshJourney;
    std::function<void()> endMushroomTrip;
};

// The refs of one travel over the world and its installed hooks; joined: the
// travel is asked of the host.
DimensionTravelRefs dimensionTravelRefs(WorldSession& w, DimensionTable& t, bool joined);

// A landing in the Inferno is where its fliers' fireballs reach from the open
// caverns: the hostile creatures within their reach of it are gone and none
// are spawned near it for a minute, so that a player who has just arrived can
// stand and look round. For the host's own player and for its guests alike.
void quietInfernoLanding(Dimension& inferno, const glm::vec3& at, double now);

// The player's travel; cause is a JadeTravel::Cause (out of range: ordinary).
bool travelToDimension(WorldSession& w, DimensionTable& t, DimId target, const glm::vec3& pos, bool followHost,
                       int32_t cause, bool silent, bool joined);

} // namespace tevak2
