#pragma once

// Which blocks an opening may rest on and which cells it may occupy, as the
// portal placement asks of the world it is placed in.

#include "game/portalguns/PortalPlacement.h"

#include <glm/vec3.hpp>

namespace tevak2 {

class World;

// The world a placement looks at, with the switches that widen or narrow it.
struct PortalSurfaceContext {
    const World* world = nullptr;
    bool anywhere = false;  // the portal-anywhere switch: any block, any cell
    bool panelOnly = false; // the test chambers: only their panels (and gel-coated walls)
};

// Whether an opening may rest on the block at a cell.
bool isPortalSurfaceCell(const PortalSurfaceContext& s, const glm::ivec3& cell);
// Whether an opening may occupy the cell.
bool isOpenCell(const PortalSurfaceContext& s, const glm::ivec3& cell);

// The placement's two tests over a context, which must outlive the surface.
PortalSurface portalSurfaceOf(const PortalSurfaceContext& context);

} // namespace tevak2
