/*
 * Resolves a drawn frame from an off-screen target to the back buffer, picking one of five shader
 * variants by the frame's values. init comes first, then ensureSize and setOutputSize supply the
 * two sizes that pipelineFor compares. The scene is drawn into the target, and resolve gathers the
 * glow from it, if wanted, before the final pass reads both. A variant that could not be made
 * keeps id 0, and pipelineFor steps back to a fuller one.
 */
#include "render/PostFX.h"

#include "render/FullScreenPass.h"
#include "util/PassClock.h"

namespace tevak2 {

bool PostFX::init(rhi::Device& dev)
{
    device = &dev;
    rhi::PipelineDesc d = fullScreenPipelineDesc("post");
    d.tag = 1;
    pipeline = dev.createPipeline(d);
    if (pipeline.id == 0)
        return false;
    // The same description is reused with other defines. A failure from here on does not fail
    // init, because the users of these handles test for id 0 and fall back.
    d.defines = {"LEAN"};
    leanPipeline = dev.createPipeline(d);
    d.defines = {"LEAN", "EXACT"};
    exactPipeline = dev.createPipeline(d);
    d.defines = {"LEAN", "PLAIN"};
    plainPipeline = dev.createPipeline(d);
    d.defines = {"LEAN", "EXACT", "PLAIN"};
    plainExactPipeline = dev.createPipeline(d);
    target = dev.createRenderTarget({0, 0, rhi::TextureFormat::RGB8, true});
    rhi::PipelineDesc g = fullScreenPipelineDesc("bloom");
    glowPipeline = dev.createPipeline(g);
    if (glowPipeline.id != 0)
        glowTarget = dev.createRenderTarget({0, 0, rhi::TextureFormat::RGB8, false});
    ready = true;
    return true;
}

void PostFX::ensureSize(int w, int h)
{
    if (w <= 0 || h <= 0 || !ready || (w == width && h == height))
        return;
    device->resizeRenderTarget(target, w, h);
    if (glowTarget.id != 0)
        device->resizeRenderTarget(glowTarget, glowSide(w), glowSide(h));
    width = w;
    height = h;
}

void PostFX::setOutputSize(int w, int h)
{
    outputWidth = w;
    outputHeight = h;
}

rhi::PipelineHandle PostFX::pipelineFor(float trip, float pcp, float edge, bool plain) const
{
    if (leanPipeline.id == 0 || !leanFrame(trip, pcp, edge))
        return pipeline;
    const bool sameSize = width == outputWidth && height == outputHeight;
    if (plain) {
        const rhi::PipelineHandle p = sameSize ? plainExactPipeline : plainPipeline;
        // Without the plain variant the exact or lean one below serves: it runs the extra steps,
        // but on values that change nothing.
        if (p.id != 0)
            return p;
    }
    return sameSize && exactPipeline.id != 0 ? exactPipeline : leanPipeline;
}

bool PostFX::plainFrame(float mono, float dungeonExposure, const glm::vec4& lighting)
{
    // Only values that make those steps exact no-ops; anything else, a value that
    // is not a number among them, keeps the steps.
    return mono <= 0.0f && dungeonExposure == 0.0f && lighting.x == 1.0f && lighting.z == 0.0f;
}

bool PostFX::leanFrame(float trip, float pcp, float edge)
{
    // As in the shader, a value that is not a number asks for nothing.
    return !(trip > 0.0f) && !(pcp > 0.0f) && !(edge > 0.001f);
}

int32_t PostFX::glowSide(int32_t side)
{
    // At least one texel: 1920 gives 480, while 3 gives 1 instead of an empty target.
    return side >= 4 ? side / 4 : 1;
}

// Reads the colour the scene was drawn into, so it runs after the scene and before resolve opens
// the final pass. uResolution is the full size, not that of the smaller target being written.
void PostFX::gatherGlow()
{
    rhi::CommandEncoder& enc = device->beginPass(glowTarget, false, false, glm::vec4(0.0f));
    enc.bindPipeline(glowPipeline);
    enc.bindTexture(0, device->renderTargetColor(target), {});
    enc.setUniformInt("uTex", 0);
    enc.setUniformVec2("uResolution", glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    drawFullScreen(enc);
    device->endPass(enc);
}

void PostFX::resolve(float mono, float tonemap, float trip, float pcp, float time, float dungeonExposure,
                     const glm::vec4& lighting, const glm::vec4& tripPost, const glm::vec4& tripPostB)
{
    if (!ready)
        return;
    glm::vec4 grading = lighting;
    PassClock& passes = PassClock::get();
    if (grading.y > 0.001f && glowTarget.id != 0) {
        passes.enter(PassClock::Glow);
        gatherGlow();
    } else {
        // Nothing was gathered this frame, so the glow target may be missing or hold an older
        // frame; a zero strength in the copy keeps it from counting.
        grading.y = 0.0f;
    }
    passes.enter(PassClock::Resolve);
    rhi::CommandEncoder& enc = device->beginPass({}, false, false, glm::vec4(0.0f));
    // lighting.w is the edge strength. The caller's lighting serves as well as the copy here,
    // since only y can differ and neither test reads it.
    enc.bindPipeline(pipelineFor(trip, pcp, lighting.w, plainFrame(mono, dungeonExposure, lighting)));
    enc.bindTexture(0, device->renderTargetColor(target), {});
    enc.setUniformInt("uTex", 0);
    enc.bindTexture(1, device->renderTargetColor(glowTarget), {});
    enc.setUniformInt("uBloom", 1);
    enc.setUniformFloat("uMono", mono);
    enc.setUniformFloat("uTonemap", tonemap);
    enc.setUniformFloat("uTrip", trip);
    enc.setUniformVec4("uTripPost", tripPost);
    enc.setUniformVec4("uTripPostB", tripPostB);
    enc.setUniformFloat("uPcp", pcp);
    enc.setUniformFloat("uDungeonExposure", dungeonExposure);
    enc.setUniformFloat("uTime", time);
    enc.setUniformVec4("uLighting", grading);
    enc.setUniformVec2("uResolution", glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    drawFullScreen(enc);
    device->endPass(enc);
}

} // namespace tevak2
