#pragma once

// Which blocks an opening may rest on and which cells it may occupy, as the
// portal placement asks of the world it is placed in.

#include <glm/vec3.hpp>

namespace tevak2 {

class World;

struct PortalSurface {
    const World* world = nullptr;
    bool anywhere = false;  // the portal-anywhere switch: any block, any cell
    bool panelOnly = false; // the test chambers: only their panels (and gel-coated walls)
};

// Whether an opening may rest on the block at a cell.
bool isPortalSurfaceCell(const PortalSurface& s, const glm::ivec3& cell);
// Whether an opening may occupy the cell.
bool isOpenCell(const PortalSurface& s, const glm::ivec3& cell);

} // namespace tevak2
