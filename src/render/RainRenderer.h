#pragma once

// Rain or snow around the camera: one static cloud of 3500 streaks, animated in
// its shader. Main thread.

#include "render/rhi/Rhi.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class RainRenderer {
public:
    static constexpr uint32_t kStreaks = 3500;

    // Whether the pipeline was made; the streak buffer only then.
    bool init(rhi::Device& device);
    // Nothing below intensity 0.05.
    void render(const glm::mat4& viewProj, const glm::vec3& camera, double time, float intensity, bool snow);
    // The streak cloud as uploaded: four floats a vertex, two vertices a streak.
    static void buildStreaks(float* out);

    rhi::Device* device = nullptr;
    rhi::PipelineHandle pipeline;
    rhi::BufferHandle vertexBuffer;
    uint32_t vertexCount = 0;
};

} // namespace tevak2
