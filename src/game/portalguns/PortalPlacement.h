#pragma once

// Fitting an opening onto a block face. Declared with no effect until the portal
// gun lands: nothing fits.

#include "collision/PortalOpening.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

enum class PortalPlacement : uint8_t { Placed = 0, Invalid = 1, BadSurface = 2, NoRoom = 3 };
enum class PortalPlacementMode : uint8_t { Free = 0, BlockSnap = 1 };

// The world as placement sees it: two predicates over a cell and the context
// handed back to both.
struct PortalSurface {
    bool (*holdsPortal)(const void* context, const glm::ivec3& cell) = nullptr;
    bool (*isClear)(const void* context, const glm::ivec3& cell) = nullptr;
    const void* context = nullptr;
};

// Writes out only when placed; its address is left 0 for the caller.
PortalPlacement placePortal(PortalOpening& out, int dim, const glm::ivec3& cell, const glm::ivec3& face,
                            const glm::vec3& hit, const glm::vec3& aim, const PortalSurface& surface,
                            const glm::vec3& upHint, PortalPlacementMode mode);

} // namespace tevak2
