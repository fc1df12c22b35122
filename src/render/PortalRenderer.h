#pragma once

// Placed portals: an oval surface that shows the view through the linked portal,
// a shallow cup receding into the wall and a glowing halo, in the two-colour look
// of the portal gun or the green Jorv look. Also owns the eighteen off-screen
// targets the portal views are rendered into (slot = 2 x pair + side). Main thread.

#include "render/rhi/Rhi.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

struct PortalOpening;
enum class PortalColor : uint8_t;

class PortalRenderer {
public:
    enum class Style : uint8_t { Standard = 0, Jorv = 1 };
    static constexpr int kSlots = 18;

    // False when a pipeline (with its message) or the black texture cannot be made.
    bool init(rhi::Device& device);
    // Keeps the slot's target at 60 % of the given size.
    void ensureSize(int slot, int width, int height);
    // A tint with a negative x takes the colour's own.
    void drawOpening(const glm::mat4& viewProj, const PortalOpening& opening, PortalColor colour, int slot, bool hasView,
                     float time, const glm::vec3& tint);
    void drawJorvOpening(const glm::mat4& viewProj, const PortalOpening& opening, float time);
    void draw(const glm::mat4& viewProj, const PortalOpening& opening, Style style, const glm::vec3& tint, int slot,
              bool hasView, float time, float seed);

    void appendOval(const PortalOpening& opening, float open, float scale);
    void appendCup(const PortalOpening& opening, float open, float depth);
    void appendHalo(const PortalOpening& opening, float open, float inner, float width);
    void upload();

    rhi::Device* device = nullptr;
    rhi::PipelineHandle portalPipeline;
    rhi::PipelineHandle haloPipeline;
    rhi::BufferHandle vertexBuffer;
    rhi::TextureHandle blackTexture;
    std::array<rhi::RenderTargetHandle, kSlots> viewTargets{};
    std::array<int32_t, kSlots> viewWidths{};
    std::array<int32_t, kSlots> viewHeights{};
    std::vector<float> vertices; // five floats a vertex: position, oval coordinate
    uint64_t capacity = 0;
    bool ready = false;

private:
    void drawLayer(rhi::PipelineHandle pipeline, float glowPass, int slot, bool hasView, const glm::vec3& tint,
                   const glm::mat4& viewProj, float time, float open, bool jorv, float seed);
    void vertex(const glm::vec3& p, float u, float v);
};

} // namespace tevak2
