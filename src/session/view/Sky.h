#pragma once

// The sky and fog state of one frame, its per-dimension values, and the sky pass:
// one full-screen triangle drawn first, without depth, so everything later covers it.

#include "render/rhi/Rhi.h"
#include "world/SkyParams.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

enum class DimId : uint8_t;
struct Camera;
struct JorvGenome;

// The weather's record adjusted for a dimension; the Overworld and unknown ids keep it.
SkyParams dimSky(DimId dim, SkyParams sky);
// A pocket's genome recolours its sky: a legacy genome tints it, a current one
// sets its colours, scales its daylight and may light its stars.
void applyJorvAtmosphere(SkyParams& sky, const JorvGenome& genome);

class SkyRenderer {
public:
    // Writes "sky pipeline failed" and returns false when the pipeline cannot be made.
    bool init(rhi::Device& device);
    // The sky of the main camera, through a projection of its own (near 0.05,
    // far 1200) whatever the render distance.
    void render(const Camera& camera, const SkyParams& sky, float aspect);
    // The projection that call draws with.
    static glm::mat4 projection(const Camera& camera, float aspect);
    // Draws through the device's current encoder; the view's translation is ignored.
    void renderView(const glm::mat4& view, const glm::mat4& proj, float eyeY, const SkyParams& sky);

    // The sky's pipeline for a frame: without the stars, the clouds, or the
    // sunset band and the moon when the frame has none; the full one where a
    // lean one could not be made.
    rhi::PipelineHandle pipelineFor(const SkyParams& sky) const;

    rhi::Device* device = nullptr;
    rhi::PipelineHandle pipeline;
    // Indexed by (no stars) | (no clouds) << 1 | (no dusk) << 2; entry 0 is the full pipeline.
    rhi::PipelineHandle lean[8];
};

} // namespace tevak2
