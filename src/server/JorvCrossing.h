#pragma once

// The Jorv portal gun's shot and the crossing through its green portal: a home
// portal leads back to the stored return point, any other into a new pocket
// world, which the host (or a single game) makes here; the pocket left behind
// is kept for the rest of the run. Main thread only.

#include "server/DimensionTable.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace tevak2 {

struct JorvPortalShot;
struct WorldSession;

// Where the player's side keeps the shot between passes.
struct JorvShotRefs {
    JorvPortalShot& shot;
    glm::vec3& lastCentre; // the body's centre at the end of the last pass
    double& lastCrossing;  // world seconds of the last pocket crossing
};

// A joined game's crossing, asked of the host, which transfers the player.
struct JorvAsked {
    bool asked = false;
    glm::vec3 arrival{0.0f}; // the point the host's answer is matched to
};

// Once per pass, after the network checks; table gives the world's dimension
// table for the pocket and the travel.
JorvAsked jorvShotStep(WorldSession& w, const JorvShotRefs& refs, const std::function<DimensionTable()>& table,
                       bool joined);

// The green home portal of a pocket opens at once, fully open, 4 blocks in
// front of the arrival point and facing it.
void openJorvHomePortal(WorldSession& w, JorvPortalShot& shot, const glm::vec3& arrival, uint32_t pocketAddress);

} // namespace tevak2
