/*
 * Turns a depth picture into a coarse grid of farthest depths and tests boxes against it.
 * capture() encodes the reduction and asks for a copy, fetch() collects it later and passes it to
 * OcclusionGrid::set(), and hidden() reads the result. Size and matrix are stored with the shot,
 * because the camera may have moved before it arrives. One shot is in flight at a time.
 */
#include "render/OcclusionDepth.h"

#include "render/FullScreenPass.h"

#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// Depth is stored in 24 bits; anything within this of the box is not in front of it.
constexpr float kDepthSlack = 1.0e-6f;
// A corner this close to the eye plane projects too wildly to trust.
constexpr float kMinW = 1.0e-3f;

} // namespace

void OcclusionGrid::set(int w, int h, std::vector<float> farthest, const glm::mat4& viewProj)
{
    const int c = tilesFor(w);
    const int r = tilesFor(h);
    // A 1920x1080 picture needs 240 * 135 = 32400 values. Any other count empties the grid, so
    // hidden() cannot index past the tiles.
    if (w <= 0 || h <= 0 || farthest.size() != static_cast<size_t>(c) * static_cast<size_t>(r)) {
        clear();
        return;
    }
    width = w;
    height = h;
    cols = c;
    rows = r;
    vp = viewProj;
    tiles = std::move(farthest);
}

void OcclusionGrid::clear()
{
    tiles.clear();
    width = height = cols = rows = 0;
}

bool OcclusionGrid::hidden(const glm::vec3& mn, const glm::vec3& mx) const
{
    if (tiles.empty())
        return false;
    float x0 = 1.0f, x1 = -1.0f, y0 = 1.0f, y1 = -1.0f, z0 = 1.0f;
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 p((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z, 1.0f);
        const glm::vec4 c = vp * p;
        // One corner behind the eye would flip its projected sign and spoil the bounds, so the
        // whole box counts as seen. The negated test also catches a NaN w.
        if (!(c.w > kMinW) || c.z < -c.w)
            return false;
        const float x = c.x / c.w;
        const float y = c.y / c.w;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
        z0 = std::min(z0, c.z / c.w);
    }
    if (x0 < -1.0f || x1 > 1.0f || y0 < -1.0f || y1 > 1.0f)
        return false;
    // From clip range -1..1 to window depth 0..1: z0 = 0.9 becomes 0.95, less the slack.
    const float nearest = z0 * 0.5f + 0.5f - kDepthSlack;
    // A pixel the box may touch, and one more for the rasterizer's rounding.
    auto pixel = [](float ndc, int size) { return static_cast<int>(std::floor((ndc * 0.5f + 0.5f) * size)); };
    // With width 1920, x0 = -0.5 falls on pixel 480; the margin makes it 479 and so adds tile 59
    // to the test.
    const int px0 = std::max(pixel(x0, width) - 1, 0);
    const int px1 = std::min(pixel(x1, width) + 1, width - 1);
    const int py0 = std::max(pixel(y0, height) - 1, 0);
    const int py1 = std::min(pixel(y1, height) + 1, height - 1);
    for (int ty = py0 / kTile; ty <= py1 / kTile; ++ty) {
        const float* row = tiles.data() + static_cast<size_t>(ty) * static_cast<size_t>(cols);
        for (int tx = px0 / kTile; tx <= px1 / kTile; ++tx) {
            // One tile that is not wholly nearer is enough to see the box; sky at depth 1 always
            // is such a tile.
            if (!(row[tx] < nearest))
                return false;
        }
    }
    return true;
}

bool OcclusionCapture::init(rhi::Device& device)
{
    if (!device.supportsTargetReadback())
        return false;
    pipeline = device.createPipeline(fullScreenPipelineDesc("occlusion"));
    if (pipeline.id == 0)
        return false;
    rhi::RenderTargetDesc d;
    d.format = rhi::TextureFormat::RGBA32F;
    target = device.createRenderTarget(d);
    return true;
}

bool OcclusionCapture::capture(rhi::Device& device, rhi::TextureHandle depth, int width, int height,
                               const glm::mat4& viewProj)
{
    if (pending || pipeline.id == 0 || depth.id == 0 || width <= 0 || height <= 0)
        return false;
    const int cols = OcclusionGrid::tilesFor(width);
    const int rows = OcclusionGrid::tilesFor(height);
    device.resizeRenderTarget(target, cols, rows);
    rhi::CommandEncoder& enc = device.beginPass(target, false, false, glm::vec4(0.0f));
    enc.bindPipeline(pipeline);
    enc.bindTexture(0, depth, {});
    enc.setUniformInt("uDepth", 0);
    enc.setUniformInt("uTile", OcclusionGrid::kTile);
    enc.setUniformVec2("uSize", glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    drawFullScreen(enc);
    device.endPass(enc);
    // A false result is not a failure: fetch() then reads the target directly.
    queued = device.requestTargetReadback(target, cols, rows);
    pending = true;
    srcWidth = width;
    srcHeight = height;
    pendingViewProj = viewProj;
    return true;
}

bool OcclusionCapture::fetch(rhi::Device& device, OcclusionGrid& grid)
{
    if (!pending)
        return false;
    // Counted from the size of the shot, not of the present window. The target still has that
    // size, as capture() refuses to resize it while a shot is pending.
    const int cols = OcclusionGrid::tilesFor(srcWidth);
    const int rows = OcclusionGrid::tilesFor(srcHeight);
    readback.resize(static_cast<size_t>(cols) * static_cast<size_t>(rows) * 4u);
    bool read = false;
    if (queued) {
        const rhi::Device::Readback r = device.takeTargetReadback(target, readback.data());
        if (r == rhi::Device::Readback::Pending)
            return false;
        read = r == rhi::Device::Readback::Ready;
    } else {
        read = device.readbackTarget(target, cols, rows, readback.data());
    }
    // Cleared before the result is judged, so that a failed read does not block the next
    // capture().
    pending = false;
    queued = false;
    if (!read) {
        grid.clear();
        return false;
    }
    std::vector<float> farthest(static_cast<size_t>(cols) * static_cast<size_t>(rows));
    // The target has four floats per tile; only the first is the depth.
    for (size_t i = 0; i < farthest.size(); ++i)
        farthest[i] = readback[i * 4u];
    grid.set(srcWidth, srcHeight, std::move(farthest), pendingViewProj);
    return grid.valid();
}

// Drops a shot still on its way. With the pipeline handle at 0, capture() refuses until init()
// runs again.
void OcclusionCapture::shutdown(rhi::Device& device)
{
    if (pipeline.id != 0)
        device.destroyPipeline(pipeline);
    pipeline = {};
    pending = false;
    queued = false;
}

} // namespace tevak2
