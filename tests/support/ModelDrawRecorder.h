/*
 * Uniform setters write into one running state, and each plain draw appends a copy of it to a list
 * that a test reads afterwards.
 */
#pragma once

// An encoder without a GPU that keeps each draw of a model with the colour,
// glow and transform in force when it was issued.

#include "render/rhi/Rhi.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstring>
#include <vector>

namespace tevak2::rendertest {

// A uniform not set before the first draw shows up as these defaults: zero colour and glow,
// identity transform.
struct ModelDraw {
    glm::vec4 color{0.0f};
    glm::vec4 emissive{0.0f};
    glm::mat4 model{1.0f};
};

class ModelDrawRecorder final : public rhi::CommandEncoder {
public:
    void bindPipeline(rhi::PipelineHandle) override {}
    void bindVertexBuffer(rhi::BufferHandle) override {}
    void bindIndexBuffer(rhi::BufferHandle, rhi::IndexType) override {}
    void bindTexture(uint32_t, rhi::TextureHandle, rhi::SamplerHandle) override {}
    void setUniformInt(const char*, int32_t) override {}
    void setUniformFloat(const char*, float) override {}
    void setUniformVec2(const char*, const glm::vec2&) override {}
    void setUniformVec3(const char*, const glm::vec3&) override {}
    // Names are matched by content, and any other vec4 uniform is dropped.
    void setUniformVec4(const char* n, const glm::vec4& v) override
    {
        if (std::strcmp(n, "uColor") == 0)
            current.color = v;
        if (std::strcmp(n, "uEmissive") == 0)
            current.emissive = v;
    }
    void setUniformMat4(const char* n, const glm::mat4& v) override
    {
        if (std::strcmp(n, "uModel") == 0)
            current.model = v;
    }
    // The state is not reset here: set uColor once, draw, change uModel and draw again, and both
    // entries carry that colour.
    void draw(uint32_t, uint32_t) override { draws.push_back(current); }
    // Indexed draws leave no entry in the list.
    void drawIndexed(uint32_t, uint32_t) override {}
    void drawIndexedBaseVertex(uint32_t, uint32_t, int32_t) override {}

    ModelDraw current;
    // In order of issue; clearing it between passes leaves the values in current standing.
    std::vector<ModelDraw> draws;
};

} // namespace tevak2::rendertest
