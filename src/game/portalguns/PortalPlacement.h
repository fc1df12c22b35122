#pragma once

// Fitting an opening onto a block face or onto the side of an entity. The
// world is seen only through the two predicates of a PortalSurface; searches
// try a bounded grid of spots in one fixed order, so results are deterministic.

#include "collision/PortalOpening.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

enum class PortalPlacement : uint8_t { Placed = 0, Invalid = 1, BadSurface = 2, NoRoom = 3 };
// Free follows the aim point in 0.25 slides; BlockSnap snaps to the block grid.
enum class PortalPlacementMode : uint8_t { Free = 0, BlockSnap = 1 };

// The world as placement sees it: two predicates over a cell and the context
// handed back to both.
struct PortalSurface {
    bool (*holdsPortal)(const void* context, const glm::ivec3& cell) = nullptr;
    bool (*isClear)(const void* context, const glm::ivec3& cell) = nullptr;
    const void* context = nullptr;
};

// cell is the struck block, face the struck face's outward normal, aim the shot
// direction and upHint the shooter's camera up. Writes out only when placed; its
// address is left 0 for the caller.
PortalPlacement placePortal(PortalOpening& out, int dim, const glm::ivec3& cell, const glm::ivec3& face,
                            const glm::vec3& hit, const glm::vec3& aim, const PortalSurface& surface,
                            const glm::vec3& upHint = glm::vec3(0.0f, 1.0f, 0.0f),
                            PortalPlacementMode mode = PortalPlacementMode::Free);

// An opening on an entity's box (feet position, full size), carried by its net id.
PortalPlacement placePortalOnEntity(PortalOpening& out, int dim, uint32_t netId, const glm::vec3& entityPos,
                                    const glm::vec3& entitySize, const glm::vec3& hit, const glm::vec3& hitNormal,
                                    const glm::vec3& aim, const glm::vec3& upHint = glm::vec3(0.0f, 1.0f, 0.0f));

} // namespace tevak2
