#pragma once

// The Jorv portal gun's shot and the crossing through its green portal: a home
// portal leads back to the stored return point, any other into a new pocket
// world, which the host (or a single game) makes here; the pocket left behind
// is kept for the rest of the run.

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace tevak2 {

struct LevelData;
struct Session;

// Once per pass, after the network checks.
void jorvShotStep(Session& s);

// The green home portal of a pocket opens at once, fully open, 4 blocks in
// front of the arrival point and facing it.
void openJorvHomePortal(Session& s, const glm::vec3& arrival, uint32_t pocketAddress);

// Whether a crossing may count: the portal more than 0.8 open and more than
// 1 s since the last crossing.
bool jorvCrossingReady(float openAmount, double now, double lastCrossing);

// Where a home portal leads: the stored return point, else the overworld at
// (0.5, 82, 0.5).
struct JorvDestination {
    int32_t dim = 0;
    glm::dvec3 pos{0.5, 82.0, 0.5};
};
JorvDestination jorvHomeDestination(const LevelData& level);

// Stores the return point before a trip into a pocket from outside one: the
// current dimension and the player moved two portal normals away from the portal.
void storeJorvReturn(LevelData& level, int32_t dim, const glm::vec3& playerPos, const glm::vec3& portalNormal);

// The next pocket's address: the counter rises by one and the address is taken
// from it, again with the next counter while it is 0. Gives up (0, counter
// restored) after 64 counters that give no address.
uint32_t nextPocketAddress(uint32_t worldSeed, uint32_t& counter,
                           const std::function<uint32_t(uint32_t, uint32_t)>& addressOf);

} // namespace tevak2
