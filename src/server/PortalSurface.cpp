/*
 * Decides which cells can hold a portal and which count as open, and bundles both tests with their
 * context into a PortalSurface. The context selects the rule: anywhere takes any block but air,
 * panelOnly takes one block type, and otherwise a solid, opaque cube is needed.
 */
#include "server/PortalSurface.h"

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "world/World.h"

namespace tevak2 {

namespace {

// Conversion gel lies on a wall's face; its state's low three bits name the face.
bool gelOnFace(const World& w, const glm::ivec3& c)
{
    struct Side {
        glm::ivec3 offset;
        uint8_t states[3];
        int count;
    };
    static const Side kSides[] = {
        {{1, 0, 0}, {2}, 1},  {{-1, 0, 0}, {3}, 1}, {{0, 1, 0}, {6, 7, 0}, 3},
        {{0, -1, 0}, {1}, 1}, {{0, 0, 1}, {4}, 1},  {{0, 0, -1}, {5}, 1},
    };
    for (const Side& side : kSides) {
        const glm::ivec3 n = c + side.offset;
        if (w.getBlock(n.x, n.y, n.z) != BlockId::ConversionGel)
            continue;
        // The mask drops the higher bits, so state 13 reads as face 5. The neighbour above matches
        // three values: 6, 7 and 0.
        const uint8_t face = w.getBlockState(n.x, n.y, n.z) & 7u;
        for (int i = 0; i < side.count; ++i)
            if (face == side.states[i])
                return true;
    }
    return false;
}

} // namespace

bool isPortalSurfaceCell(const PortalSurfaceContext& s, const glm::ivec3& c)
{
    if (s.world == nullptr)
        return false;
    const BlockId b = s.world->getBlock(c.x, c.y, c.z);
    if (s.anywhere)
        return b != BlockId::Air;
    const BlockDef& def = BlockRegistry::get(b);
    const bool wall = def.solid && def.shape == BlockShape::Cube && !def.liquid;
    // Tested ahead of panelOnly and opacity, so gel makes a solid cube usable under either rule.
    if (wall && gelOnFace(*s.world, c))
        return true;
    if (s.panelOnly)
        return b == BlockId::CruciblePanel;
    return wall && def.opaque;
}

bool isOpenCell(const PortalSurfaceContext& s, const glm::ivec3& c)
{
    if (s.anywhere)
        return true;
    return s.world != nullptr && !s.world->isSolid(c.x, c.y, c.z);
}

PortalSurface portalSurfaceOf(const PortalSurfaceContext& context)
{
    PortalSurface surface;
    surface.holdsPortal = [](const void* c, const glm::ivec3& cell) {
        return isPortalSurfaceCell(*static_cast<const PortalSurfaceContext*>(c), cell);
    };
    surface.isClear = [](const void* c, const glm::ivec3& cell) {
        return isOpenCell(*static_cast<const PortalSurfaceContext*>(c), cell);
    };
    // Only the address is kept, so the context must outlive the returned surface.
    surface.context = &context;
    return surface;
}

} // namespace tevak2
