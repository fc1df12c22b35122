// No-op bodies of the skin renderer until it lands.

#include "render/PlayerSkinRenderer.h"

namespace tevak2 {

// Keeps no device and creates nothing, but reports success, so a caller that checks the result
// carries on.
bool PlayerSkinRenderer::init(rhi::Device& device)
{
    return true;
}

void PlayerSkinRenderer::setActiveSkin(const PlayerSkin& skin) {}

void PlayerSkinRenderer::clearRemoteSkins() {}

void PlayerSkinRenderer::setRemoteSkin(uint8_t player, const PlayerSkin& skin) {}

// Draws nothing and leaves walkPhase at the caller's value, so the stride does not advance through
// this call.
void PlayerSkinRenderer::renderWorld(const glm::vec3& position, float yaw, const PlayerSkinGait& gait,
                                     float& walkPhase, float dt, const glm::mat4& viewProj, float brightness,
                                     const DynamicLightSet& lights, const PlayerSkin* skin, int model,
                                     const glm::vec3& bodySize, const SolPose* pose, bool equipment)
{
}

void PlayerSkinRenderer::renderRagdoll(const PlayerRagdollPose& pose, const glm::mat4& viewProj, float brightness,
                                       const DynamicLightSet& lights, const PlayerSkin* skin, int model, bool first,
                                       bool equipment)
{
}

void PlayerSkinRenderer::renderZuvovozWorld(const glm::vec3& position, float yaw, const PlayerSkinGait& gait,
                                            float& walkPhase, float dt, const glm::mat4& viewProj, float brightness,
                                            const DynamicLightSet& lights, const SolPose* pose, float scale)
{
}

// The identity matrix ignores position, yaw and pose: anything placed with it stays at the origin,
// unturned and unscaled.
glm::mat4 PlayerSkinRenderer::worldHandMatrix(const glm::vec3& position, float yaw, const glm::vec3& bodySize,
                                              const SolPose& pose, int model) const
{
    return glm::mat4(1.0f);
}

// The same factor for every item, so a size multiplied by it does not change.
float PlayerSkinRenderer::handItemSize(uint16_t item) const
{
    return 1.0f;
}

void PlayerSkinRenderer::renderFirstPersonArm(float aspect, const HandPose& pose) {}

void PlayerSkinRenderer::renderFirstPersonArmAt(float aspect, const glm::mat4& arm, bool left) {}

// Returns the given position itself, with no lift or offset; bodyScale has no effect on it.
glm::vec3 PlayerSkinRenderer::carriedBlockCenter(const glm::vec3& position, float bodyScale) const
{
    return position;
}

} // namespace tevak2
