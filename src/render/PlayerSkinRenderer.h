#pragma once

// Players drawn from their 64 x 64 skins as twelve textured boxes (six body
// parts and their overlays): in the world, the alternate character, ragdolls,
// remote players' skins and the first-person arm. One instance for the run,
// initialised once the device exists; main thread only.

#include "player/PlayerSkin.h"
#include "player/SolMoveset.h"
#include "player/ViewBob.h"
#include "render/Texture.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <map>

namespace tevak2 {

namespace rhi {
class Device;
class CommandEncoder;
}
class DynamicLightSet;
struct PlayerRagdollPose;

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

// The procedural pose of an ordinary player.
struct PlayerAnim {
    struct Motion {
        float speed = 0.0f;
        float verticalSpeed = 0.0f;
        bool onGround = true;
        bool sneaking = false;
        bool sprinting = false;
        bool sliding = false;
        bool crawling = false;
    };
    // phase: the stride phase in radians; time in seconds.
    static SolPose pose(const Motion& motion, float phase, float time);
};

using SkinHash = std::array<uint8_t, 16>;

class PlayerSkinRenderer {
public:
    struct ResolvedSkin {
        const Texture* texture = nullptr;
        PlayerSkin::Model model = PlayerSkin::Model::Classic;
    };

    static constexpr size_t kMaxRemoteSkins = 96;
    static constexpr float kSolBodyPivotY = 0.85f;
    static constexpr float kHandBlockSize = 0.42f;
    static constexpr float kHandToolSize = 0.95f;
    static constexpr float kCarriedBlockSize = 1.0f;

    PlayerSkinRenderer() = default;
    ~PlayerSkinRenderer();
    PlayerSkinRenderer(const PlayerSkinRenderer&) = delete;
    PlayerSkinRenderer& operator=(const PlayerSkinRenderer&) = delete;

    bool init(rhi::Device& device);
    void setActiveSkin(const PlayerSkin& skin);
    // A remote player's decoded skin whose hash the caller has checked.
    void setRemoteSkin(const SkinHash& hash, const PlayerSkin& skin);
    // Forgets every remote player's skin (a new session starts clean).
    void clearRemoteSkins();
    ResolvedSkin resolve(const SkinHash* hash, PlayerSkin::Model model) const;

    // skinHash null: the local player's skin. pose null: the procedural pose.
    void renderWorld(const glm::vec3& feet, float yaw, const PlayerSkinGait& gait, float& walkPhase, float dt,
                     const glm::mat4& viewProj, float light, const DynamicLightSet& lights, const SkinHash* skinHash,
                     PlayerSkin::Model model, const glm::vec3& scale, const SolPose* pose, bool prop);
    void renderResolvedWorld(const ResolvedSkin& skin, const glm::vec3& feet, float yaw, const PlayerSkinGait& gait,
                             float& walkPhase, float dt, const glm::mat4& viewProj, float light,
                             const DynamicLightSet& lights, const glm::vec3& scale, const SolPose* pose, bool prop);
    void renderRagdoll(const PlayerRagdollPose& pose, const glm::mat4& viewProj, float light,
                       const DynamicLightSet& lights, const SkinHash* skinHash, PlayerSkin::Model model, bool hideHead,
                       bool prop);
    void renderZuvovozWorld(const glm::vec3& feet, float yaw, const PlayerSkinGait& gait, float& walkPhase, float dt,
                            const glm::mat4& viewProj, float light, const DynamicLightSet& lights,
                            const SolPose* pose, float scale);
    void renderBooty(const glm::mat4& model, const glm::mat4& viewProj, float light, const DynamicLightSet& lights);

    // Posing.
    static glm::mat4 poseRootMatrix(const glm::vec3& feet, float yaw, const glm::vec3& scale, const SolPose& pose);
    glm::mat4 partMatrix(const glm::mat4& root, int part, bool overlay, PlayerSkin::Model model,
                         const SolPose& pose) const;
    static glm::mat4 worldHandMatrix(const glm::vec3& feet, float yaw, const glm::vec3& scale, const SolPose& pose,
                                     PlayerSkin::Model model);
    static float handItemSize(uint16_t item);
    static glm::vec3 carriedBlockCenter(const glm::vec3& feet, float scale);

    // The first-person arm for a hand pose, or hanging from a hand frame.
    static glm::mat4 firstPersonArmMatrix(PlayerSkin::Model model, const HandPose& pose);
    static glm::mat4 firstPersonArmAtMatrix(PlayerSkin::Model model, const glm::mat4& frame);
    void renderFirstPersonArm(float aspect, const HandPose& pose);
    // The arm's opaque and translucent pipelines, without the material, patterns
    // and lights it never uses; the full pipeline stands in for one that failed.
    rhi::PipelineHandle armPipelines[2];
    void renderFirstPersonArmAt(float aspect, const glm::mat4& frame, bool left);

    const PlayerSkin& activeSkin() const { return active; }
    size_t remoteSkinCount() const { return remoteSkins.size(); }
    bool alternateSkinLoaded() const { return alternateLoaded; }

private:
    void bindCommon(rhi::CommandEncoder& encoder, rhi::PipelineHandle pipeline, const Texture& skin,
                    const glm::mat4& viewProj, float light, const DynamicLightSet* lights) const;
    rhi::BufferHandle meshOf(PlayerSkin::Model model) const
    {
        return model == PlayerSkin::Model::Slim ? slimMesh : classicMesh;
    }
    void drawArm(float aspect, const glm::mat4& arm, bool left);

    rhi::Device* device = nullptr;
    rhi::PipelineHandle opaquePipeline, translucentPipeline;
    rhi::BufferHandle classicMesh, slimMesh, propMesh, softBuffer;
    uint32_t propVertexCount = 0;
    Texture defaultTexture, activeTexture, alternateTexture;
    std::map<SkinHash, Texture> remoteSkins;
    std::deque<SkinHash> remoteOrder; // oldest first
    PlayerSkin defaults, active, alternate;
    SkinHash defaultHash{}, activeHash{}; // kept so that resolving costs no hashing
    bool alternateLoaded = false;
};

} // namespace tevak2
