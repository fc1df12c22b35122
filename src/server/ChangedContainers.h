#pragma once

// The containers that machines changed since the host's last broadcast, each
// noted once. Main thread only.

#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

struct WorldSession;

// A changed container of a world: its dimension and group (a dungeon run's id or
// a pocket's address, 0 for a shared dimension) name the world.
struct ChangedContainer {
    DimId dim{};
    uint32_t group = 0;
    glm::ivec3 cell{0};
    bool operator==(const ChangedContainer&) const = default;
};

// Notes a container that machines changed, for the host's next broadcast (once each).
void noteChangedContainer(WorldSession& w, DimId dim, uint32_t group, const glm::ivec3& cell);
// Appends the cell unless it is listed already.
void noteChangedContainer(std::vector<ChangedContainer>& list, DimId dim, uint32_t group, const glm::ivec3& cell);

} // namespace tevak2
