#pragma once

// The flora pass of the active dimension: growth stages, tilled saplings turned
// back into seeds and ripe trees grown around the players. Main thread.

#include <glm/vec3.hpp>

namespace tevak2 {

class Dimension;
struct WorldSession;
struct WorldStepFacts;

// Relight and remesh the chunks around an edited cell.
void relightAround(Dimension& d, const glm::ivec3& cell);

// A client leaves its plants to its host.
void growPlants(WorldSession& w, Dimension& d, const WorldStepFacts& f);

} // namespace tevak2
