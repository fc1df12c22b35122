/*
 * Stamps chambers into a world, lets one gel blob fall through the real blob stepper, and supplies
 * the cell tests and portal hook such runs need. A router from routeThroughPair can serve as the
 * hook of dropFromSource, which hands it on to stepGelBlobs. The callbacks reach the caller's
 * world and portal pair by pointer or reference, so both must outlive them.
 */
#include "selftest/CrucibleWorlds.h"

#include "block/BlockRegistry.h"
#include "collision/PortalOpening.h"
#include "game/portalguns/PortalFluid.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <vector>

namespace tevak2 {

void buildCrucibleChamber(World& world, int k)
{
    const crucible::Chamber& c = crucible::chamber(k);
    // Only y is clamped: a box from -4 to 300 is walked from 0 to 255.
    for (int y = std::max(c.lo.y, 0); y <= std::min(c.hi.y, 255); ++y)
        for (int z = c.lo.z; z <= c.hi.z; ++z)
            for (int x = c.lo.x; x <= c.hi.x; ++x) {
                uint8_t state = 0;
                const BlockId b = crucible::blockAt(x, y, z, state);
                if (b != BlockId::Air)
                    world.setBlockWithState(x, y, z, b, state);
            }
    // The stamped chunks count as generated, so bodies move through them.
    for (int cx = c.lo.x >> 4; cx <= c.hi.x >> 4; ++cx)
        for (int cz = c.lo.z >> 4; cz <= c.hi.z >> 4; ++cz)
            world.getOrCreateChunk(ChunkPos{cx, cz})->setState(Chunk::State::Stitched);
}

glm::vec3 dropFromSource(World& world, const crucible::GelSource& source, const GelPortalRouter* hook, float* time)
{
    LiquidGunState state;
    GelBlob drip;
    drip.pos = source.pos + glm::vec3(0.04f, 0.0f, -0.128f);
    drip.vel = glm::normalize(source.dir) * 2.0f;
    drip.gel = static_cast<GelKind>(source.gel);
    drip.mode = source.gel;
    drip.life = crucible::kPipeDripLife;
    drip.radius = 0.11f;
    drip.gravity = 16.0f;
    drip.maxSpeed = crucible::kPipeDripSpeed;
    state.blobs.push_back(drip);
    std::vector<GelSplat> splats;
    std::vector<LiquidSplash> splashes;
    // Counting from 1 makes a hit in the first step report 1/60 s, and one in the last 1200/60 =
    // 20 s.
    for (uint32_t frame = 1; frame <= 1200 && !state.blobs.empty(); ++frame) {
        splats.clear();
        splashes.clear();
        stepGelBlobs(state, world, 1.0f / 60.0f, frame, splats, &splashes, hook);
        // Splashes not flagged big are passed over and the run goes on.
        for (const LiquidSplash& s : splashes)
            if (s.big) {
                if (time)
                    *time = static_cast<float>(frame) / 60.0f;
                return s.pos;
            }
    }
    return {0.0f, -2000.0f, 0.0f};
}

bool panelWall(const void* context, const glm::ivec3& cell)
{
    // The context is the address of a World pointer, hence two dereferences.
    const World& w = **static_cast<const World* const*>(context);
    return w.getBlock(cell.x, cell.y, cell.z) == BlockId::CruciblePanel;
}

bool openCell(const void* context, const glm::ivec3& cell)
{
    const World& w = **static_cast<const World* const*>(context);
    return !BlockRegistry::get(w.getBlock(cell.x, cell.y, cell.z)).solid;
}

GelPortalRouter routeThroughPair(const PortalPair& pair)
{
    // The pair is captured by reference, so the router sees later changes to its openings.
    return [&pair](const glm::vec3& from, const glm::vec3& to, glm::vec3& pos, glm::mat3& rotation) {
        for (int side = 0; side < 2; ++side) {
            const PortalOpening& a = pair.p[side];
            const PortalOpening& b = pair.p[1 - side];
            float t = 0.0f;
            // Side 0 is tried first and wins if the segment crosses both openings.
            if (!a.open || !b.open || !portalCrossed(a, from, to, t))
                continue;
            const glm::mat4 link = portalLink(a, b);
            const glm::vec3 crossing = from + (to - from) * t;
            // The exit point is moved 0.05 along the exit normal, off the plane of the opening.
            pos = glm::vec3(link * glm::vec4(crossing, 1.0f)) + 0.05f * b.normal;
            rotation = glm::mat3(link);
            return GelPortalResult::Routed;
        }
        return GelPortalResult::None;
    };
}

} // namespace tevak2
