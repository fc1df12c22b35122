#pragma once

// Thin world-space markers over the voxel world: the cross-hair block outline,
// a three-line box, the crack overlay, the ghost preview of a block about to be
// placed, batches of coloured box outlines (some seen through walls) and sagging
// ropes. Every draw goes through the device's current encoder inside an open pass.
// Main thread only.

#include "block/BlockId.h"
#include "render/rhi/Rhi.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class Texture;

class SelectionRenderer {
public:
    struct OverlayGroup {
        glm::vec4 color{1.0f};
        bool xray = false;
        std::vector<float> vertices; // three floats a vertex
    };

    static constexpr int kMaxOverlayBoxes = 1024;

    // False at the first pipeline that cannot be made (with its message).
    bool init(rhi::Device& device);

    void drawBox(const glm::mat4& viewProj, const glm::ivec3& cell);
    // Slabs, stairs and furniture outline their collision boxes; other blocks the cell.
    void drawBlock(const glm::mat4& viewProj, const glm::ivec3& cell, BlockId id, uint8_t state);
    void drawAABB(const glm::mat4& viewProj, const glm::vec3& min, const glm::vec3& max);
    // Stage clamped to 0..9: block-atlas layers 49..58.
    void drawCrack(const glm::mat4& viewProj, const glm::ivec3& cell, int stage, const Texture& atlas);
    // Alpha clamped to 0.05..0.75; nothing for a block of empty shape.
    void drawGhostBlock(const glm::mat4& viewProj, const glm::ivec3& cell, BlockId id, const Texture& atlas,
                        float alpha);

    void beginRopes();
    void addRope(const glm::vec3& a, const glm::vec3& b, float sag);
    void drawRopes(const glm::mat4& viewProj);

    void beginOverlay();
    OverlayGroup& overlayGroup(const glm::vec4& color, bool xray);
    // A negative inset grows the box.
    void addOverlayCell(const glm::ivec3& cell, const glm::vec4& color, float inset, bool xray);
    // Boxes past kMaxOverlayBoxes since beginOverlay are dropped.
    void addOverlayAABB(const glm::vec3& min, const glm::vec3& max, const glm::vec4& color, bool xray);
    void drawOverlay(const glm::mat4& viewProj);

    // Every face of the crack cube winds counter-clockwise seen from outside.
    static bool crackCubeWindingOutward();

    rhi::Device* device = nullptr;
    rhi::PipelineHandle boxPipeline;
    rhi::PipelineHandle crackPipeline;
    rhi::PipelineHandle ghostPipeline;
    rhi::PipelineHandle xrayPipeline;
    rhi::BufferHandle unitBoxBuffer;
    rhi::BufferHandle cubeBuffer;
    rhi::BufferHandle lineBuffer;
    rhi::BufferHandle overlayBuffer;
    std::vector<float> ropeVertices;
    std::vector<OverlayGroup> overlayGroups; // in order of first use; live as long as the renderer
    int32_t overlayBoxCount = 0;

private:
    void drawLines(const glm::mat4& viewProj, const std::vector<float>& points, const glm::vec4& color);
    std::vector<float> scratch_;
    std::vector<float> overlayAll_;
};

} // namespace tevak2
