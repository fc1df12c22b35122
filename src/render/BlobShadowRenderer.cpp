/*
 * Searches down from a position for solid ground and queues one flat quad just above it, weaker
 * the higher the position is.
 */
#include "render/BlobShadowRenderer.h"

#include "block/BlockRegistry.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

void BlobShadowRenderer::add(const World& world, const glm::vec3& position, float radius)
{
    const float top = std::floor(position.y + 0.01f);
    // The negated comparison also rejects a NaN height, before the casts to int.
    if (!(top >= 0.0f) || !std::isfinite(position.x) || !std::isfinite(position.z))
        return;
    const int y0 = static_cast<int>(std::min(top, 1.0e6f));
    const int x = static_cast<int>(std::floor(position.x));
    const int z = static_cast<int>(std::floor(position.z));
    int ground = -1;
    for (int y = y0; y >= std::max(y0 - 5, 0); --y) {
        if (BlockRegistry::get(world.getBlock(x, y, z)).solid) {
            ground = y;
            break;
        }
    }
    if (ground < 0)
        return;
    const float h = position.y - static_cast<float>(ground + 1);
    // Two blocks up gives 0.6, and about 4.9 reaches the cut-off. A position sunk into the ground
    // keeps full strength.
    const float strength = h > 0.0f ? 1.0f - h / 5.0f : 1.0f;
    if (strength <= 0.02f)
        return;
    const float r = std::clamp(radius * 0.9f, 0.35f, 1.6f);
    const glm::vec3 centre(position.x, static_cast<float>(ground + 1) + 0.02f, position.z);
    batch.addQuad(centre, glm::vec3(r, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, r), strength);
}

} // namespace tevak2
