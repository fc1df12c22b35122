/*
 * Draws the seven consecutive items that start at SoftbodyTetrominoFirst through MobRenderer and
 * judges their shapes from the recorded model matrices alone, so no GPU is needed.
 * ModelRecordingDevice answers the create calls with fresh ids and hands out one shared encoder
 * for every pass, so whatever the renderer draws gathers in enc.draws. That list grows across
 * calls, which is why the test clears it before each item. Cube positions and the edge length then
 * come straight out of the matrices.
 */
#include "support/ModelDrawRecorder.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "render/MobRenderer.h"
#include "render/Texture.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tevak2 {
namespace {

// A device without a GPU whose one encoder keeps every draw's model matrix.
class ModelRecordingDevice final : public rhi::Device {
public:
    rhi::BufferHandle createBuffer(rhi::BufferKind, rhi::BufferUsage, size_t, const void*) override { return {++ids}; }
    void updateBuffer(rhi::BufferHandle, const void*, size_t) override {}
    void updateBufferRange(rhi::BufferHandle, const void*, size_t, size_t) override {}
    void destroyBuffer(rhi::BufferHandle) override {}
    rhi::TextureHandle createTexture(const rhi::TextureDesc&) override { return {++ids}; }
    void updateTexture(rhi::TextureHandle, const void*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void destroyTexture(rhi::TextureHandle) override {}
    rhi::SamplerHandle createSampler(rhi::Filter, rhi::Wrap, bool) override { return {++ids}; }
    rhi::PipelineHandle createPipeline(const rhi::PipelineDesc&) override { return {++ids}; }
    void destroyPipeline(rhi::PipelineHandle) override {}
    rhi::RenderTargetHandle createRenderTarget(const rhi::RenderTargetDesc&) override { return {++ids}; }
    void resizeRenderTarget(rhi::RenderTargetHandle, int32_t, int32_t) override {}
    rhi::TextureHandle renderTargetColor(rhi::RenderTargetHandle) override { return {}; }
    bool beginFrame(int32_t, int32_t) override { return true; }
    rhi::CommandEncoder& beginPass(rhi::RenderTargetHandle, bool, bool, const glm::vec4&) override { return enc; }
    void endPass(rhi::CommandEncoder&) override {}
    rhi::CommandEncoder& currentEncoder() override { return enc; }
    void endFrame() override {}
    uint64_t frameIndex() const override { return 0; }
    uint64_t completedFrameIndex() const override { return 0; }
    void readbackBackbuffer(int32_t, int32_t, uint8_t*) override {}
    const char* backendName() const override { return "model recording"; }

    rendertest::ModelDrawRecorder enc;
    // One counter serves buffers, textures, samplers, pipelines and targets. It is raised before
    // use, so the first created handle is 1 and no created handle carries id 0, the value of an
    // empty one.
    uint32_t ids = 0;
};

// Each soft-body shape held in the hand is a tetromino: four cubes of one size, each touching another face to face.
TEST(HeldShapes, EverySoftBodyShapeIsAConnectedTetromino)
{
    BlockRegistry::init();
    ItemRegistry::init();
    ModelRecordingDevice device;
    MobRenderer renderer;
    ASSERT_TRUE(renderer.init(device));
    Texture atlas;
    atlas.create2D(device, 16, 16, nullptr, true);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        device.enc.draws.clear();
        renderer.renderHeld(1.5f, static_cast<uint16_t>(items::SoftbodyTetrominoFirst + k), HandPose{}, atlas);
        ASSERT_EQ(device.enc.draws.size(), 4u);
        std::vector<glm::vec3> cells;
        for (const rendertest::ModelDraw& d : device.enc.draws)
            cells.push_back(glm::vec3(d.model[3]));
        // The first column of a model matrix is the image of the x axis, so its length is the x
        // scale, taken here as the edge of all four cubes. Face neighbours lie one edge apart,
        // while cubes that touch only along an edge lie about 1.41 edges apart and do not count.
        const float edge = glm::length(glm::vec3(device.enc.draws[0].model[0]));
        ASSERT_GT(edge, 0.0f);
        // Grow the shape from its first cube through face neighbours; all four must be reached.
        std::vector<bool> reached(4, false);
        reached[0] = true;
        // Each pass reaches at least one more cube while a reached one has an unreached neighbour,
        // so a connected shape is complete after three passes at most, whatever order its cubes
        // were drawn in.
        for (int pass = 0; pass < 4; ++pass)
            for (size_t a = 0; a < 4; ++a)
                for (size_t b = 0; b < 4; ++b)
                    if (reached[a] && std::abs(glm::length(cells[a] - cells[b]) - edge) < 1e-3f * edge)
                        reached[b] = true;
        EXPECT_EQ(std::count(reached.begin(), reached.end(), true), 4);
        for (size_t a = 0; a < 4; ++a)
            for (size_t b = a + 1; b < 4; ++b)
                EXPECT_GT(glm::length(cells[a] - cells[b]), 0.5f * edge) << "two cubes in one place";
    }
}

} // namespace
} // namespace tevak2
