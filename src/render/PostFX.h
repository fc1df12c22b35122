#pragma once

// The off-screen colour-and-depth target a post-processed frame is drawn into,
// and the full-screen pass that resolves it to the back buffer through "post".
// The glow is gathered at a quarter of the size ("bloom"), so its wide ring of
// samples costs a sixteenth per pixel. Main thread.

#include "render/rhi/Rhi.h"

#include <glm/vec4.hpp>

#include <cstdint>

namespace tevak2 {

class PostFX {
public:
    // Whether the pipeline was made; the (empty) target only then.
    bool init(rhi::Device& device);
    // Nothing for a size of 0 or less, before init, or when the size is unchanged.
    void ensureSize(int width, int height);
    // The back buffer's size, which a target of the same size is copied to texel for texel.
    void setOutputSize(int width, int height);
    void resolve(float mono, float tonemap, float trip, float pcp, float time, float dungeonExposure,
                 const glm::vec4& lighting, const glm::vec4& tripPost, const glm::vec4& tripPostB);

    rhi::Device* device = nullptr;
    rhi::RenderTargetHandle target;
    rhi::RenderTargetHandle glowTarget;
    rhi::PipelineHandle pipeline;
    rhi::PipelineHandle leanPipeline; // without the trip, PCP and edge code; 0: the full one serves
    rhi::PipelineHandle exactPipeline; // the lean one reading texels unfiltered; 0: the lean one serves
    // The lean and exact ones without the exposure, tone, curse and monochrome
    // steps; 0: the one they stand for serves.
    rhi::PipelineHandle plainPipeline, plainExactPipeline;
    rhi::PipelineHandle glowPipeline; // 0 when "bloom" could not be made: no glow
    int32_t width = 0;
    int32_t height = 0;
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    bool ready = false;

    static int32_t glowSide(int32_t side);
    // Whether a frame with these strengths can use the lean pipeline.
    static bool leanFrame(float trip, float pcp, float edge);
    // Whether a frame with these values can leave out the steps the plain pipelines do.
    static bool plainFrame(float mono, float dungeonExposure, const glm::vec4& lighting);
    // The pipeline a resolve of these strengths uses.
    rhi::PipelineHandle pipelineFor(float trip, float pcp, float edge, bool plain = false) const;

private:
    void gatherGlow();
};

} // namespace tevak2
