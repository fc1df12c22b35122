/*
 * Lets renderer code run its usual path against a device whose answers are fixed or set by the
 * check. The device owns a single encoder and returns it from both beginPass and currentEncoder,
 * so the order of passes does not matter to it. Its records are public fields: a check drives the
 * renderer, then reads them directly.
 */
#pragma once

// A device without a GPU for the self-checks: draws nothing, hands out handles and
// records what a renderer component asked of it. Frame counters are set by hand.

#include "render/rhi/Rhi.h"

#include <unordered_set>
#include <vector>

namespace tevak2::rhi {

// Holds no state. drawIndexedRanges is not overridden, so the base version loops into the empty
// drawIndexedBaseVertex.
class ArenaTestEncoder final : public CommandEncoder {
public:
    void bindPipeline(PipelineHandle) override {}
    void bindVertexBuffer(BufferHandle) override {}
    void bindIndexBuffer(BufferHandle, IndexType) override {}
    void bindTexture(uint32_t, TextureHandle, SamplerHandle) override {}
    void setUniformInt(const char*, int32_t) override {}
    void setUniformFloat(const char*, float) override {}
    void setUniformVec2(const char*, const glm::vec2&) override {}
    void setUniformVec3(const char*, const glm::vec3&) override {}
    void setUniformVec4(const char*, const glm::vec4&) override {}
    void setUniformMat4(const char*, const glm::mat4&) override {}
    void draw(uint32_t, uint32_t) override {}
    void drawIndexed(uint32_t, uint32_t) override {}
    void drawIndexedBaseVertex(uint32_t, uint32_t, int32_t) override {}
};

class ArenaTestDevice final : public Device {
public:
    // Pass false to exercise a renderer's path for devices without base vertex and to have index
    // uploads recorded.
    explicit ArenaTestDevice(bool baseVertex = true) : hasBaseVertex(baseVertex) {}

    BufferHandle createBuffer(BufferKind kind, BufferUsage usage, size_t size, const void* data) override;
    // Keeps nothing: lastIndices is filled by updateBufferRange alone.
    void updateBuffer(BufferHandle, const void*, size_t) override {}
    void updateBufferRange(BufferHandle buffer, const void* data, size_t offset, size_t size) override;
    void destroyBuffer(BufferHandle buffer) override;
    TextureHandle createTexture(const TextureDesc& desc) override;
    void updateTexture(TextureHandle texture, const void* data, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t layer) override;
    void destroyTexture(TextureHandle) override {}
    SamplerHandle createSampler(Filter, Wrap, bool) override { return {}; }
    // Must not be 0, which callers take as a failed creation and may skip their drawing for. Every
    // pipeline shares id 1.
    PipelineHandle createPipeline(const PipelineDesc&) override { return {1}; }
    void destroyPipeline(PipelineHandle) override {}
    RenderTargetHandle createRenderTarget(const RenderTargetDesc&) override { return {}; }
    void resizeRenderTarget(RenderTargetHandle, int32_t, int32_t) override {}
    TextureHandle renderTargetColor(RenderTargetHandle) override { return {}; }
    bool beginFrame(int32_t, int32_t) override { return true; }
    CommandEncoder& beginPass(RenderTargetHandle, bool, bool, const glm::vec4&) override { return encoder; }
    void endPass(CommandEncoder&) override {}
    CommandEncoder& currentEncoder() override { return encoder; }
    void endFrame() override {}
    // endFrame does not advance this. With frame at 5 and completedFrame at 3, frames 0 to 2 count
    // as finished while 3 and 4 are still in flight.
    uint64_t frameIndex() const override { return frame; }
    uint64_t completedFrameIndex() const override { return completedFrame; }
    void readbackBackbuffer(int32_t, int32_t, uint8_t*) override {}
    const char* backendName() const override { return "arena-test"; }
    bool supportsBaseVertex() const override { return hasBaseVertex; }

    ArenaTestEncoder encoder;
    bool hasBaseVertex = true; // also switches index recording off
    // Ids of buffers created with kind Index. nextBuffer only counts up, so an id is not soon
    // given to a buffer of another kind.
    std::unordered_set<uint32_t> indexBuffers;
    std::vector<uint32_t> lastIndices;
    // Starts at 1 because id 0 means no buffer.
    uint32_t nextBuffer = 1;
    uint32_t destroyedBuffers = 0;
    uint32_t createdTextures = 0; // also the last texture handle handed out
    // One entry per updateTexture call, in call order, repeats included; a call with null data is
    // listed as well.
    std::vector<uint32_t> updatedTextures;
    // Holds the last upload only, from createTexture or updateTexture. After an update of a 2 x 1
    // region it has 8 floats, not the whole texture.
    std::vector<float> lastTexturePixels; // 4 floats per texel
    uint64_t frame = 0;
    uint64_t completedFrame = 0;
};

} // namespace tevak2::rhi
