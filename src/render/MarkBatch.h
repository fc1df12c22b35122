#pragma once

// The batch behind the blob-shadow and decal renderers: soft round marks as flat
// quads, six vertices each (world position, quad coordinate, strength), one
// alpha-blended upload and draw per frame. Main thread only.

#include "render/rhi/Rhi.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

struct MarkBatch {
    rhi::Device* device = nullptr;
    rhi::PipelineHandle pipeline;
    rhi::BufferHandle vertexBuffer; // dynamic, created by the first draw
    std::vector<float> vertices;    // six floats a vertex
    uint64_t capacity = 0;          // bytes

    // Logs failMessage as an error line when the "blobshadow" pipeline cannot be made.
    bool init(rhi::Device& device, const char* failMessage);
    // One quad centred on c spanning +-a and +-b, every vertex with the same strength.
    void addQuad(const glm::vec3& c, const glm::vec3& a, const glm::vec3& b, float strength);
    void draw(const glm::mat4& viewProj);
};

} // namespace tevak2
