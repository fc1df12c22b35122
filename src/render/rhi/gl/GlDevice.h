#pragma once

// The OpenGL 4.1 core back end. Uses the context the window made current; never
// creates, switches or presents it. Main thread only.

#include "render/ShaderProgram.h"
#include "render/rhi/Rhi.h"

#include <deque>
#include <string>
#include <vector>

namespace tevak2::rhi::gl {

// Plain aliases so that this header needs no GL header.
using GLuintT = unsigned int;
using GLenumT = unsigned int;

class GLDevice;

// Whether the GL renderer string names a software rasterizer.
bool softwareRenderer(const std::string& rendererName);

class GLCommandEncoder final : public CommandEncoder {
public:
    explicit GLCommandEncoder(GLDevice& owner) : device(owner) {}

    void bindPipeline(PipelineHandle pipeline) override;
    void bindVertexBuffer(BufferHandle buffer) override;
    void bindIndexBuffer(BufferHandle buffer, IndexType type) override;
    void bindTexture(uint32_t slot, TextureHandle texture, SamplerHandle sampler) override;
    void setUniformInt(const char* name, int32_t value) override;
    void setUniformFloat(const char* name, float value) override;
    void setUniformVec2(const char* name, const glm::vec2& value) override;
    void setUniformVec3(const char* name, const glm::vec3& value) override;
    void setUniformVec4(const char* name, const glm::vec4& value) override;
    void setUniformMat4(const char* name, const glm::mat4& value) override;
    void draw(uint32_t vertexCount, uint32_t firstVertex) override;
    void drawIndexed(uint32_t indexCount, uint32_t firstIndex) override;
    void drawIndexedBaseVertex(uint32_t indexCount, uint32_t firstIndex, int32_t baseVertex) override;
    void drawIndexedRanges(const uint32_t* counts, const uint32_t* firsts, uint32_t rangeCount,
                           int32_t baseVertex) override;

    GLDevice& device;
    PipelineHandle current; // survives passes and frames
    GLenumT mode = 0x0004;  // GL_TRIANGLES
    GLenumT indexType = 0x1405; // GL_UNSIGNED_INT, the only index type
    // Argument arrays of the last range draw, kept to spare allocations.
    std::vector<int32_t> rangeCounts;
    std::vector<const void*> rangeOffsets;
    std::vector<int32_t> rangeBases;

private:
    Shader* currentShader();
};

class GLDevice final : public Device {
public:
    struct Fence {
        void* sync = nullptr; // GLsync
        uint64_t frame = 0;   // frameIndex when inserted
    };

    struct BufferRecord {
        GLuintT name = 0; // 0 when destroyed
        GLenumT target = 0;
        BufferUsage usage = BufferUsage::Static;
    };

    struct TextureRecord {
        GLuintT name = 0; // 0 when destroyed
        GLenumT target = 0;
    };

    struct GLPipeline {
        Shader shader;
        GLuintT vao = 0;
        GLuintT boundVertexBuffer = 0; // buffer whose layout the VAO holds; 0 = none yet
        uint32_t stride = 0;
        std::vector<VertexAttrib> attributes;
        GLenumT mode = 0x0004;
        BlendMode blend = BlendMode::Opaque;
        DepthMode depth = DepthMode::TestWrite;
        CullMode cull = CullMode::Back;
        bool depthBias = false;
        float biasFactor = -1.0f;
        float biasUnits = -1.0f;
    };

    struct GLRenderTarget {
        GLuintT framebuffer = 0; // 0 until first built
        TextureHandle color;
        TextureHandle depthTexture;
        int32_t width = 0; // size last built
        int32_t height = 0;
        TextureFormat format = TextureFormat::RGB8;
        bool depthWanted = false;
        // The queued read-back: a pixel buffer and the fence behind the copy into it.
        GLuintT readBuffer = 0;
        void* readFence = nullptr; // GLsync; null: nothing queued
        int32_t readWidth = 0;
        int32_t readHeight = 0;
    };

    // Frames allowed in flight before endFrame waits (at most 2 ms per fence).
    static constexpr size_t kMaxQueuedFences = 6;
    static constexpr int kTimerSlots = 4;

    GLDevice();
    ~GLDevice() override;
    GLDevice(const GLDevice&) = delete;
    GLDevice& operator=(const GLDevice&) = delete;

    BufferHandle createBuffer(BufferKind kind, BufferUsage usage, size_t size, const void* data) override;
    void updateBuffer(BufferHandle buffer, const void* data, size_t size) override;
    void updateBufferRange(BufferHandle buffer, const void* data, size_t offset, size_t size) override;
    void destroyBuffer(BufferHandle buffer) override;
    TextureHandle createTexture(const TextureDesc& desc) override;
    void updateTexture(TextureHandle texture, const void* data, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t layer) override;
    void destroyTexture(TextureHandle texture) override;
    SamplerHandle createSampler(Filter filter, Wrap wrap, bool mipmaps) override;
    PipelineHandle createPipeline(const PipelineDesc& desc) override;
    void destroyPipeline(PipelineHandle pipeline) override;
    RenderTargetHandle createRenderTarget(const RenderTargetDesc& desc) override;
    void resizeRenderTarget(RenderTargetHandle target, int32_t width, int32_t height) override;
    TextureHandle renderTargetColor(RenderTargetHandle target) override;
    TextureHandle renderTargetDepth(RenderTargetHandle target) override;
    bool renderTargetSize(RenderTargetHandle target, int32_t& width, int32_t& height) override;
    bool beginFrame(int32_t width, int32_t height) override;
    CommandEncoder& beginPass(RenderTargetHandle target, bool clearColor, bool clearDepth,
                              const glm::vec4& clearValue) override;
    void endPass(CommandEncoder& encoder) override;
    CommandEncoder& currentEncoder() override;
    void endFrame() override;
    void flush() override;
    double gpuFrameMs() override;
    double finishPassSpan() override;
    uint64_t frameIndex() const override;
    uint64_t completedFrameIndex() const override;
    void readbackBackbuffer(int32_t width, int32_t height, uint8_t* out) override;
    bool supportsTargetReadback() const override { return true; }
    bool readbackTarget(RenderTargetHandle target, int32_t width, int32_t height, float* out) override;
    bool requestTargetReadback(RenderTargetHandle target, int32_t width, int32_t height) override;
    Readback takeTargetReadback(RenderTargetHandle target, float* out) override;
    const char* backendName() const override;

    // Table lookups for the encoder; null for 0, unknown or destroyed handles.
    BufferRecord* buffer(BufferHandle h);
    TextureRecord* texture(TextureHandle h);
    GLPipeline* pipeline(PipelineHandle h);
    GLuintT sampler(SamplerHandle h) const;

    std::deque<Fence> fences;
    uint64_t frames = 0;
    uint64_t completedFrames = 0;

    GLuintT timerQueries[kTimerSlots] = {};
    bool timerPending[kTimerSlots] = {};
    int timerPos = 0;
    bool queryActive = false;
    // A software rasterizer answers timer queries with the time of recording,
    // not of drawing: no figure is better than a wrong one.
    bool timersMeaningful = true;
    bool timersChecked = false;
    double gpuMs = -1.0;
    // One query per pass on a split frame, which then has no frame query.
    GLuintT passQuery = 0;
    bool passQueryActive = false;

    std::vector<BufferRecord> buffers;
    std::vector<TextureRecord> textures;
    std::vector<GLuintT> samplers;
    std::vector<GLPipeline> pipelines;
    std::vector<GLRenderTarget> renderTargets;
    std::vector<uint32_t> freeBuffers;
    std::vector<uint32_t> freeTextures;

    GLCommandEncoder encoder;

    int32_t backbufferWidth = 0;
    int32_t backbufferHeight = 0;

private:
    void buildRenderTarget(GLRenderTarget& rt, int32_t width, int32_t height);
    GLRenderTarget* builtTarget(RenderTargetHandle target);
    bool harvestTimer(int slot);
    void dropPassQuery();
};

} // namespace tevak2::rhi::gl
