#pragma once

// Terrain hidden behind nearer terrain, judged from the depth the last frame's
// opaque chunks left. The device reduces that depth to the farthest value of
// each 8x8 pixel tile; a box is hidden when every tile its projection covers
// holds something nearer than the box's nearest corner. Main thread only.

#include "render/rhi/Rhi.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class OcclusionGrid {
public:
    static constexpr int kTile = 8; // pixels a side

    // Tiles across and down a width x height picture.
    static int tilesFor(int pixels) { return (pixels + kTile - 1) / kTile; }

    // farthest: tilesFor(width) * tilesFor(height) window depths (0 near, 1
    // far), bottom row first; viewProj maps boxes given to hidden() to clip space.
    void set(int width, int height, std::vector<float> farthest, const glm::mat4& viewProj);
    void clear();
    bool valid() const { return !tiles.empty(); }

    // False whenever unsure: a box that reaches the near plane or past the
    // picture's edge counts as seen.
    bool hidden(const glm::vec3& min, const glm::vec3& max) const;

    int width = 0; // pixels of the picture the tiles came from
    int height = 0;

private:
    int cols = 0;
    int rows = 0;
    glm::mat4 vp{1.0f};
    std::vector<float> tiles;
};

// Reduces a depth texture to an OcclusionGrid's tiles on the device and reads
// them back without waiting: the copy is queued behind the reduction and taken
// a frame or more later, once the device has done it.
class OcclusionCapture {
public:
    // False where the device cannot read a target back; capture() then does nothing.
    bool init(rhi::Device& device);
    // Encodes the reduction of depth (width x height), outside any pass; the
    // extra values travel with it to fetch(). False when nothing was taken: no
    // pipeline, an empty picture, or the last shot still on its way.
    bool capture(rhi::Device& device, rhi::TextureHandle depth, int width, int height, const glm::mat4& viewProj);
    // Reads the pending capture into grid once the device has it: true then.
    // Otherwise the grid is left as it is; a failed read clears it.
    bool fetch(rhi::Device& device, OcclusionGrid& grid);
    void shutdown(rhi::Device& device);

    bool ready() const { return pipeline.id != 0; }
    // A shot taken and not yet read.
    bool inFlight() const { return pending; }

private:
    rhi::PipelineHandle pipeline;
    rhi::RenderTargetHandle target;
    bool pending = false;
    bool queued = false; // the device copies it on its own; else read (and wait) in fetch
    int srcWidth = 0;
    int srcHeight = 0;
    glm::mat4 pendingViewProj{1.0f};
    std::vector<float> readback;
};

} // namespace tevak2
