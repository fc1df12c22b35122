/*
 * Turns a block's sound material into a debris colour through a fixed table indexed by the
 * material's number.
 */
#include "world/BlockDebris.h"

#include "block/BlockRegistry.h"

#include <iterator>

namespace tevak2 {
namespace {

// Debris colour by SfxMaterial 0..12; anything above reads grey.
const glm::vec3 kDebrisColors[] = {
    {0.50f, 0.50f, 0.50f},
    {0.40f, 0.62f, 0.30f},
    {0.45f, 0.33f, 0.22f},
    {0.50f, 0.50f, 0.52f},
    {0.55f, 0.42f, 0.25f},
    {0.82f, 0.76f, 0.58f},
    {0.45f, 0.42f, 0.40f},
    {0.50f, 0.50f, 0.50f},
    {0.50f, 0.50f, 0.50f},
    {0.50f, 0.50f, 0.50f},
    {0.50f, 0.50f, 0.50f},
    {0.92f, 0.95f, 0.98f},
    {0.25f, 0.45f, 0.20f},
};
static_assert(std::size(kDebrisColors) == 13);

} // namespace

glm::vec3 blockParticleColor(BlockId block)
{
    const auto m = static_cast<size_t>(BlockRegistry::get(block).sfxMaterial);
    // Material 13 or above would read past the table, so it gets the grey that entry 0 also holds.
    return m < std::size(kDebrisColors) ? kDebrisColors[m] : glm::vec3(0.5f);
}

} // namespace tevak2
