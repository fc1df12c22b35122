#pragma once

// Props that are not built from blocks (cars, a bus, the pump shotgun, a phone),
// read from binary glTF files: every mesh of every node flattened into one vertex
// list with material colours, opaque triangles first and translucent ones last,
// per-joint weights for simple skinning, and the bounds. One renderer per model
// file; a missing or broken file leaves its renderer drawing nothing. Main thread.

#include "render/rhi/Rhi.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class DynamicLightSet;

struct StaticVertex {
    glm::vec3 position{0.0f}; // model space, node transforms applied
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f}; // linear RGBA
};
static_assert(sizeof(StaticVertex) == 40, "the GPU vertex is 40 bytes");

struct StaticJoint {
    struct Weight {
        uint32_t vertex = 0;
        float weight = 0.0f;
    };
    std::string name;
    std::vector<Weight> influences;
};

struct StaticModel {
    std::vector<StaticVertex> vertices;
    std::vector<uint32_t> indices; // opaque triangles first
    std::vector<StaticJoint> joints;
    uint32_t opaqueCount = 0;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    glm::vec3 size() const { return boundsMax - boundsMin; }
    // A copy of the vertices with each joint's offset added by its weights.
    std::vector<StaticVertex> translatedJoints(const std::vector<glm::vec3>& offsets) const;
};

// False with a warning naming the path when the file cannot be read, is not valid
// or holds no mesh; the model is then left as it was, or emptied after a
// successful parse that held no mesh data.
bool loadStaticModel(const std::string& path, StaticModel& model);

class StaticModelRenderer {
public:
    StaticModelRenderer() = default;
    ~StaticModelRenderer();
    StaticModelRenderer(const StaticModelRenderer&) = delete;
    StaticModelRenderer& operator=(const StaticModelRenderer&) = delete;

    // True only when both pipelines exist; buffers only when the model loaded too.
    bool init(rhi::Device& device, const std::string& path);
    void drawWorld(const glm::mat4& viewProj, const glm::mat4& modelMatrix, const glm::vec3& camPos, float light,
                   const DynamicLightSet& lights, const glm::vec3& fog, float fogStart, float fogEnd, float flash);
    // In view space with its own 70-degree projection: never fogged, no dynamic lights.
    void drawViewmodel(float aspect, const glm::mat4& modelMatrix, float light,
                       const std::vector<glm::vec3>& jointOffsets);
    void issue(const glm::mat4& mvp, const glm::mat4& modelMatrix, const glm::vec3& camPos, float light,
               const DynamicLightSet* lights, const glm::vec3& fog, float fogStart, float fogEnd, float flash,
               rhi::BufferHandle vertexBuffer);
    void destroy();

    StaticModel model;
    rhi::Device* device = nullptr;
    rhi::PipelineHandle opaquePipeline;
    rhi::PipelineHandle translucentPipeline;
    rhi::BufferHandle vertexBuffer;
    rhi::BufferHandle indexBuffer;
    rhi::BufferHandle skinnedBuffer;
    bool ready = false;
};

} // namespace tevak2
