// The no-op bodies of the liquid gun until it lands.

#include "collision/LiquidGun.h"

namespace tevak2 {

// The default contact has None for floor and wall, so the body touches no gel wherever it stands.
GelContact gelContactAt(const World& world, const glm::vec3& feet, float radius, float height)
{
    return {};
}

void stepGelBlobs(LiquidGunState&, World&, float, uint32_t, std::vector<GelSplat>&, std::vector<LiquidSplash>&,
                  const GelPortalRouter&)
{
}

// The empty list reports no changed cells, which holds because the world is not written.
std::vector<GelCellEdit> applyGelSplats(World&, const std::vector<GelSplat>&)
{
    return {};
}

void coatArmourWithLubricant(float& coat) {}

// state and lastBounce keep the caller's values.
GelAudioEvents gelAudioStep(GelAudioState& state, GelKind gel, bool onGround, float speed, float fallSpeed,
                            double clock, double& lastBounce)
{
    return {};
}

} // namespace tevak2
