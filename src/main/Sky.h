#pragma once

// The sky and fog state of one frame, its per-dimension values, and the sky pass:
// one full-screen triangle drawn first, without depth, so everything later covers it.

#include "render/rhi/Rhi.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

enum class DimId : uint8_t;

// Colours are linear RGB. Produced by the weather, adjusted per dimension, finished by
// the main loop, then read by the sky pass and the chunk uniforms.
struct SkyParams {
    float time = 0.5f;     // day cycle 0..1: 0.25 sunrise, 0.5 noon, 0.75 sunset
    float dayLight = 1.0f; // about 0..1 (up to 1.2 in a pocket); below 0.35 is night
    glm::vec3 zenith{0.28f, 0.48f, 0.86f};
    glm::vec3 horizon{0.66f, 0.80f, 0.96f};
    glm::vec3 fogColor{0.66f, 0.80f, 0.96f};
    glm::vec3 sunDir{0.0f, 1.0f, 0.0f}; // unit, towards the sun
    glm::vec3 sunColor{1.0f, 0.96f, 0.88f};
    float starAlpha = 0.0f;
    float rain = 0.0f; // not read by the sky pass
    glm::vec3 sunsetTint{1.0f, 0.52f, 0.24f};
    float sunsetAmt = 0.0f;
    float cloudAmt = 0.0f;
    float fancySky = 0.0f;            // 1 with the detailed sky switched on
    float celestialVisibility = 1.0f; // 0 hides sun, moon and stars
};

// The weather's record adjusted for a dimension; the Overworld and unknown ids keep it.
SkyParams dimSky(DimId dim, SkyParams sky);

class SkyRenderer {
public:
    // Writes "sky pipeline failed" and returns false when the pipeline cannot be made.
    bool init(rhi::Device& device);
    // Draws through the device's current encoder; the view's translation is ignored.
    void renderView(const glm::mat4& view, const glm::mat4& proj, float eyeY, const SkyParams& sky);

    rhi::Device* device = nullptr;
    rhi::PipelineHandle pipeline;
};

} // namespace tevak2
