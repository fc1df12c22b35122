/*
 * Weighs a thrown thing by block hardness and material, or by a mob's volume, and multiplies that
 * by the clamped speed ratio.
 */
#include "entity/ThrowDamage.h"

#include "block/BlockRegistry.h"

#include <algorithm>

namespace tevak2 {

namespace {

float speedFactor(float speed) { return std::clamp(speed / kThrowRefSpeed, kThrowScaleMin, kThrowScaleMax); }

float materialFactor(SfxMaterial m)
{
    switch (static_cast<int>(m)) {
    case 3:
    case 8: return 1.15f;
    case 5:
    case 6:
    case 11: return 0.8f;
    case 7: return 0.6f;
    case 12:
    case 13:
    case 14: return 0.45f;
    default: return 1.0f;
    }
}

} // namespace

float thrownBlockMass(BlockId block)
{
    const BlockDef& def = BlockRegistry::get(block);
    if (def.shape == BlockShape::Empty)
        return 0.0f;
    float h = def.hardness;
    // Negative hardness counts as the hardest, like values above 12, so the mass stops at 12.8
    // before the material factor. Hardness 2 with factor 1 weighs 3.3 and deals 6.6 at speed 36.
    if (h > 12.0f || h < 0.0f)
        h = 12.0f;
    return (1.4f + 0.95f * h) * materialFactor(def.sfxMaterial);
}

float thrownBlockDamage(BlockId block, float speed)
{
    const float mass = thrownBlockMass(block);
    return mass <= 0.0f ? 0.0f : mass * speedFactor(speed);
}

float thrownMobDamage(float bodyVolume, float speed)
{
    return (1.2f + 1.6f * std::clamp(bodyVolume, 0.05f, 12.0f)) * speedFactor(speed);
}

} // namespace tevak2
