#pragma once

// The world's side of a trip through the Jorv portal gun's green portal: when a
// crossing counts, where a home portal leads, the return point kept before a
// trip, and the address of the next pocket world.

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace tevak2 {

struct LevelData;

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
