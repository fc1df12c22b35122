/*
 * Draws players from a skin texture and a mesh of twelve cuboids, either standing in a pose or as
 * the six bodies of a ragdoll. renderWorld turns a skin hash into a texture and arm model and
 * passes them to renderResolvedWorld, which poses the parts; renderRagdoll takes its transforms
 * from the simulated bodies instead. Both make two passes, the opaque skin and then the
 * translucent overlay, and call bindCommon at the start of each. The vertex offsets rely on the
 * part order in buildSkinMesh. Commands go to the device's current encoder, so init must have
 * succeeded first.
 */
#include "render/PlayerSkinRenderer.h"

#include "player/PlayerRagdoll.h"
#include "render/DynamicLights.h"
#include "render/MobRenderer.h"
#include "render/PlayerSkinMesh.h"
#include "render/SoftbodyTriangle.h"
#include "render/rhi/Rhi.h"
#include "softbody/SoftbodyLattice.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <chrono>

namespace tevak2 {

namespace {

// Seconds since the first player was drawn, for the idle and falling motions.
float skinAnimationSeconds()
{
    using Clock = std::chrono::steady_clock;
    // Set on the first call and kept, so the first result is close to zero. A steady clock does
    // not jump when the system time is changed.
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<float>(Clock::now() - start).count();
}

// CPU copies of the meshes that init uploads, both built on the first call. renderRagdoll reads
// face corners from them to subdivide a soft body; buildSkinMesh makes both copies, so the same
// vertex offsets fit either.
const std::vector<SkinVertex>& cpuSkinMesh(PlayerSkin::Model model)
{
    static const std::vector<SkinVertex> classic = buildSkinMesh(false);
    static const std::vector<SkinVertex> slim = buildSkinMesh(true);
    return model == PlayerSkin::Model::Slim ? slim : classic;
}

// The product acts right to left: stretch in the body's own axes, then rotation, then the move to
// the centre. The body's size is left out, so renderRagdoll multiplies it in for the unit cuboids,
// while the prop uses the frame without it.
glm::mat4 ragdollFrame(const PlayerRagdollPose::Body& b)
{
    return glm::translate(glm::mat4(1.0f), b.center) * glm::mat4_cast(b.rotation) * glm::mat4(b.stretch);
}

} // namespace

// Sets the state shared by one pass. uMVP carries just the view and projection; the caller still
// has to bind a vertex buffer and set uModel before drawing.
void PlayerSkinRenderer::bindCommon(rhi::CommandEncoder& enc, rhi::PipelineHandle pipeline, const Texture& skin,
                                    const glm::mat4& viewProj, float light, const DynamicLightSet* lights) const
{
    enc.bindPipeline(pipeline);
    // Comes before the uniforms below, so that their values stand over whatever the reset writes.
    MobRenderer::resetMaterial(enc);
    enc.setUniformMat4("uMVP", viewProj);
    enc.setUniformInt("uTextured", 2);
    enc.setUniformFloat("uLayer", 0.0f);
    enc.setUniformVec4("uColor", glm::vec4(1.0f));
    enc.setUniformVec3("uAccent", glm::vec3(0.0f));
    enc.setUniformInt("uPattern", 0);
    enc.setUniformFloat("uLight", light);
    enc.setUniformVec3("uFog", glm::vec3(0.0f));
    enc.setUniformFloat("uFogAmt", 0.0f);
    enc.bindTexture(1, skin.handle, {});
    // Names the unit bound on the line above, so the two numbers have to change together.
    enc.setUniformInt("uEntityTexture", 1);
    if (lights != nullptr)
        lights->upload(enc, glm::vec3(0.0f));
    else
        enc.setUniformInt("uDynLightCount", 0);
}

void PlayerSkinRenderer::renderWorld(const glm::vec3& feet, float yaw, const PlayerSkinGait& gait, float& walkPhase,
                                     float dt, const glm::mat4& viewProj, float light, const DynamicLightSet& lights,
                                     const SkinHash* skinHash, PlayerSkin::Model model, const glm::vec3& scale,
                                     const SolPose* pose, bool prop)
{
    renderResolvedWorld(resolve(skinHash, model), feet, yaw, gait, walkPhase, dt,
                        viewProj, light, lights, scale, pose, prop);
}

void PlayerSkinRenderer::renderResolvedWorld(const ResolvedSkin& skin, const glm::vec3& feet, float yaw,
                                             const PlayerSkinGait& gait, float& walkPhase, float dt,
                                             const glm::mat4& viewProj, float light, const DynamicLightSet& lights,
                                             const glm::vec3& scale, const SolPose* pose, bool prop)
{
    // Returning here also leaves walkPhase as it was, so the stride does not advance while nothing
    // can be drawn.
    if (device == nullptr || opaquePipeline.id == 0 || skin.texture == nullptr)
        return;
    const float seconds = skinAnimationSeconds();
    // The stride phase stands still in the air and moves on the ground even at rest, by 3 radians
    // a second. At speed 4 it gains 4 * 2.1 + 3 = 11.4 a second, and speeds above 8 add no more.
    if (gait.onGround)
        walkPhase += dt * (std::clamp(gait.speed, 0.0f, 8.0f) * 2.1f + 3.0f);
    // Filled by position in Motion's order, where verticalSpeed comes second; PlayerSkinGait has
    // onGround there.
    PlayerAnim::Motion motion{gait.speed,    gait.verticalSpeed, gait.onGround, gait.sneaking,
                              gait.sprinting, gait.sliding,      gait.crawling};
    // A given pose replaces the procedural one completely, though walkPhase has still advanced
    // above.
    const SolPose posed = pose != nullptr ? *pose : PlayerAnim::pose(motion, walkPhase, seconds);
    const glm::mat4 root = poseRootMatrix(feet, yaw, scale, posed);
    rhi::CommandEncoder& enc = device->currentEncoder();
    // The base goes first because it writes depth; the overlay then blends over it and tests depth
    // without writing.
    for (int layer = 0; layer < 2; ++layer) {
        bindCommon(enc, layer == 0 ? opaquePipeline : translucentPipeline, *skin.texture, viewProj, light, &lights);
        enc.bindVertexBuffer(meshOf(skin.model));
        for (int k = 0; k < 6; ++k) {
            enc.setUniformMat4("uModel", partMatrix(root, k, layer == 1, skin.model, posed));
            // Base parts start at vertex 0 and overlays at 6 * 36 = 216. The overlay of part 2,
            // for example, starts at 216 + 72 = 288.
            enc.draw(36, static_cast<uint32_t>(216 * layer + 36 * k));
        }
    }
    if (prop)
        renderBooty(glm::rotate(glm::translate(root, glm::vec3(0, 0.7875f, -0.1378125f)), glm::radians(-8.0f),
                                glm::vec3(1, 0, 0)),
                    viewProj, light, lights);
}

void PlayerSkinRenderer::renderZuvovozWorld(const glm::vec3& feet, float yaw, const PlayerSkinGait& gait,
                                            float& walkPhase, float dt, const glm::mat4& viewProj, float light,
                                            const DynamicLightSet& lights, const SolPose* pose, float scale)
{
    // Falls back to the default skin if the alternate image did not load or its texture was not
    // created. The arm model is taken from the same skin as the texture, so the mesh and the
    // pixels agree.
    const ResolvedSkin skin = alternateLoaded && alternateTexture.handle.id != 0
                                  ? ResolvedSkin{&alternateTexture, alternate.model}
                                  : ResolvedSkin{&defaultTexture, defaults.model};
    renderResolvedWorld(skin, feet, yaw, gait, walkPhase, dt, viewProj, light, lights, glm::vec3(scale), pose, false);
}

void PlayerSkinRenderer::renderBooty(const glm::mat4& model, const glm::mat4& viewProj, float light,
                                     const DynamicLightSet& lights)
{
    if (device == nullptr || propMesh.id == 0 || propVertexCount == 0)
        return;
    rhi::CommandEncoder& enc = device->currentEncoder();
    // bindCommon turns texturing on, so the plain colours below have to be set after it.
    bindCommon(enc, opaquePipeline, defaultTexture, viewProj, light, &lights);
    enc.setUniformInt("uTextured", 0);
    enc.setUniformInt("uPattern", 0);
    enc.setUniformVec4("uColor", glm::vec4(0.89f, 0.54f, 0.52f, 1.0f));
    enc.setUniformVec3("uAccent", glm::vec3(0.78f, 0.36f, 0.4f));
    enc.bindVertexBuffer(propMesh);
    enc.setUniformMat4("uModel", model);
    enc.draw(propVertexCount, 0);
}

void PlayerSkinRenderer::renderRagdoll(const PlayerRagdollPose& pose, const glm::mat4& viewProj, float light,
                                       const DynamicLightSet& lights, const SkinHash* skinHash,
                                       PlayerSkin::Model model, bool hideHead, bool prop)
{
    if (device == nullptr || opaquePipeline.id == 0)
        return;
    const ResolvedSkin skin = resolve(skinHash, model);
    rhi::CommandEncoder& enc = device->currentEncoder();
    // Kept between calls so that its storage is reused; it is cleared for each soft body.
    thread_local std::vector<SkinVertex> soft;
    for (int layer = 0; layer < 2; ++layer) {
        // Overlays are drawn 6 percent larger about the body's centre, which keeps them clear of
        // the base surface.
        const float f = layer == 0 ? 1.0f : 1.06f;
        bindCommon(enc, layer == 0 ? opaquePipeline : translucentPipeline, *skin.texture, viewProj, light, &lights);
        enc.bindVertexBuffer(meshOf(skin.model));
        for (int i = 0; i < 6; ++i) {
            if (i == 0 && hideHead)
                continue;
            const PlayerRagdollPose::Body& b = pose.body[static_cast<size_t>(i)];
            const int k = i + 6 * layer;
            // A body without a lattice, or a missing soft buffer, is drawn as a rigid cuboid from
            // the static mesh.
            if (b.lattice == nullptr || softBuffer.id == 0) {
                enc.setUniformMat4("uModel", glm::scale(ragdollFrame(b), f * b.size));
                enc.draw(36, static_cast<uint32_t>(36 * k));
                continue;
            }
            soft.clear();
            const std::vector<SkinVertex>& mesh = cpuSkinMesh(skin.model);
            const bool fuzzy = softbodyTune().fuzzy && layer == 0;
            for (int face = 0; face < 6; ++face) {
                // skinQuad emits corners 0, 1, 2, 0, 2, 3, so offsets 0, 1 and 5 are corner 0 and
                // its two neighbours. They span the whole face, and corner 2 is not needed.
                const SkinVertex& A = mesh[static_cast<size_t>(36 * k + 6 * face)];
                const SkinVertex& B = mesh[static_cast<size_t>(36 * k + 6 * face + 1)];
                const SkinVertex& D = mesh[static_cast<size_t>(36 * k + 6 * face + 5)];
                // Finds the point at fractions s and t along the face's two edges, with matching
                // texture coordinates, and bends it through the lattice. The result is taken
                // relative to the body's centre, so that f swells the overlay about that centre;
                // uModel adds the centre back.
                auto at = [&](float s, float t, glm::vec2& uv) {
                    const glm::vec3 pa(A.x, A.y, A.z), pb(B.x, B.y, B.z), pd(D.x, D.y, D.z);
                    uv = glm::vec2(A.u, A.v) + s * (glm::vec2(B.u, B.v) - glm::vec2(A.u, A.v)) +
                         t * (glm::vec2(D.u, D.v) - glm::vec2(A.u, A.v));
                    return (b.lattice->deformPoint(pa + s * (pb - pa) + t * (pd - pa)) - b.center) * f;
                };
                // Splits each face into 4 x 4 cells of two triangles, so a flat cuboid side can
                // follow the lattice's bend.
                for (int row = 0; row < 4; ++row)
                    for (int col = 0; col < 4; ++col) {
                        const float s0 = 0.25f * static_cast<float>(col), t0 = 0.25f * static_cast<float>(row);
                        glm::vec2 u00, u10, u11, u01;
                        const glm::vec3 p00 = at(s0, t0, u00), p10 = at(s0 + 0.25f, t0, u10);
                        const glm::vec3 p11 = at(s0 + 0.25f, t0 + 0.25f, u11), p01 = at(s0, t0 + 0.25f, u01);
                        // Numbers the triangles without repeats inside a layer: 6 faces * 32
                        // triangles give 192 per body. Body 1, face 2, row 3, column 1 gives 18 +
                        // 192 + 64 + 24 + 2 = 300, so its pair is 299 and 300.
                        const uint32_t n = static_cast<uint32_t>(18 + 192 * i + 32 * face + 8 * row + 2 * col);
                        softbodyTriangle(soft, p00, p10, p11, u00, u10, u11, fuzzy, n - 1);
                        softbodyTriangle(soft, p00, p11, p01, u00, u11, u01, fuzzy, n);
                    }
            }
            device->updateBuffer(softBuffer, soft.data(), soft.size() * sizeof(SkinVertex));
            enc.bindVertexBuffer(softBuffer);
            enc.setUniformMat4("uModel", glm::translate(glm::mat4(1.0f), b.center));
            enc.draw(static_cast<uint32_t>(soft.size()), 0);
            // Later rigid bodies in this pass read from the static mesh, so it has to be bound
            // again.
            enc.bindVertexBuffer(meshOf(skin.model));
        }
    }
    if (prop) {
        const PlayerRagdollPose::Body& torso = pose.body[1];
        renderBooty(glm::rotate(glm::translate(ragdollFrame(torso),
                                               glm::vec3(0, -0.28f * torso.size.y, -0.62f * torso.size.z)),
                                glm::radians(-8.0f), glm::vec3(1, 0, 0)),
                    viewProj, light, lights);
    }
}

} // namespace tevak2
