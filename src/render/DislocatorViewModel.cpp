/*
 * Draws the held gun and, while the vial is detached, the vial in the left hand. The projection is
 * used with no view matrix, so both poses are relative to an eye at the origin. Fog and dynamic
 * lights are switched off and light is set to full, so the surroundings don't tint the model.
 */
#include "render/MobRenderer.h"

#include "render/GunModels.h"
#include "render/GunPainter.h"
#include "render/rhi/Rhi.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tevak2 {

void MobRenderer::renderDislocatorViewmodel(float aspect, const DislocatorPose& pose, const Texture& itemAtlas)
{
    if (device == nullptr || opaquePipeline.id == 0)
        return;
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(opaquePipeline);
    resetMaterial(enc);
    const glm::mat4 proj = glm::perspective(glm::radians(70.0f), aspect, 0.01f, 10.0f);
    enc.setUniformMat4("uMVP", proj);
    enc.setUniformVec3("uFog", glm::vec3(0.0f));
    enc.setUniformFloat("uFogAmt", 0.0f);
    enc.setUniformFloat("uLight", 1.0f);
    enc.setUniformInt("uDynLightCount", 0);
    enc.bindTexture(0, itemAtlas.handle, {});
    enc.setUniformInt("uAtlas", 0);
    enc.setUniformInt("uEntityTexture", 1);
    const GunDrawContext ctx{proj, glm::vec3(0.0f), 1.0f, opaquePipeline, nullptr};
    // drawGunModel takes no look argument, so the pose's look sits in the member for this one
    // call. The old value goes back before the early return below.
    const DislocatorLook saved = dislocatorLook;
    dislocatorLook = pose.look;
    drawGunModel(enc, glm::scale(pose.gun.matrix(), glm::vec3(0.55f)), 974, ctx, 0.0f, false);
    dislocatorLook = saved;
    if (pose.look.vialAttached)
        return;
    // The vial rides in the left hand while it is out of the gun.
    enc.setUniformInt("uMaterial", 1);
    enc.setUniformVec3("uEye", glm::vec3(0.0f));
    GunPainter painter;
    painter.encoder = &enc;
    painter.buffers = &gunBuffers;
    painter.counts = &gunVertexCounts;
    // The same 0.55 scale as the gun keeps the vial in proportion to it.
    painter.base = glm::scale(pose.leftHand.matrix(), glm::vec3(0.55f));
    drawDislocatorVial(painter, pose.look.vialLevel);
    painter.flushGlass(gunGlassPipeline, proj, glm::vec3(0.0f), 1.0f, nullptr, opaquePipeline);
    resetMaterial(enc);
    enc.bindVertexBuffer(cubeMesh);
}

} // namespace tevak2
