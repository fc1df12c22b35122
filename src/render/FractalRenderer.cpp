/*
 * Draws the fractal as one full-screen triangle, handing the shader a camera position, three view
 * axes and the journey's state as uniforms. The pipeline comes from init, which must succeed
 * before render is called.
 */
#include "render/FractalRenderer.h"

#include "entity/Camera.h"
#include "render/FullScreenPass.h"
#include "util/Log.h"
#include "game/sidemodes/FractalJourney.h"

#include <glm/geometric.hpp>

namespace tevak2 {

bool FractalRenderer::init(rhi::Device& dev)
{
    device = &dev;
    pipeline = dev.createPipeline(fullScreenPipelineDesc("fractal"));
    if (pipeline.id == 0) {
        logError("fractal pipeline failed");
        return false;
    }
    return true;
}

void FractalRenderer::render(const Camera& camera, const glm::vec3& p, float aspect, const FractalJourney& journey,
                             bool reducedMotion)
{
    if (device == nullptr)
        return;
    const glm::vec3 f = glm::normalize(camera.front());
    // The cross product of f and world up, written out. It shrinks to zero when looking straight
    // up or down, where normalizing would divide by zero, so +x stands in.
    const glm::vec3 side(-f.z, 0.0f, f.x);
    const glm::vec3 r = glm::length(side) < 0.001f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::normalize(side);
    const glm::vec3 u = glm::normalize(glm::cross(r, f));
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(pipeline);
    // Maps blocks to fractal space, with height squeezed more than x and z: a player at (0, 32,
    // 36) lands at (0, 2.8, 0).
    enc.setUniformVec3("uCamPos", glm::vec3(p.x * 0.25f, (p.y - 32.0f) * 0.12f + 2.8f, p.z * 0.25f - 9.0f));
    enc.setUniformVec3("uCamForward", f);
    enc.setUniformVec3("uCamRight", r);
    enc.setUniformVec3("uCamUp", u);
    enc.setUniformFloat("uTime", journey.secondsInside());
    enc.setUniformFloat("uAspect", aspect);
    enc.setUniformFloat("uDissolve", journey.dissolution());
    enc.setUniformVec2("uDrop", journey.ball());
    enc.setUniformVec2("uVelocity", journey.ballVelocity());
    enc.setUniformFloat("uImpact", journey.edgeGlow());
    enc.setUniformFloat("uMotion", reducedMotion ? 0.15f : 1.0f);
    drawFullScreen(enc);
}

} // namespace tevak2
