#pragma once

// The full-screen ray-marched fractal of the fractal journey. Main thread.

#include "render/rhi/Rhi.h"

#include <glm/vec3.hpp>

namespace tevak2 {

struct Camera;
class FractalJourney;

class FractalRenderer {
public:
    // Writes "fractal pipeline failed" and returns false when the pipeline cannot be made.
    bool init(rhi::Device& device);
    void render(const Camera& camera, const glm::vec3& playerPos, float aspect, const FractalJourney& journey,
                bool reducedMotion);

    rhi::Device* device = nullptr;
    rhi::PipelineHandle pipeline;
};

} // namespace tevak2
