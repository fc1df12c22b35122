#pragma once

// The game's only road to the GPU: integer handles, plain descriptors, one
// abstract device with one encoder per device. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

struct GLFWwindow;

namespace tevak2::rhi {

// Handles: n >= 1 addresses entry n - 1 of the device's table of that kind; 0 is none.
struct BufferHandle {
    uint32_t id = 0;
    friend bool operator==(BufferHandle, BufferHandle) = default;
};
struct TextureHandle {
    uint32_t id = 0;
    friend bool operator==(TextureHandle, TextureHandle) = default;
};
// 0: a bound texture samples with its own filter and wrap.
struct SamplerHandle {
    uint32_t id = 0;
    friend bool operator==(SamplerHandle, SamplerHandle) = default;
};
// 0 is also the result of a failed creation.
struct PipelineHandle {
    uint32_t id = 0;
    friend bool operator==(PipelineHandle, PipelineHandle) = default;
};
// 0 is the back buffer (the window surface).
struct RenderTargetHandle {
    uint32_t id = 0;
    friend bool operator==(RenderTargetHandle, RenderTargetHandle) = default;
};

enum class Backend : uint32_t { gl = 0, metal = 1, vulkan = 2 };
enum class BufferKind : uint32_t { Vertex = 0, Index = 1, Uniform = 2 };
enum class BufferUsage : uint32_t { Static = 0, Dynamic = 1 };
enum class IndexType : uint32_t { U32 = 0 };
enum class Filter : uint32_t { Nearest = 0, Linear = 1 };
enum class Wrap : uint32_t { Repeat = 0, ClampToEdge = 1 };
enum class TextureKind : uint32_t { Texture2D = 0, Texture2DArray = 1 };
// RGB8 is the colour-attachment format; any value not listed behaves as RGBA8.
enum class TextureFormat : uint32_t { RGBA8 = 0, RGB8 = 1, RGBA32F = 2, Depth = 3 };
enum class Primitive : uint32_t { Triangles = 0, Lines = 1, Points = 2 };
enum class BlendMode : uint32_t { Opaque = 0, Alpha = 1, Multiply = 2 };
enum class DepthMode : uint32_t { Off = 0, TestWrite = 1, TestNoWrite = 2 };
// Front faces wind counter-clockwise.
enum class CullMode : uint32_t { None = 0, Back = 1 };
enum class AttribFormat : uint32_t { Float = 0, UInt32 = 1, UInt16 = 2, UInt8 = 3 };

struct TextureDesc {
    TextureKind kind = TextureKind::Texture2D;
    TextureFormat format = TextureFormat::RGBA8;
    int32_t width = 0;
    int32_t height = 0;
    int32_t layers = 1; // arrays only
    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::ClampToEdge;
    bool mipmaps = false;
    // Layer 0, then layer 1, ...; rows tightly packed; may be null. Depth takes none.
    const void* data = nullptr;
};

struct VertexAttrib {
    uint32_t location = 0;
    int32_t components = 1;
    AttribFormat format = AttribFormat::Float;
    uint32_t offset = 0;
    // Integer formats only: set, values reach the shader as floats in 0..1.
    bool normalized = false;
};

struct PipelineDesc {
    std::string name; // shader file stem
    uint32_t stride = 0;
    std::vector<VertexAttrib> attributes;
    Primitive primitive = Primitive::Triangles;
    BlendMode blend = BlendMode::Opaque;
    DepthMode depth = DepthMode::TestWrite;
    CullMode cull = CullMode::Back;
    bool depthBias = false;
    float depthBiasFactor = -1.0f; // negative pulls towards the camera
    float depthBiasUnits = -1.0f;
    uint32_t tag = 0; // caller's own marker; no back end reads it
    // Macro names defined after each shader's #version line: one source,
    // variants without the code a frame does not use.
    std::vector<std::string> defines;
};

struct RenderTargetDesc {
    int32_t width = 0; // either size <= 0: no storage until the first valid resize
    int32_t height = 0;
    TextureFormat format = TextureFormat::RGB8;
    bool depth = false;
};

struct SurfaceInfo {
    GLFWwindow* nativeWindow = nullptr;
    int32_t width = 0; // framebuffer pixels
    int32_t height = 0;
};

class CommandEncoder {
public:
    virtual ~CommandEncoder() {}
    virtual void bindPipeline(PipelineHandle pipeline) = 0;
    virtual void bindVertexBuffer(BufferHandle buffer) = 0;
    virtual void bindIndexBuffer(BufferHandle buffer, IndexType type) = 0;
    // slot 0..3 for both stages; sampler 0 keeps the texture's own settings.
    virtual void bindTexture(uint32_t slot, TextureHandle texture, SamplerHandle sampler) = 0;
    virtual void setUniformInt(const char* name, int32_t value) = 0;
    virtual void setUniformFloat(const char* name, float value) = 0;
    virtual void setUniformVec2(const char* name, const glm::vec2& value) = 0;
    virtual void setUniformVec3(const char* name, const glm::vec3& value) = 0;
    virtual void setUniformVec4(const char* name, const glm::vec4& value) = 0;
    virtual void setUniformMat4(const char* name, const glm::mat4& value) = 0; // column-major
    virtual void draw(uint32_t vertexCount, uint32_t firstVertex) = 0;
    virtual void drawIndexed(uint32_t indexCount, uint32_t firstIndex) = 0;
    virtual void drawIndexedBaseVertex(uint32_t indexCount, uint32_t firstIndex, int32_t baseVertex) = 0;
    // Several index ranges with one base vertex as one call where the device has one.
    virtual void drawIndexedRanges(const uint32_t* counts, const uint32_t* firsts, uint32_t rangeCount,
                                   int32_t baseVertex)
    {
        for (uint32_t i = 0; i < rangeCount; ++i)
            drawIndexedBaseVertex(counts[i], firsts[i], baseVertex);
    }
};

class Device {
public:
    struct RayAabb {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };

    struct RayShadowParams {
        RenderTargetHandle target;
        TextureHandle depthTexture;
        glm::mat4 invViewProj{1.0f};
        glm::vec3 cameraPos{0.0f};
        glm::vec3 sunDir{0.0f, 1.0f, 0.0f};
        glm::vec3 zenith{0.0f};
        glm::vec3 horizon{0.0f};
        glm::vec3 sunColor{1.0f};
        float dayLight = 1.0f;
        float rayRange = 0.0f;
        float reflectionStrength = 0.0f;
        float shadowStrength = 0.0f;
        glm::vec2 sunScreen{0.5f}; // 0..1, origin top-left
        float shaftStrength = 0.0f;
        float aspect = 1.0f;
    };

    virtual ~Device() {}

    virtual BufferHandle createBuffer(BufferKind kind, BufferUsage usage, size_t size, const void* data) = 0;
    // Dynamic: draws recorded earlier keep the bytes they were recorded with.
    virtual void updateBuffer(BufferHandle buffer, const void* data, size_t size) = 0;
    // In place, unsynchronised: no frame in flight may read the range.
    virtual void updateBufferRange(BufferHandle buffer, const void* data, size_t offset, size_t size) = 0;
    virtual void destroyBuffer(BufferHandle buffer) = 0;
    virtual TextureHandle createTexture(const TextureDesc& desc) = 0;
    // Mip level 0 of one layer, from tightly packed RGBA float texels.
    virtual void updateTexture(TextureHandle texture, const void* data, int32_t x, int32_t y, int32_t width,
                               int32_t height, int32_t layer) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;
    virtual SamplerHandle createSampler(Filter filter, Wrap wrap, bool mipmaps) = 0;
    // 0 (with an "[error] " line) when the shader program cannot be made.
    virtual PipelineHandle createPipeline(const PipelineDesc& desc) = 0;
    virtual void destroyPipeline(PipelineHandle pipeline) = 0;
    virtual RenderTargetHandle createRenderTarget(const RenderTargetDesc& desc) = 0;
    // Sizes below 1 are ignored; the target's texture handles may change.
    virtual void resizeRenderTarget(RenderTargetHandle target, int32_t width, int32_t height) = 0;
    virtual TextureHandle renderTargetColor(RenderTargetHandle target) = 0;
    virtual TextureHandle renderTargetDepth(RenderTargetHandle target) { return {}; }
    virtual bool beginFrame(int32_t width, int32_t height) = 0;
    // Depth clears to 1.0 when the target has depth (the back buffer always has).
    virtual CommandEncoder& beginPass(RenderTargetHandle target, bool clearColor, bool clearDepth,
                                      const glm::vec4& clearValue) = 0;
    virtual void endPass(CommandEncoder& encoder) = 0;
    virtual CommandEncoder& currentEncoder() = 0;
    virtual void endFrame() = 0;
    virtual double gpuFrameMs() { return -1.0; }
    virtual void setVsync(bool on) {}
    virtual void setPresentEnabled(bool on) {}
    virtual uint64_t frameIndex() const = 0;
    // k: frames 0 .. k - 1 have finished on the GPU.
    virtual uint64_t completedFrameIndex() const = 0;
    // 8-bit RGB, rows top to bottom, width * height * 3 bytes.
    virtual void readbackBackbuffer(int32_t width, int32_t height, uint8_t* out) = 0;
    virtual const char* backendName() const = 0;
    virtual bool supportsBaseVertex() const { return true; }
    virtual bool supportsRayTracing() const { return false; }
    virtual const char* rayTracingApiName() const { return ""; }
    virtual void rebuildRayScene(const RayAabb* boxes, uint32_t count) {}
    virtual void drawRayShadows(const RayShadowParams& params) {}

    // The back ends' own additions, after the common slots.
    // The size the target was last built at; false for none (or the back buffer).
    virtual bool renderTargetSize(RenderTargetHandle target, int32_t& width, int32_t& height) { return false; }
    // Hands what was recorded so far to the GPU, so that it can start while
    // recording goes on.
    virtual void flush() {}
    // A benchmark's per-pass timing: waits until everything recorded so far is
    // drawn and answers the GPU milliseconds since the last call, or -1 where the
    // driver's timers say nothing (the caller's wall time then covers the drawing).
    // A back end that cannot wait answers -1 at once.
    virtual double finishPassSpan() { return -1.0; }
    // A render target's RGBA float texels, rows bottom to top, width * height * 4
    // floats; waits for the device. False where the back end cannot.
    virtual bool supportsTargetReadback() const { return false; }
    virtual bool readbackTarget(RenderTargetHandle target, int32_t width, int32_t height, float* out) { return false; }
    // The same texels without waiting: the copy is queued behind the work
    // recorded so far (one per target; a new request drops the last), and
    // takeTargetReadback hands it over once the device has done it.
    virtual bool requestTargetReadback(RenderTargetHandle target, int32_t width, int32_t height) { return false; }
    enum class Readback { None, Pending, Ready };
    // Ready once per request, with out filled (width * height * 4 floats of the
    // request); Pending while the device works on it; never waits.
    virtual Readback takeTargetReadback(RenderTargetHandle target, float* out) { return Readback::None; }
};

// "gl", "metal", "vulkan"; any other value "gl".
const char* backendName(Backend backend);
// Exact and case-sensitive: "metal", "vk"/"vulkan"; anything else is gl.
Backend backendFromString(const std::string& name);
Backend defaultBackend();
bool backendCompiledIn(Backend backend);
// The same back end when compiled in, else gl with a warning.
Backend resolveBackend(Backend backend);
// Whether the window needs an OpenGL 4.1 context (else no client API).
bool backendUsesGLContext(Backend backend);
// May be null (no device for that back end here); the caller then retries with gl.
std::unique_ptr<Device> createDevice(Backend backend, const SurfaceInfo& surface);

namespace metal {
std::unique_ptr<Device> createMetalDevice(const SurfaceInfo& surface);
} // namespace metal

namespace vulkan {
struct VulkanDeviceSupport {
    bool required0 = false;
    bool required1 = false;
    bool required2 = false;
    bool required3 = false;
    bool optionalCore = false;      // the optional capability in the core API
    bool optionalExtension = false; // the same capability through an extension
};

bool supportsRequiredVulkanDevice(const VulkanDeviceSupport& support);
} // namespace vulkan

} // namespace tevak2::rhi
