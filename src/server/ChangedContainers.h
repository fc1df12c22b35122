#pragma once

// The containers that machines changed since the host's last broadcast, each
// noted once. Main thread only.

#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <utility>
#include <vector>

namespace tevak2 {

struct WorldSession;

// Notes a container that machines changed, for the host's next broadcast (once each).
void noteChangedContainer(WorldSession& w, DimId dim, const glm::ivec3& cell);
// Appends the cell unless it is listed already.
void noteChangedContainer(std::vector<std::pair<DimId, glm::ivec3>>& list, DimId dim, const glm::ivec3& cell);

} // namespace tevak2
