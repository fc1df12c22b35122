#pragma once

// Players drawn from their skins. Declared with no effect until the skin
// renderer lands: every draw does nothing.

#include "player/SolMoveset.h"
#include "player/ViewBob.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

namespace rhi {
class Device;
}
class DynamicLightSet;
struct PlayerRagdollPose;
struct PlayerSkin;

// How a body moves this frame, for the walk cycle.
struct PlayerSkinGait {
    float speed = 0.0f;
    bool onGround = true;
    float verticalSpeed = 0.0f;
    bool sneaking = false;
    bool sprinting = false;
    bool sliding = false;
    bool crawling = false;
};

class PlayerSkinRenderer {
public:
    bool init(rhi::Device& device);
    void setActiveSkin(const PlayerSkin& skin);
    // Forgets every remote player's skin (a new session starts clean).
    void clearRemoteSkins();
    // Another player's checked skin, drawn for that player from now on.
    void setRemoteSkin(uint8_t player, const PlayerSkin& skin);
    void renderWorld(const glm::vec3& position, float yaw, const PlayerSkinGait& gait, float& walkPhase, float dt,
                     const glm::mat4& viewProj, float brightness, const DynamicLightSet& lights,
                     const PlayerSkin* skin, int model, const glm::vec3& bodySize, const SolPose* pose,
                     bool equipment);
    void renderRagdoll(const PlayerRagdollPose& pose, const glm::mat4& viewProj, float brightness,
                       const DynamicLightSet& lights, const PlayerSkin* skin, int model, bool first, bool equipment);
    void renderZuvovozWorld(const glm::vec3& position, float yaw, const PlayerSkinGait& gait, float& walkPhase,
                            float dt, const glm::mat4& viewProj, float brightness, const DynamicLightSet& lights,
                            const SolPose* pose, float scale);
    glm::mat4 worldHandMatrix(const glm::vec3& position, float yaw, const glm::vec3& bodySize, const SolPose& pose,
                              int model) const;
    float handItemSize(uint16_t item) const;
    // The first-person arm for a hand pose, or at an arm matrix (left: the left arm).
    void renderFirstPersonArm(float aspect, const HandPose& pose);
    void renderFirstPersonArmAt(float aspect, const glm::mat4& arm, bool left);
    glm::vec3 carriedBlockCenter(const glm::vec3& position, float bodyScale) const;
};

} // namespace tevak2
