// The OpenGL device, shader loading and texture wrapper on a real (hidden) window.
// Needs a display; under CI the tests run inside Xvfb with Mesa's software GL.

#include "support/GlTestSupport.h"
#include "render/PostFX.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"
#include "render/rhi/Rhi.h"
#include "render/rhi/gl/GlDevice.h"
#include "util/Paths.h"
#include "platform/Window.h"

#include <epoxy/gl.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

// The side of the window and of most pictures here. Being even, it lets halves and quarters end on
// pixel borders.
constexpr int kSize = 64;

using Rgb = std::array<int, 3>;

const glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The two tones differ in all three channels, so swapped channels or a flipped picture show. In
// bytes they are 204, 51, 26 and 51, 102, 153.
const glm::vec4 kCornerTone{0.8f, 0.2f, 0.1f, 1.0f};
const glm::vec4 kRestTone{0.2f, 0.4f, 0.6f, 1.0f};

// Position-only layout: two floats, 8 bytes a vertex. The name also picks the shader files. With
// depth and culling off, later draws cover earlier ones and the winding does not matter.
rhi::PipelineDesc solidDesc()
{
    rhi::PipelineDesc d;
    d.name = "hud_solid";
    d.stride = 8;
    d.attributes = {{0, 2, rhi::AttribFormat::Float, 0, false}};
    d.blend = rhi::BlendMode::Alpha;
    d.depth = rhi::DepthMode::Off;
    d.cull = rhi::CullMode::None;
    return d;
}

// Position first, then the texture coordinate at byte 8, so 16 bytes a vertex. The caller's name
// picks the shader.
rhi::PipelineDesc texturedDesc(const char* name)
{
    rhi::PipelineDesc d;
    d.name = name;
    d.stride = 16;
    d.attributes = {{0, 2, rhi::AttribFormat::Float, 0, false}, {1, 2, rhi::AttribFormat::Float, 8, false}};
    d.blend = rhi::BlendMode::Alpha;
    d.depth = rhi::DepthMode::Off;
    d.cull = rhi::CullMode::None;
    return d;
}

// Two triangles of a pixel-space rectangle, position only.
std::vector<float> rectVerts(float x, float y, float w, float h)
{
    // Six corners of two floats make 48 bytes, the size the solid buffers are created with.
    return {x, y, x + w, y, x + w, y + h, x, y, x + w, y + h, x, y + h};
}

// The same with texture coordinates 0..1 (v = 0 at the top).
std::vector<float> texRectVerts(float x, float y, float w, float h)
{
    // Six corners of four floats make 96 bytes, the size of the textured buffers.
    return {x, y, 0, 0, x + w, y, 1, 0, x + w, y + h, 1, 1, x, y, 0, 0, x + w, y + h, 1, 1, x, y + h, 0, 1};
}

// Pixel coordinates with the origin at the top-left, as the HUD uses them.
glm::mat4 pixelProjection(int w, int h)
{
    // Bottom and top are passed swapped, so y 0 lands on the upper edge of the view and y = h on
    // the lower one.
    return glm::ortho(0.0f, static_cast<float>(w), static_cast<float>(h), 0.0f, -1.0f, 1.0f);
}

class GlDeviceTest : public test::GlSuite<kSize, kSize> {
protected:
    // Made on first use and kept for the whole run, which relies on the tests of this suite
    // sharing one device.
    rhi::PipelineHandle solidPipeline()
    {
        static rhi::PipelineHandle p = device->createPipeline(solidDesc());
        return p;
    }

    // One frame on the back buffer: clear to black, let draw() record, read back.
    template <typename Fn>
    std::vector<uint8_t> frame(Fn&& draw, const glm::vec4& clear = kBlack)
    {
        // The frame must be begun before the pass, and the pass must be open before anything is
        // recorded.
        device->beginFrame(kSize, kSize);
        rhi::CommandEncoder& enc = device->beginPass({}, true, true, clear);
        draw(enc);
        std::vector<uint8_t> pixels(kSize * kSize * 3);
        // Read while the frame is still open and before the swap, after which the back buffer's
        // contents are undefined.
        device->readbackBackbuffer(kSize, kSize, pixels.data());
        device->endPass(enc);
        device->endFrame();
        window->swapBuffers();
        return pixels;
    }

    // Rewrites the given buffer and draws it at once, so one buffer can serve many rectangles. The
    // projection is that of a kSize picture; targets of another size have to set their own.
    void fillRect(rhi::CommandEncoder& enc, rhi::BufferHandle buf, float x, float y, float w, float h,
                  const glm::vec4& color)
    {
        std::vector<float> v = rectVerts(x, y, w, h);
        device->updateBuffer(buf, v.data(), v.size() * sizeof(float));
        enc.bindPipeline(solidPipeline());
        enc.setUniformMat4("uProj", pixelProjection(kSize, kSize));
        enc.setUniformVec4("uColor", color);
        enc.bindVertexBuffer(buf);
        enc.draw(6, 0);
    }

    // A window-sized offscreen target: the top-left quarter kCornerTone, the rest kRestTone.
    rhi::RenderTargetHandle cornerTarget()
    {
        // The returned target belongs to the caller. It has its own frame, so this must not be
        // called while another frame is being recorded.
        rhi::RenderTargetHandle rt = device->createRenderTarget({kSize, kSize, rhi::TextureFormat::RGB8, true});
        rhi::BufferHandle buf = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 48, nullptr);
        device->beginFrame(kSize, kSize);
        rhi::CommandEncoder& enc = device->beginPass(rt, true, true, kRestTone);
        fillRect(enc, buf, 0, 0, kSize / 2, kSize / 2, kCornerTone);
        device->endPass(enc);
        device->endFrame();
        // The buffer goes once its frame has ended; the target keeps the picture without it.
        device->destroyBuffer(buf);
        return rt;
    }

    static Rgb at(const std::vector<uint8_t>& px, int x, int y)
    {
        // Row 0 is the top one. Pixel (8, 40) starts at byte (40 * 64 + 8) * 3 = 7704. The
        // coordinates are not checked.
        size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 3;
        return {px[i], px[i + 1], px[i + 2]};
    }

};


// Channels of 0 and 1 convert exactly to 0 and 255, so tests can compare these colours without a
// tolerance.
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kNone{0, 0, 0};

} // namespace

TEST(RhiBackends, NamesParsingAndFallbacks)
{
    EXPECT_EQ(rhi::backendFromString("metal"), rhi::Backend::metal);
    // Names are matched with their case, and a name that is not known, the empty one included,
    // means gl.
    EXPECT_EQ(rhi::backendFromString("Metal"), rhi::Backend::gl);
    EXPECT_EQ(rhi::backendFromString(""), rhi::Backend::gl);
    EXPECT_EQ(rhi::backendFromString("vk"), rhi::Backend::vulkan);
    EXPECT_EQ(rhi::backendFromString("vulkan"), rhi::Backend::vulkan);
    EXPECT_STREQ(rhi::backendName(rhi::Backend::gl), "gl");
    EXPECT_STREQ(rhi::backendName(rhi::Backend::metal), "metal");
    EXPECT_STREQ(rhi::backendName(rhi::Backend::vulkan), "vulkan");
    // A value outside the enum still gets a printable name.
    EXPECT_STREQ(rhi::backendName(static_cast<rhi::Backend>(7)), "gl");
    EXPECT_TRUE(rhi::backendUsesGLContext(rhi::Backend::gl));
    EXPECT_FALSE(rhi::backendUsesGLContext(rhi::Backend::metal));

    testing::internal::CaptureStderr();
    EXPECT_EQ(rhi::resolveBackend(rhi::Backend::vulkan), rhi::Backend::gl);
    // Metal stays Metal here and warns of nothing: the log below holds the one line for vulkan and
    // must match it whole.
    EXPECT_EQ(rhi::resolveBackend(rhi::Backend::metal), rhi::Backend::metal);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "[warn]  rhi: backend 'vulkan' is not available in this build; using gl\n");

    // The GL device makes no GL call until it is used, so this needs no context.
    testing::internal::CaptureStderr();
    // Creating a device goes through the same replacement, with the same single warning, and an
    // empty surface is enough for it.
    std::unique_ptr<rhi::Device> dev = rhi::createDevice(rhi::Backend::vulkan, {});
    log = testing::internal::GetCapturedStderr();
    ASSERT_NE(dev, nullptr);
    EXPECT_STREQ(dev->backendName(), "OpenGL 4.1");
    EXPECT_EQ(log, "[warn]  rhi: backend 'vulkan' is not available in this build; using gl\n");
}

TEST(RhiBackends, MetalReportsNoDeviceSoStartUpFallsBack)
{
    testing::internal::CaptureStderr();
    std::unique_ptr<rhi::Device> dev = rhi::createDevice(rhi::Backend::metal, {});
    std::string log = testing::internal::GetCapturedStderr();
    // Unlike vulkan, an unusable Metal is not replaced inside createDevice: the result is null,
    // and the caller has to try another backend itself.
    EXPECT_EQ(dev, nullptr);
    EXPECT_NE(log.find("rhi(metal): no Metal device"), std::string::npos) << log;
}

TEST_F(GlDeviceTest, EveryShaderInTheFolderCompilesAndLinks)
{
    namespace fs = std::filesystem;
    // Collected from the vertex files; the fragment file of the same stem is then expected beside
    // each.
    std::set<std::string> stems;
    for (const auto& entry : fs::directory_iterator(paths::baseDir() + "/shaders"))
        if (entry.path().extension() == ".vert")
            stems.insert(entry.path().stem().string());
    // With an empty folder the loop below would pass without having compiled anything.
    ASSERT_FALSE(stems.empty());
    // Every pipeline the renderers create.
    for (const char* required : {"hud_solid", "hud_icon", "hud_image", "hud_text", "chunk", "sky", "particle",
                                 "fluid_parcel", "rain", "post", "fractal", "distantterrain", "selection", "crack",
                                 "ghost_block", "portal", "staticmodel", "blobshadow"})
        EXPECT_EQ(stems.count(required), 1u) << required;

    for (const std::string& stem : stems) {
        // Captured for each shader separately, so a failure prints the messages of that shader and
        // no other.
        testing::internal::CaptureStderr();
        Shader shader;
        bool ok = shader.loadFromFiles(stem + ".vert", stem + ".frag");
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ok) << stem << "\n" << log;
        EXPECT_NE(shader.program, 0u) << stem;
    }
}

TEST_F(GlDeviceTest, BrokenShadersAreLoggedByNameAndKeepThePreviousProgram)
{
    const std::string goodVert = "#version 410 core\nlayout(location = 0) in vec2 aPos;\nuniform mat4 uProj;\n"
                                 "void main() { gl_Position = uProj * vec4(aPos, 0.0, 1.0); }\n";
    const std::string goodFrag = "#version 410 core\nuniform vec4 uColor;\nout vec4 o;\nvoid main() { o = uColor; }\n";

    Shader shader;
    ASSERT_TRUE(shader.loadFromSource(goodVert, goodFrag, "good"));
    // Program and location are remembered here, since each failed load below has to leave both as
    // they are.
    unsigned int program = shader.program;
    int32_t colorLoc = shader.loc("uColor");
    EXPECT_GE(colorLoc, 0);

    // One load that must fail: the log lines it has to write and, where set, a text that must not
    // appear.
    struct Case {
        const char* label;
        std::string vert, frag;
        std::vector<std::string> expected;
        const char* absent = nullptr; // a stage that compiled must not be reported
    };
    const Case cases[] = {
        {"both_broken",
         "#version 410 core\nvoid main() { gl_Position = nope; }\n",
         "#version 410 core\nout vec4 o;\nvoid main() { o = 1.0 +; }\n",
         {"[error] shader compile failed (both_broken, vert):", "[error] shader compile failed (both_broken, frag):"}},
        {"frag_broken", goodVert, "#version 410 core\nvoid main() { syntax error }\n",
         {"[error] shader compile failed (frag_broken, frag):"}, "(frag_broken, vert)"},
        // Compiles, but the declared helper is defined nowhere.
        {"link_broken", "#version 410 core\nvoid helper();\nvoid main() { helper(); gl_Position = vec4(0.0); }\n",
         goodFrag, {"[error] shader link failed (link_broken):"}},
    };
    // The cases share one shader object, so a case also shows that the failures before it did no
    // harm.
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        bool ok = shader.loadFromSource(c.vert, c.frag, c.label);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok) << c.label;
        for (const std::string& line : c.expected)
            EXPECT_NE(log.find(line), std::string::npos) << c.label << ": expected '" << line << "' in\n" << log;
        if (c.absent != nullptr) {
            EXPECT_EQ(log.find(c.absent), std::string::npos) << log;
        }
        // A shader edited into a broken state must go on drawing with its last working program.
        EXPECT_EQ(shader.program, program) << c.label;
        EXPECT_EQ(shader.loc("uColor"), colorLoc) << c.label;
    }

    // A successful reload replaces the program and forgets the old locations.
    ASSERT_TRUE(shader.loadFromSource(goodVert, goodFrag, "good again"));
    // The numbers can differ because the old program still exists while the new one is built;
    // OpenGL may hand a deleted name out again.
    EXPECT_NE(shader.program, program);
    // Locations belong to one program, so cached ones would point at the wrong uniforms after a
    // reload. The next loc() call asks again.
    EXPECT_TRUE(shader.locations.empty());
    // OpenGL ignores a uniform set at location -1, so an unknown name does no harm but also gives
    // no sign.
    EXPECT_EQ(shader.loc("uNotThere"), -1);

    Shader moved(std::move(shader));
    // The source gives its program up, so the two destructors do not both delete it.
    EXPECT_EQ(shader.program, 0u);
    EXPECT_NE(moved.program, 0u);
}

TEST_F(GlDeviceTest, PipelineWithMissingShaderFailsAndTakesNoSlot)
{
    // Taken as a reference: the same description creates a new pipeline each time, so ids show how
    // many slots were used.
    rhi::PipelineHandle before = device->createPipeline(solidDesc());
    ASSERT_NE(before.id, 0u);

    rhi::PipelineDesc missing = solidDesc();
    missing.name = "no_such_shader";
    testing::internal::CaptureStderr();
    rhi::PipelineHandle failed = device->createPipeline(missing);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(failed.id, 0u);
    std::string path = paths::shaderPath("no_such_shader.vert");
    EXPECT_NE(log.find("[error] cannot open shader file " + path), std::string::npos) << log;
    // Loading stops at the vertex file, so the fragment file is not mentioned.
    EXPECT_EQ(log.find("no_such_shader.frag"), std::string::npos) << log;
    EXPECT_NE(log.find("[error] rhi(gl): pipeline 'no_such_shader' shader load failed"), std::string::npos) << log;

    rhi::PipelineHandle after = device->createPipeline(solidDesc());
    // The very next number, so the failed attempt between the two used none up.
    EXPECT_EQ(after.id, before.id + 1);
}

TEST_F(GlDeviceTest, SolidQuadLandsTopLeftInTheReadback)
{
    rhi::BufferHandle buf = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 48, nullptr);
    // The log has to stay empty: setting a uniform that the program does not have is ignored in
    // silence.
    testing::internal::CaptureStderr();
    std::vector<uint8_t> px = frame([&](rhi::CommandEncoder& enc) {
        // The upper half, since y runs downwards in the projection.
        fillRect(enc, buf, 0, 0, kSize, kSize / 2, {1, 0, 0, 1});
        enc.setUniformFloat("uNotInThisProgram", 3.0f);
    });
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "");
    // Rows come top to bottom: the top row is red, so the first pixel is.
    EXPECT_EQ(at(px, 0, 0), kRed);
    // Rows 31 and 32 are the two sides of the edge, so a picture that is one row off already
    // fails.
    EXPECT_EQ(at(px, kSize - 1, kSize / 2 - 1), kRed);
    EXPECT_EQ(at(px, 0, kSize / 2), kNone);
    EXPECT_EQ(at(px, kSize - 1, kSize - 1), kNone);
    device->destroyBuffer(buf);
}

TEST_F(GlDeviceTest, DynamicBufferRewrittenBetweenDrawsKeepsEachDraw)
{
    // One buffer is used for three draws within a single frame. The GPU may run a draw long after
    // it was recorded, so each must keep the vertices it was recorded with; otherwise the last
    // square would appear three times.
    rhi::BufferHandle buf = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 48, nullptr);
    std::vector<uint8_t> px = frame([&](rhi::CommandEncoder& enc) {
        fillRect(enc, buf, 0, 0, 16, 16, {1, 0, 0, 1});
        fillRect(enc, buf, 32, 0, 16, 16, {0, 1, 0, 1});
        fillRect(enc, buf, 0, 32, 16, 16, {0, 0, 1, 1});
    });
    // The middle of each square, and then a place that nothing covers.
    EXPECT_EQ(at(px, 8, 8), kRed);
    EXPECT_EQ(at(px, 40, 8), kGreen);
    EXPECT_EQ(at(px, 8, 40), kBlue);
    EXPECT_EQ(at(px, 40, 40), kNone);
    device->destroyBuffer(buf);
}

TEST_F(GlDeviceTest, BufferSlotsAreReusedLastFreedFirstAndLayoutsSetUpAfresh)
{
    rhi::BufferHandle a = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static, 48, nullptr);
    rhi::BufferHandle b = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static, 48, nullptr);
    // Freed slots come back like a stack: a goes in, then b, so the next buffer gets b's slot and
    // the one after it a's.
    device->destroyBuffer(a);
    device->destroyBuffer(b);
    rhi::BufferHandle first = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static, 48, nullptr);
    rhi::BufferHandle second = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static, 48, nullptr);
    EXPECT_EQ(first.id, b.id);
    EXPECT_EQ(second.id, a.id);
    device->destroyBuffer(first);
    device->destroyBuffer(second);

    // A static buffer drawn once, destroyed, and a new one (often with the same GL
    // name) drawn under the same pipeline: the new geometry must be the one drawn.
    std::vector<float> left = rectVerts(0, 0, kSize / 2, kSize);
    std::vector<float> right = rectVerts(kSize / 2, 0, kSize / 2, kSize);
    rhi::BufferHandle old =
        device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static, left.size() * 4, left.data());
    // The whole state is set again for each picture, so the buffer is the one thing that differs
    // between them.
    auto drawWith = [&](rhi::BufferHandle buf) {
        return frame([&](rhi::CommandEncoder& enc) {
            enc.bindPipeline(solidPipeline());
            enc.setUniformMat4("uProj", pixelProjection(kSize, kSize));
            enc.setUniformVec4("uColor", {0, 1, 0, 1});
            enc.bindVertexBuffer(buf);
            // Binding the same buffer again must change nothing.
            enc.bindVertexBuffer(buf);
            enc.draw(6, 0);
        });
    };
    std::vector<uint8_t> px = drawWith(old);
    EXPECT_EQ(at(px, 8, 8), kGreen);
    EXPECT_EQ(at(px, 56, 8), kNone);
    // The slot just freed is the next one handed out, so the fresh buffer also gets the old one's
    // handle. Anything remembered under that handle, such as a vertex layout, has to go with the
    // destroy.
    device->destroyBuffer(old);
    rhi::BufferHandle fresh =
        device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static, right.size() * 4, right.data());
    px = drawWith(fresh);
    EXPECT_EQ(at(px, 8, 8), kNone);
    EXPECT_EQ(at(px, 56, 8), kGreen);
    device->destroyBuffer(fresh);
}

TEST_F(GlDeviceTest, IndexedDrawsRangeUpdatesAndBaseVertex)
{
    // Two quads in one buffer: left half and right half; one quad's worth of indices.
    std::vector<float> verts = {0, 0, 32, 0, 32, 64, 0, 64, 32, 0, 64, 0, 64, 64, 32, 64};
    // Indices 0 to 5 draw the left quad and 6 to 11 the right one.
    const uint32_t idx[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    rhi::BufferHandle vb =
        device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static, verts.size() * 4, verts.data());
    rhi::BufferHandle ib = device->createBuffer(rhi::BufferKind::Index, rhi::BufferUsage::Static, sizeof idx, idx);

    // Binds both buffers and leaves the draw itself to the caller, so the pictures differ in that
    // call alone.
    auto drawing = [&](auto&& call) {
        return frame([&](rhi::CommandEncoder& enc) {
            enc.bindPipeline(solidPipeline());
            enc.setUniformMat4("uProj", pixelProjection(kSize, kSize));
            enc.setUniformVec4("uColor", {1, 0, 0, 1});
            enc.bindVertexBuffer(vb);
            enc.bindIndexBuffer(ib, rhi::IndexType::U32);
            call(enc);
        });
    };
    // The second number counts indices, not bytes: it skips the left quad's six.
    std::vector<uint8_t> px = drawing([](rhi::CommandEncoder& enc) { enc.drawIndexed(6, 6); });
    EXPECT_EQ(at(px, 8, 8), kNone);
    EXPECT_EQ(at(px, 56, 8), kRed);
    // The base is added to each index: 0 to 3 become 4 to 7, the corners of the right quad,
    // although the left quad's indices are read.
    px = drawing([](rhi::CommandEncoder& enc) { enc.drawIndexedBaseVertex(6, 0, 4); });
    EXPECT_EQ(at(px, 8, 8), kNone);
    EXPECT_EQ(at(px, 56, 8), kRed);

    // Making and filling another index buffer after the binds leaves the bound one in use.
    const uint32_t leftOnly[] = {0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3};
    rhi::BufferHandle other = {};
    px = drawing([&](rhi::CommandEncoder& enc) {
        // OpenGL keeps the index buffer binding as part of the vertex array, so filling another
        // index buffer through that binding would swap the one in use for the coming draw.
        other = device->createBuffer(rhi::BufferKind::Index, rhi::BufferUsage::Dynamic, sizeof leftOnly, leftOnly);
        device->updateBuffer(other, leftOnly, sizeof leftOnly);
        enc.drawIndexed(6, 6);
    });
    EXPECT_EQ(at(px, 8, 8), kNone);
    EXPECT_EQ(at(px, 56, 8), kRed);
    device->destroyBuffer(other);

    // Rewriting the first quad in place moves it to the bottom-left corner.
    std::vector<float> corner = {0, 48, 16, 48, 16, 64, 0, 64};
    // 32 bytes from the start are the first four vertices; the right quad behind them stays as it
    // is.
    device->updateBufferRange(vb, corner.data(), 0, corner.size() * 4);
    px = drawing([](rhi::CommandEncoder& enc) { enc.drawIndexed(6, 0); });
    EXPECT_EQ(at(px, 8, 8), kNone);
    EXPECT_EQ(at(px, 8, 56), kRed);
    // Just past the new quad, which is 16 pixels wide.
    EXPECT_EQ(at(px, 24, 56), kNone);

    device->destroyBuffer(vb);
    device->destroyBuffer(ib);
}

TEST_F(GlDeviceTest, TexturesSampleTopRowFirstAndArraysPickTheirLayer)
{
    rhi::PipelineHandle image = device->createPipeline(texturedDesc("hud_image"));
    rhi::PipelineHandle icon = device->createPipeline(texturedDesc("hud_icon"));
    ASSERT_NE(image.id, 0u);
    ASSERT_NE(icon.id, 0u);
    // Rewritten by each picture of this test, both the plain image and the layers.
    rhi::BufferHandle vb = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 96, nullptr);
    std::vector<float> quad = texRectVerts(0, 0, kSize, kSize);

    // 2 x 2: red, green on the top row; blue, white below.
    const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Texture tex;
    tex.create2D(*device, 2, 2, texels, true);
    ASSERT_NE(tex.handle.id, 0u);
    auto drawImage = [&](const Texture& t) {
        return frame([&](rhi::CommandEncoder& enc) {
            // The buffer is filled inside the frame, before the draw that reads it.
            device->updateBuffer(vb, quad.data(), quad.size() * 4);
            enc.bindPipeline(image);
            enc.setUniformMat4("uProj", pixelProjection(kSize, kSize));
            enc.setUniformVec4("uTint", {1, 1, 1, 1});
            // An empty sampler handle leaves the texture's own filtering in force.
            enc.bindTexture(0, t.handle, {});
            // The number is the slot the texture was bound to, not its handle.
            enc.setUniformInt("uTex", 0);
            enc.bindVertexBuffer(vb);
            enc.draw(6, 0);
        });
    };
    // Each of the four texels covers 32 x 32 pixels, so the samples sit well inside them, and a
    // picture upside down or mirrored puts a wrong colour at each of the first three.
    std::vector<uint8_t> px = drawImage(tex);
    EXPECT_EQ(at(px, 8, 8), kRed);
    EXPECT_EQ(at(px, 56, 8), kGreen);
    EXPECT_EQ(at(px, 8, 56), kBlue);
    EXPECT_EQ(at(px, 56, 56), (Rgb{255, 255, 255}));

    // Partial updates are ignored; a whole-image update replaces the picture.
    const uint8_t allGreen[] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    // First an offset, then a size that is not the whole picture: both calls must leave the
    // picture alone, hence red in the corner.
    tex.updateRGBA(allGreen, 1, 0, 2, 2);
    tex.updateRGBA(allGreen, 0, 0, 1, 1);
    EXPECT_EQ(at(drawImage(tex), 8, 8), kRed);
    rhi::TextureHandle oldHandle = tex.handle;
    // A width and height of -1 stand for the whole image.
    tex.updateRGBA(allGreen, 0, 0, -1, -1);
    // The update frees the texture and creates another, so the handle comes out equal only through
    // the reuse of the slot. The order matters: creating first would give a new number.
    EXPECT_EQ(tex.handle, oldHandle); // the freed slot is handed out again
    EXPECT_EQ(at(drawImage(tex), 8, 8), kGreen);

    // Re-creating frees the old device texture first, so its slot comes back.
    tex.create2D(*device, 2, 2, texels, true);
    EXPECT_EQ(tex.handle, oldHandle);

    // Three solid 4 x 4 layers, mipmapped and linearly filtered (the anisotropy path).
    std::vector<uint8_t> layers;
    const Rgb layerColors[] = {kRed, kGreen, kBlue};
    // Sixteen texels make one 4 x 4 layer, and the layers follow one another in memory.
    for (const Rgb& c : layerColors)
        for (int i = 0; i < 16; ++i)
            layers.insert(layers.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), 255});
    Texture atlas;
    atlas.create2DArray(*device, 4, 4, 3, layers.data(), true, false);
    ASSERT_NE(atlas.handle.id, 0u);
    // Draws the whole window from one layer, its colour multiplied by the shade.
    auto drawLayer = [&](float layer, float shade) {
        return frame([&](rhi::CommandEncoder& enc) {
            device->updateBuffer(vb, quad.data(), quad.size() * 4);
            enc.bindPipeline(icon);
            enc.setUniformMat4("uProj", pixelProjection(kSize, kSize));
            enc.setUniformFloat("uLayer", layer);
            enc.setUniformFloat("uShade", shade);
            enc.setUniformVec4("uTint", {1, 1, 1, 1});
            enc.setUniformInt("uAtlas", 0);
            enc.bindTexture(0, atlas.handle, {});
            enc.bindVertexBuffer(vb);
            enc.draw(6, 0);
        });
    };
    // The middle layer, so an index that is one off in either direction shows as red or blue.
    EXPECT_EQ(at(drawLayer(1, 1.0f), 32, 32), kGreen);
    Rgb shaded = at(drawLayer(2, 0.5f), 32, 32);
    EXPECT_EQ(shaded[0], 0);
    // Half of 255 is 127.5, and the rounding is left to the driver.
    EXPECT_NEAR(shaded[2], 128, 2);

    // A sampler object overrides the texture's own filtering.
    rhi::SamplerHandle sampler = device->createSampler(rhi::Filter::Nearest, rhi::Wrap::Repeat, false);
    EXPECT_NE(sampler.id, 0u);
    device->destroyBuffer(vb);
}

TEST_F(GlDeviceTest, TextShaderDrawsTheFallbackAtlasAsSolidWhite)
{
    rhi::PipelineHandle text = device->createPipeline(texturedDesc("hud_text"));
    ASSERT_NE(text.id, 0u);
    // 8 x 8, the middle 4 x 4 inked (255 in every channel), the rest 0: the built-in
    // fallback glyph atlas stores its glyphs this way.
    std::vector<uint8_t> ink(8 * 8 * 4, 0);
    // Rows and columns 2 to 5 are inked, with a border of two empty texels on each side.
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            for (int c = 0; c < 4; ++c)
                ink[(y * 8 + x) * 4 + c] = 255;
    Texture font;
    font.create2D(*device, 8, 8, ink.data(), false);
    rhi::BufferHandle vb = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 96, nullptr);
    std::vector<float> quad = texRectVerts(0, 0, kSize, kSize);
    // The last component of the outline is its opacity; 0 switches it off.
    auto drawText = [&](const glm::vec4& outline) {
        return frame([&](rhi::CommandEncoder& enc) {
            device->updateBuffer(vb, quad.data(), quad.size() * 4);
            enc.bindPipeline(text);
            enc.setUniformMat4("uProj", pixelProjection(kSize, kSize));
            enc.setUniformVec4("uOutline", outline);
            enc.setUniformInt("uFont", 0);
            enc.bindTexture(0, font.handle, {});
            enc.bindVertexBuffer(vb);
            enc.setUniformVec4("uColor", {1, 1, 1, 1});
            enc.draw(6, 0);
        });
    };
    std::vector<uint8_t> px = drawText({0.02f, 0.02f, 0.03f, 0.0f});
    // A texel is 8 pixels wide here, so the ink covers 16 to 47. Pixel 20 lies near its edge and
    // still has to be plain white, and pixel 2 lies far outside.
    EXPECT_EQ(at(px, 32, 32), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(px, 20, 32), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(px, 2, 2), kNone);
    // The outline only darkens around the ink; the ink itself stays white.
    px = drawText({0.02f, 0.02f, 0.03f, 0.6f});
    EXPECT_EQ(at(px, 32, 32), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(px, 2, 2), kNone);
    device->destroyBuffer(vb);
}

TEST_F(GlDeviceTest, RenderTargetsDrawOffscreenAndSampleBack)
{
    rhi::PipelineHandle image = device->createPipeline(texturedDesc("hud_image"));
    ASSERT_NE(image.id, 0u);
    rhi::BufferHandle vb = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 96, nullptr);

    // Created without a size: nothing exists until the first valid resize.
    rhi::RenderTargetHandle rt = device->createRenderTarget({0, 0, rhi::TextureFormat::RGB8, true});
    EXPECT_EQ(device->renderTargetColor(rt).id, 0u);
    // One side of 0 is not a size, so still nothing is built.
    device->resizeRenderTarget(rt, 0, 32);
    EXPECT_EQ(device->renderTargetColor(rt).id, 0u);
    device->resizeRenderTarget(rt, 32, 32);
    rhi::TextureHandle color = device->renderTargetColor(rt);
    rhi::TextureHandle depth = device->renderTargetDepth(rt);
    EXPECT_NE(color.id, 0u);
    EXPECT_NE(depth.id, 0u);
    // The same size again keeps the textures, so a caller may ask for its size on each frame
    // without losing the picture or the handles.
    device->resizeRenderTarget(rt, 32, 32);
    EXPECT_EQ(device->renderTargetColor(rt), color);
    // An empty handle means the back buffer, which has no textures to sample.
    EXPECT_EQ(device->renderTargetColor({}).id, 0u);
    EXPECT_EQ(device->renderTargetDepth({}).id, 0u);

    rhi::RenderTargetHandle noDepth = device->createRenderTarget({16, 16, rhi::TextureFormat::RGBA8, false});
    EXPECT_NE(device->renderTargetColor(noDepth).id, 0u);
    // A target made without depth gives an empty handle for it, not an error.
    EXPECT_EQ(device->renderTargetDepth(noDepth).id, 0u);

    // Stretches a target over the window. It needs an open pass and leaves the choice of target to
    // the caller.
    auto showTarget = [&](rhi::CommandEncoder& enc, rhi::RenderTargetHandle target) {
        std::vector<float> quad = texRectVerts(0, 0, kSize, kSize);
        device->updateBuffer(vb, quad.data(), quad.size() * 4);
        enc.bindPipeline(image);
        enc.setUniformMat4("uProj", pixelProjection(kSize, kSize));
        enc.setUniformVec4("uTint", {1, 1, 1, 1});
        enc.setUniformInt("uTex", 0);
        enc.bindTexture(0, device->renderTargetColor(target), {});
        enc.bindVertexBuffer(vb);
        enc.draw(6, 0);
    };

    rhi::BufferHandle solid = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 48, nullptr);
    // A single frame holds the offscreen passes and the one on the back buffer that samples them.
    device->beginFrame(kSize, kSize);
    rhi::CommandEncoder& off = device->beginPass(rt, true, true, {0, 0, 1, 1});
    // Left half green in the target's own 32 x 32 space.
    std::vector<float> v = rectVerts(0, 0, 16, 32);
    device->updateBuffer(solid, v.data(), v.size() * 4);
    off.bindPipeline(solidPipeline());
    // The projection has to fit the target, not the window: with 64 the quad would fill a quarter
    // of the width and half the height.
    off.setUniformMat4("uProj", pixelProjection(32, 32));
    off.setUniformVec4("uColor", {0, 1, 0, 1});
    off.bindVertexBuffer(solid);
    off.draw(6, 0);
    device->endPass(off);
    // A depth-only clear on a target without depth clears nothing.
    device->endPass(device->beginPass(noDepth, true, false, {1, 0, 0, 1}));
    // Clears depth without touching colour, so the red of the pass before must still be there when
    // the target is shown below.
    device->endPass(device->beginPass(noDepth, false, true, {0, 0, 0, 1}));

    // Sampling a target comes after its own pass has ended; drawing into a texture while reading
    // from it is undefined in OpenGL.
    rhi::CommandEncoder& enc = device->beginPass({}, true, true, kBlack);
    showTarget(enc, rt);
    std::vector<uint8_t> px(kSize * kSize * 3);
    device->readbackBackbuffer(kSize, kSize, px.data());
    // The 32 pixels are stretched to 64, so green reaches up to x 31 and the blue of the clear
    // colour fills the rest.
    EXPECT_EQ(at(px, 8, 8), kGreen);
    EXPECT_EQ(at(px, 8, 56), kGreen);
    EXPECT_EQ(at(px, 56, 8), kBlue);
    EXPECT_EQ(at(px, 56, 56), kBlue);
    // The offscreen passes have ended, so the current encoder is the one of the pass still open on
    // the back buffer, and the second picture covers the first.
    showTarget(device->currentEncoder(), noDepth);
    device->readbackBackbuffer(kSize, kSize, px.data());
    EXPECT_EQ(at(px, 32, 32), kRed);
    device->endPass(enc);
    device->endFrame();
    window->swapBuffers();

    device->destroyBuffer(vb);
    device->destroyBuffer(solid);
}

TEST_F(GlDeviceTest, QueuedTargetReadbackHoldsThePictureOfItsRequest)
{
    constexpr int kSide = 16;
    // Floating-point colour, so that the values read back are the exact ones written.
    rhi::RenderTargetHandle rt = device->createRenderTarget({kSide, kSide, rhi::TextureFormat::RGBA32F, false});
    // A target without a size has nothing to copy, so the request below is refused.
    rhi::RenderTargetHandle unbuilt = device->createRenderTarget({0, 0, rhi::TextureFormat::RGBA32F, false});
    rhi::BufferHandle buf = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 48, nullptr);
    // No colour written here is negative, so -1 marks a float that the readback has not touched.
    std::vector<float> out(kSide * kSide * 4, -1.0f);
    EXPECT_EQ(device->takeTargetReadback(rt, out.data()), rhi::Device::Readback::None) << "nothing asked";
    // Refusals are told by the return value; the calls leave nothing pending.
    EXPECT_FALSE(device->requestTargetReadback(unbuilt, 4, 4));
    EXPECT_FALSE(device->requestTargetReadback({}, 4, 4)) << "the back buffer";
    EXPECT_FALSE(device->requestTargetReadback(rt, kSide + 1, kSide)) << "larger than the target";

    // The clear gives the right colour to the whole target, then a rectangle covers its left half.
    // An alpha of 1 makes the blending replace what was there.
    auto paint = [&](const glm::vec4& left, const glm::vec4& right) {
        rhi::CommandEncoder& off = device->beginPass(rt, true, false, right);
        std::vector<float> v = rectVerts(0, 0, kSide / 2, kSide);
        device->updateBuffer(buf, v.data(), v.size() * 4);
        off.bindPipeline(solidPipeline());
        off.setUniformMat4("uProj", pixelProjection(kSide, kSide));
        off.setUniformVec4("uColor", left);
        off.bindVertexBuffer(buf);
        off.draw(6, 0);
        device->endPass(off);
    };
    // Asks again until the copy is done, at least a millisecond apart. After 5000 tries it gives
    // up and returns Pending, so a copy that never arrives fails the test and does not hang it.
    auto takeWhenDone = [&]() {
        for (int i = 0; i < 5000; ++i) {
            const rhi::Device::Readback r = device->takeTargetReadback(rt, out.data());
            if (r != rhi::Device::Readback::Pending)
                return r;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return rhi::Device::Readback::Pending;
    };
    // Four floats a texel. The two halves stand side by side, so the order of the rows plays no
    // part in the values checked.
    auto texel = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 4u;
        return glm::vec4(out[i], out[i + 1], out[i + 2], out[i + 3]);
    };

    device->beginFrame(kSize, kSize);
    paint({0, 1, 0, 1}, {0, 0, 1, 1});
    ASSERT_TRUE(device->requestTargetReadback(rt, kSide, kSide));
    // Drawn over after the request: the copy keeps the picture it was asked for.
    paint({1, 0, 0, 1}, {1, 0, 0, 1});
    // The request and the second painting belong to the same frame, so the copy must be ordered
    // between them, not made at the end of the frame.
    device->endFrame();
    ASSERT_EQ(takeWhenDone(), rhi::Device::Readback::Ready);
    // Still green and blue; red here would mean that the copy was made after the second painting.
    EXPECT_EQ(texel(2, 8), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(texel(kSide - 2, 8), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(device->takeTargetReadback(rt, out.data()), rhi::Device::Readback::None) << "handed over once";

    // A new request replaces one not yet taken; a smaller one reads its corner.
    device->beginFrame(kSize, kSize);
    ASSERT_TRUE(device->requestTargetReadback(rt, kSide, kSide));
    ASSERT_TRUE(device->requestTargetReadback(rt, 4, 4));
    device->endFrame();
    // Back to the marker, so that what the second copy writes can be told from the first one's
    // values.
    std::fill(out.begin(), out.end(), -1.0f);
    ASSERT_EQ(takeWhenDone(), rhi::Device::Readback::Ready);
    // By now the target holds the red of the second painting.
    EXPECT_EQ(glm::vec4(out[0], out[1], out[2], out[3]), glm::vec4(1, 0, 0, 1));
    // 4 x 4 texels of four floats fill places 0 to 63, so place 64 is the first that must keep the
    // marker. Had the larger request survived, it would be overwritten.
    EXPECT_EQ(out[4 * 4 * 4], -1.0f) << "only the 4 x 4 corner is written";
    device->destroyBuffer(buf);
}

TEST_F(GlDeviceTest, APassOnATargetNotYetBuiltLeavesTheBackBufferAlone)
{
    // Created without a size: its pass binds no storage of its own.
    rhi::RenderTargetHandle rt = device->createRenderTarget({0, 0, rhi::TextureFormat::RGB8, true});
    rhi::BufferHandle buf = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 48, nullptr);
    std::vector<uint8_t> px = frame([&](rhi::CommandEncoder& enc) {
        fillRect(enc, buf, 0, 0, kSize, kSize, {1, 0, 0, 1});
        // Opened while the pass on the back buffer is still open. Had the missing storage left the
        // back buffer bound, the blue clear or the green rectangle would land in the window.
        rhi::CommandEncoder& off = device->beginPass(rt, true, true, {0, 0, 1, 1});
        fillRect(off, buf, 0, 0, kSize, kSize, {0, 1, 0, 1});
        device->endPass(off);
        // The same for a pass that clears nothing but depth.
        device->endPass(device->beginPass(rt, false, true, {0, 0, 1, 1}));
    });
    // The red drawn before those passes has to survive them whole.
    EXPECT_EQ(at(px, 8, 8), kRed);
    EXPECT_EQ(at(px, 56, 56), kRed);
    device->destroyBuffer(buf);
}

TEST_F(GlDeviceTest, FencesPaceFramesAndCompletedFrameIndexAdvances)
{
    // A fresh device on the same context starts with nothing measured.
    rhi::gl::GLDevice fresh;
    EXPECT_EQ(fresh.frameIndex(), 0u);
    EXPECT_EQ(fresh.completedFrameIndex(), 0u);
    // A negative time means that no frame has been measured yet; the loop below relies on that.
    EXPECT_EQ(fresh.gpuFrameMs(), -1.0);

    // A software rasterizer's timer queries time the recording, so none are made there.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The name may be missing, and an empty one counts as a real GPU.
    const bool timed = !rhi::gl::softwareRenderer(renderer != nullptr ? renderer : "");
    uint64_t lastCompleted = 0;
    bool measured = false;
    // Runs until four frames are complete and, where timers are used, one has been measured, but
    // for 200 frames at most. Where they are not used, measured must stay false, so the loop ends
    // on the completed frames alone.
    for (int i = 0; i < 200 && (fresh.completedFrameIndex() < 4 || measured != timed); ++i) {
        // This device runs its own frames on the window's context, apart from the one the suite
        // shares.
        fresh.beginFrame(kSize, kSize);
        fresh.endPass(fresh.beginPass({}, true, true, kBlack));
        fresh.endFrame();
        window->swapBuffers();
        EXPECT_EQ(fresh.frameIndex(), static_cast<uint64_t>(i + 1));
        EXPECT_LE(fresh.completedFrameIndex(), fresh.frameIndex());
        // The completed index may stand still for a while, but it must not go back or pass the
        // frames begun.
        EXPECT_GE(fresh.completedFrameIndex(), lastCompleted);
        // Past 6 queued fences endFrame waits (2 ms at most each) for the oldest.
        EXPECT_LE(fresh.fences.size(), rhi::gl::GLDevice::kMaxQueuedFences + 1);
        lastCompleted = fresh.completedFrameIndex();
        // Once a time has been seen it counts for the rest of the loop.
        measured = measured || fresh.gpuFrameMs() >= 0.0;
    }
    EXPECT_GE(fresh.completedFrameIndex(), 4u);
    // Checked both ways: a software rasterizer must not report a time at all.
    EXPECT_EQ(measured, timed);
}

namespace {

// What the vertex stage reads at one attribute location.
struct AttribShape {
    int components = 0;
    bool floats = true;
};

// Signed and unsigned integers count as the same kind. A type that is not listed, a matrix for
// instance, returns false and leaves out as it was, so the caller stops and does not compare a
// wrong shape.
bool shapeOf(GLenum type, AttribShape& out)
{
    switch (type) {
    case GL_FLOAT: out = {1, true}; return true;
    case GL_FLOAT_VEC2: out = {2, true}; return true;
    case GL_FLOAT_VEC3: out = {3, true}; return true;
    case GL_FLOAT_VEC4: out = {4, true}; return true;
    case GL_UNSIGNED_INT: case GL_INT: out = {1, false}; return true;
    case GL_UNSIGNED_INT_VEC2: case GL_INT_VEC2: out = {2, false}; return true;
    case GL_UNSIGNED_INT_VEC3: case GL_INT_VEC3: out = {3, false}; return true;
    case GL_UNSIGNED_INT_VEC4: case GL_INT_VEC4: out = {4, false}; return true;
    default: return false;
    }
}

struct ActiveAttrib {
    std::string name;
    GLint location = -1;
    GLenum type = 0;
};

// Asks the linked program itself, so attributes that the linker dropped as unused do not appear.
// Built-in inputs can be listed too, with a location of -1.
std::vector<ActiveAttrib> activeAttributes(GLuint program)
{
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    std::vector<ActiveAttrib> out;
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
        // The index i is not the location, so that is looked up by name.
        out.push_back({name, glGetAttribLocation(program, name), type});
    }
    return out;
}

// Fills the fields that differ between the scene pipelines. The rest, such as depthBias, tag and
// defines, keep their defaults unless the caller sets them afterwards.
rhi::PipelineDesc sceneDesc(const char* name, uint32_t stride, std::vector<rhi::VertexAttrib> attributes,
                            rhi::Primitive primitive, rhi::BlendMode blend, rhi::DepthMode depth, rhi::CullMode cull)
{
    rhi::PipelineDesc d;
    d.name = name;
    d.stride = stride;
    d.attributes = std::move(attributes);
    d.primitive = primitive;
    d.blend = blend;
    d.depth = depth;
    d.cull = cull;
    return d;
}

constexpr rhi::AttribFormat kF = rhi::AttribFormat::Float;

// A pipeline together with the uniforms its renderer sets, so that both can be held against the
// linked shader.
struct ScenePipeline {
    rhi::PipelineDesc desc;
    std::vector<std::string> uniforms; // every name the renderer sets must be live in the program
};

// Adds nine names: the count, then a position with radius and a colour for each of four lights.
std::vector<std::string> withDynLights(std::vector<std::string> names)
{
    names.push_back("uDynLightCount");
    for (int i = 0; i < 4; ++i) {
        names.push_back("uDynLightPosRadius" + std::to_string(i));
        names.push_back("uDynLightColor" + std::to_string(i));
    }
    return names;
}

// The world's pipelines with the vertex layouts and uniforms their renderers use.
std::vector<ScenePipeline> scenePipelines()
{
    using rhi::BlendMode;
    using rhi::CullMode;
    using rhi::DepthMode;
    using rhi::Primitive;
    const rhi::VertexAttrib pos3{0, 3, kF, 0, false};
    // Behind the three floats of the position, hence byte 12.
    const rhi::VertexAttrib uv2{1, 2, kF, 12, false};
    const Primitive tris = Primitive::Triangles;

    // No vertex data at all: the post pass is drawn as three vertices without a buffer.
    rhi::PipelineDesc post = sceneDesc("post", 0, {}, tris, BlendMode::Opaque, DepthMode::Off, CullMode::None);
    post.tag = 1;
    rhi::PipelineDesc crack =
        sceneDesc("crack", 20, {pos3, uv2}, tris, BlendMode::Alpha, DepthMode::TestWrite, CullMode::Back);
    // A depth offset keeps a mark that lies on a surface from flickering against the equal depth
    // of that surface.
    crack.depthBias = true;
    // Position, quad coordinate and one strength value: 12 + 8 + 4 = 24 bytes.
    rhi::PipelineDesc blob = sceneDesc("blobshadow", 24, {pos3, uv2, {2, 1, kF, 20, false}}, tris, BlendMode::Alpha,
                                       DepthMode::TestNoWrite, CullMode::None);
    blob.depthBias = true;
    // The strides add up from the attributes: 12 + 12 + 16 = 40 bytes for staticmodel. Layout and
    // uniform list have to follow when a shader changes, or the test that walks this table fails.
    return {
        {sceneDesc("rain", 16, {{0, 4, kF, 0, false}}, Primitive::Lines, BlendMode::Alpha, DepthMode::TestNoWrite,
                   CullMode::Back),
         {"uVP", "uCam", "uTime", "uRain", "uSnow"}},
        {post,
         {"uTex", "uMono", "uTonemap", "uTrip", "uTripPost", "uTripPostB", "uPcp", "uDungeonExposure", "uTime",
          "uLighting", "uResolution"}},
        {sceneDesc("fractal", 0, {}, tris, BlendMode::Opaque, DepthMode::Off, CullMode::None),
         {"uCamPos", "uCamForward", "uCamRight", "uCamUp", "uTime", "uAspect", "uDissolve", "uDrop", "uVelocity",
          "uImpact", "uMotion"}},
        {sceneDesc("distantterrain", 24, {pos3, {1, 3, kF, 12, false}}, tris, BlendMode::Opaque, DepthMode::TestWrite,
                   CullMode::None),
         {"uDetailMask", "uVP", "uCamera", "uDetailOrigin", "uFog", "uFogStart", "uDetailSize", "uFogEnd", "uLight",
          "uTileOrigin"}},
        {sceneDesc("selection", 12, {pos3}, Primitive::Lines, BlendMode::Alpha, DepthMode::TestWrite, CullMode::Back),
         {"uVP", "uOffset", "uColor"}},
        {crack, {"uVP", "uOffset", "uAtlas", "uLayer"}},
        {sceneDesc("ghost_block", 20, {pos3, uv2}, tris, BlendMode::Alpha, DepthMode::TestNoWrite, CullMode::Back),
         {"uVP", "uOffset", "uAtlas", "uLayer", "uAlpha"}},
        {sceneDesc("portal", 20, {pos3, uv2}, tris, BlendMode::Opaque, DepthMode::TestWrite, CullMode::None),
         {"uView", "uVP", "uTint", "uHasView", "uGlowPass", "uTime", "uOpen", "uStyle", "uSeed"}},
        {sceneDesc("staticmodel", 40, {pos3, {1, 3, kF, 12, false}, {2, 4, kF, 24, false}}, tris, BlendMode::Opaque,
                   DepthMode::TestWrite, CullMode::Back),
         withDynLights({"uMVP", "uModel", "uCamPos", "uLight", "uFog", "uFogStart", "uFogEnd", "uTint", "uFlash"})},
        {blob, {"uVP"}},
    };
}

// Rounds to the nearest byte, so 0.1 becomes 26. Values above 1 are not capped.
Rgb toRgb(const glm::vec3& c)
{
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

// Looks a description up so that the drawing tests use the very layout that is checked against the
// shaders. An unknown name gives a default description, which the callers' check of the pipeline
// id has to catch.
rhi::PipelineDesc sceneDescNamed(const std::string& name)
{
    for (const ScenePipeline& sp : scenePipelines()) {
        if (sp.desc.name == name)
            return sp.desc;
    }
    return {};
}

} // namespace

TEST_F(GlDeviceTest, ScenePipelinesMatchTheirVertexLayoutsAndUniforms)
{
    // The shader behind a handle can be reached through the OpenGL device alone; the cast holds
    // because this suite runs on that backend.
    auto* gl = static_cast<rhi::gl::GLDevice*>(device);
    for (const ScenePipeline& sp : scenePipelines()) {
        SCOPED_TRACE(sp.desc.name);
        testing::internal::CaptureStderr();
        rhi::PipelineHandle h = device->createPipeline(sp.desc);
        std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(h.id, 0u) << log;
        EXPECT_EQ(log, "");
        rhi::gl::GLDevice::GLPipeline* p = gl->pipeline(h);
        ASSERT_NE(p, nullptr);

        // Every attribute the vertex stage reads comes from the layout, with its width and kind.
        std::set<uint32_t> read;
        for (const ActiveAttrib& a : activeAttributes(p->shader.program)) {
            // A match at position 0 means the name begins with gl_. Such built-ins have no place
            // in the layout.
            if (a.name.rfind("gl_", 0) == 0)
                continue;
            SCOPED_TRACE(a.name);
            AttribShape shape;
            // An unlisted type stops the test here and prints its number in hex.
            ASSERT_TRUE(shapeOf(a.type, shape)) << std::hex << a.type;
            ASSERT_GE(a.location, 0);
            // Remembered for the check in the other direction after this loop.
            read.insert(static_cast<uint32_t>(a.location));
            const auto& layout = sp.desc.attributes;
            auto it = std::find_if(layout.begin(), layout.end(), [&](const rhi::VertexAttrib& v) {
                return v.location == static_cast<uint32_t>(a.location);
            });
            ASSERT_NE(it, layout.end()) << "location " << a.location << " is not in the layout";
            EXPECT_EQ(shape.components, it->components);
            // Integer data reaches the shader as floats when it is normalized, so that counts as a
            // float attribute too.
            EXPECT_EQ(shape.floats, it->format == rhi::AttribFormat::Float || it->normalized);
        }
        // ... and nothing the layout feeds is left unread.
        for (const rhi::VertexAttrib& v : sp.desc.attributes)
            EXPECT_EQ(read.count(v.location), 1u) << "location " << v.location << " unread";

        // A misspelt uniform would be ignored without a word: every name must be live.
        for (const std::string& u : sp.uniforms)
            EXPECT_GE(p->shader.loc(u.c_str()), 0) << u;
    }
}

TEST_F(GlDeviceTest, PostResolveCopiesTheTargetAndGradesIt)
{
    rhi::PipelineHandle post = device->createPipeline(sceneDescNamed("post"));
    ASSERT_NE(post.id, 0u);
    rhi::PipelineDesc leanDesc = sceneDescNamed("post");
    // Same shader files, compiled with a define that drops steps from the pass.
    leanDesc.defines = {"LEAN"};
    const rhi::PipelineHandle lean = device->createPipeline(leanDesc);
    ASSERT_NE(lean.id, 0u);
    rhi::RenderTargetHandle rt = cornerTarget();

    // Draws the target through the post pass. Without a pipeline argument, that is with id 0, the
    // full one is used. Trip, PCP and dungeon exposure stay 0, so the pictures differ by the
    // arguments alone.
    auto resolve = [&](float mono, float tonemap, const glm::vec4& lighting, rhi::PipelineHandle pipe = {}) {
        return frame([&](rhi::CommandEncoder& enc) {
            enc.bindPipeline(pipe.id != 0 ? pipe : post);
            enc.bindTexture(0, device->renderTargetColor(rt), {});
            enc.setUniformInt("uTex", 0);
            enc.setUniformFloat("uMono", mono);
            enc.setUniformFloat("uTonemap", tonemap);
            enc.setUniformFloat("uTrip", 0.0f);
            enc.setUniformVec4("uTripPost", glm::vec4(0.0f));
            enc.setUniformVec4("uTripPostB", glm::vec4(0.0f));
            enc.setUniformFloat("uPcp", 0.0f);
            enc.setUniformFloat("uDungeonExposure", 0.0f);
            enc.setUniformFloat("uTime", 3.0f);
            enc.setUniformVec4("uLighting", lighting);
            enc.setUniformVec2("uResolution", glm::vec2(kSize, kSize));
            // Three vertices and no buffer: one triangle covers the window.
            enc.draw(3, 0);
        });
    };
    // Compares in steps of 1/255 and allows 2.5 of them. The wanted value is capped at 255, as the
    // screen does with light above 1.
    auto near = [](Rgb got, glm::vec4 want) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(got[c] - std::min(255.0f, want[c] * 255.0f)) > 2.5f)
                return false;
        }
        return true;
    };

    // Neutral settings copy the frame unchanged and unflipped.
    std::vector<uint8_t> px = resolve(0.0f, 0.0f, {1, 0, 0, 0});
    // The corner tone fills one quarter only, so a flip in either direction would bring it to
    // another of the four samples.
    EXPECT_TRUE(near(at(px, 4, 4), kCornerTone));
    EXPECT_TRUE(near(at(px, 60, 4), kRestTone));
    EXPECT_TRUE(near(at(px, 4, 60), kRestTone));
    EXPECT_TRUE(near(at(px, 60, 60), kRestTone));
    // Exposure scales the light.
    px = resolve(0.0f, 0.0f, {2, 0, 0, 0});
    // Doubling 0.2, 0.4, 0.6 gives 102, 204 and a blue capped at 255.
    EXPECT_TRUE(near(at(px, 60, 60), kRestTone * 2.0f));
    // Full monochrome leaves greys that still tell the halves apart.
    px = resolve(1.0f, 0.0f, {1, 0, 0, 0});
    // One sample on each side of the edge between the tones.
    for (int x : {4, 60}) {
        Rgb c = at(px, x, 4);
        EXPECT_NEAR(c[0], c[1], 1) << x;
        EXPECT_NEAR(c[1], c[2], 1) << x;
    }
    EXPECT_NE(at(px, 4, 4)[0], at(px, 60, 4)[0]);

    // The lean pass grades exactly as the full one when no trip, PCP or edges
    // are asked for, and reading texel for texel from a target of the window's
    // size changes nothing either: not a row or column moved, not flipped.
    leanDesc.defines = {"LEAN", "EXACT"};
    const rhi::PipelineHandle exact = device->createPipeline(leanDesc);
    ASSERT_NE(exact.id, 0u);
    for (const glm::vec4& lighting : {glm::vec4(1, 0, 0, 0), glm::vec4(1.4f, 0, 0.6f, 0)})
        for (float mono : {0.0f, 1.0f}) {
            // Compared byte for byte, with the tone curve on, so a variant may not differ even by
            // a rounding step.
            const std::vector<uint8_t> whole = resolve(mono, 1.0f, lighting);
            EXPECT_TRUE(whole == resolve(mono, 1.0f, lighting, lean)) << mono;
            EXPECT_TRUE(whole == resolve(mono, 1.0f, lighting, exact)) << mono;
        }
    // The plain pipelines, which also leave out exposure, tone, the curses and
    // monochrome, draw the full picture for neutral values, the tone curve and
    // glow strength whatever they are; a frame with any of those steps in use
    // would come out wrong through them.
    rhi::PipelineHandle plain[2];
    for (int i = 0; i < 2; ++i) {
        // The first plain pipeline samples as usual, the second reads texel for texel as well.
        leanDesc.defines = i == 0 ? std::vector<std::string>{"LEAN", "PLAIN"}
                                  : std::vector<std::string>{"LEAN", "EXACT", "PLAIN"};
        plain[i] = device->createPipeline(leanDesc);
        ASSERT_NE(plain[i].id, 0u);
    }
    for (float tonemap : {0.0f, 1.0f})
        for (const glm::vec4& lighting : {glm::vec4(1, 0, 0, 0), glm::vec4(1, 0, 0, 0.001f)}) {
            const std::vector<uint8_t> whole = resolve(0.0f, tonemap, lighting);
            for (const rhi::PipelineHandle& p : plain)
                EXPECT_TRUE(whole == resolve(0.0f, tonemap, lighting, p)) << tonemap << " " << p.id;
        }
    // Monochrome, exposure and the third lighting value in turn: each changes the full picture and
    // not the plain one. These are the settings for which plainFrame has to say no.
    EXPECT_FALSE(resolve(1.0f, 0.0f, {1, 0, 0, 0}) == resolve(1.0f, 0.0f, {1, 0, 0, 0}, plain[1]));
    EXPECT_FALSE(resolve(0.0f, 0.0f, {1.4f, 0, 0, 0}) == resolve(0.0f, 0.0f, {1.4f, 0, 0, 0}, plain[1]));
    EXPECT_FALSE(resolve(0.0f, 0.0f, {1, 0, 0.6f, 0}) == resolve(0.0f, 0.0f, {1, 0, 0.6f, 0}, plain[1]));
    // The inputs of plainFrame and the answer expected from it.
    struct PlainCase {
        float mono, dungeon;
        glm::vec4 lighting;
        bool plain;
    };
    // The second and fourth lighting values may be anything. The first must be 1 and the third 0,
    // and the dungeon exposure must be 0, with negative values refused too. Monochrome counts from
    // just above 0, so -0.5 is still plain. A NaN in any of the three inputs tried takes the full
    // pass.
    for (const PlainCase& c : {PlainCase{0, 0, {1, 0.12f, 0, 0}, true}, PlainCase{-0.5f, 0, {1, 1, 0, 0.2f}, true},
                               PlainCase{0.002f, 0, {1, 0, 0, 0}, false}, PlainCase{0, 0.3f, {1, 0, 0, 0}, false},
                               PlainCase{0, -0.3f, {1, 0, 0, 0}, false}, PlainCase{0, 0, {1.2f, 0, 0, 0}, false},
                               PlainCase{0, 0, {1, 0, -0.1f, 0}, false}, PlainCase{std::nanf(""), 0, {1, 0, 0, 0}, false},
                               PlainCase{0, std::nanf(""), {1, 0, 0, 0}, false},
                               PlainCase{0, 0, {std::nanf(""), 0, 0, 0}, false}})
        EXPECT_EQ(PostFX::plainFrame(c.mono, c.dungeon, c.lighting), c.plain)
            << c.mono << " " << c.dungeon << " " << c.lighting.x << " " << c.lighting.z;

    // The inputs of leanFrame and the answer expected from it.
    struct LeanCase {
        float trip, pcp, edge;
        bool lean;
    };
    // Any trip or PCP tried here needs the full pass, while an edge strength of 0.001 is too small
    // to count and 0.3 is not. A NaN trip is taken as no trip, unlike the NaN cases of plainFrame
    // above.
    for (const LeanCase& c : {LeanCase{0, 0, 0, true}, LeanCase{0, 0, 0.001f, true}, LeanCase{0.2f, 0, 0, false},
                              LeanCase{0, 0.5f, 0, false}, LeanCase{0, 0, 0.3f, false},
                              LeanCase{std::nanf(""), 0, 0, true}})
        EXPECT_EQ(PostFX::leanFrame(c.trip, c.pcp, c.edge), c.lean) << c.trip << " " << c.pcp << " " << c.edge;
}

TEST_F(GlDeviceTest, FarTerrainLeavesTheColumnsThatRealChunksCover)
{
    rhi::PipelineHandle pipe = device->createPipeline(sceneDescNamed("distantterrain"));
    ASSERT_NE(pipe.id, 0u);

    // Mask texels are chunk columns, x across and z down the rows: cover x 0..31, z -32..-1.
    constexpr int kMask = 136;
    // Zero everywhere means that no chunk is there yet, so the far terrain draws.
    std::vector<float> mask(kMask * kMask * 4, 0.0f);
    for (int z : {0, 1})
        for (int x : {2, 3})
            mask[(z * kMask + x) * 4] = 1.0f;
    rhi::TextureDesc td;
    td.format = rhi::TextureFormat::RGBA32F;
    td.width = kMask;
    td.height = kMask;
    // Nearest, so that covered and open columns do not blend into each other at their border.
    td.filter = rhi::Filter::Nearest;
    td.data = mask.data();
    rhi::TextureHandle maskTex = device->createTexture(td);
    ASSERT_NE(maskTex.id, 0u);

    // One flat 64 x 64 top face at y 10, tile-local, placed at (-32, -32).
    const glm::vec3 color{0.8f, 0.4f, 0.2f};
    std::vector<float> v;
    // Wound to face upwards, though this pipeline does not cull.
    const glm::vec3 corners[6] = {{0, 10, 0}, {0, 10, 64}, {64, 10, 64}, {0, 10, 0}, {64, 10, 64}, {64, 10, 0}};
    for (const glm::vec3& c : corners)
        v.insert(v.end(), {c.x, c.y, c.z, color.r, color.g, color.b});
    rhi::BufferHandle vb =
        device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Static, v.size() * 4, v.data());

    // Looking straight down: +x to the right, -z up the screen, one pixel per block.
    const glm::vec3 eye{0.0f, 100.0f, 0.0f};
    // The view is 64 blocks wide on 64 pixels, so a pixel is a block moved by 32: pixel (40, 8)
    // shows x 8, z -24.
    const glm::mat4 vp = glm::ortho(-32.0f, 32.0f, -32.0f, 32.0f, 1.0f, 200.0f) *
                         glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    struct Case {
        float light, fogStart, fogEnd;
        glm::vec3 seen;
    };
    // Full light, half light, and fog that starts at once and is complete after one block, with
    // the eye 90 blocks above the ground.
    const Case cases[] = {
        {1.0f, 1000.0f, 2000.0f, color},
        {0.5f, 1000.0f, 2000.0f, color * 0.5f},
        {1.0f, 0.0f, 1.0f, {0.0f, 0.0f, 1.0f}}, // all fog
    };
    for (const Case& k : cases) {
        // The sum labels the case: 1001, 1000.5 and 1 tell the three apart.
        SCOPED_TRACE(k.light + k.fogStart);
        std::vector<uint8_t> px = frame([&](rhi::CommandEncoder& enc) {
            enc.bindPipeline(pipe);
            enc.bindTexture(0, maskTex, {});
            enc.setUniformInt("uDetailMask", 0);
            enc.setUniformMat4("uVP", vp);
            enc.setUniformVec3("uCamera", eye);
            enc.setUniformVec2("uDetailOrigin", glm::vec2(-32.0f, -32.0f));
            enc.setUniformVec3("uFog", glm::vec3(0.0f, 0.0f, 1.0f));
            enc.setUniformFloat("uFogStart", k.fogStart);
            // The mask's side in texels.
            enc.setUniformFloat("uDetailSize", static_cast<float>(kMask));
            enc.setUniformFloat("uFogEnd", k.fogEnd);
            enc.setUniformFloat("uLight", k.light);
            // The vertices are local to their tile, so this moves them to x and z -32 to 31, in
            // line with the mask's origin.
            enc.setUniformVec3("uTileOrigin", glm::vec3(-32.0f, 0.0f, -32.0f));
            enc.bindVertexBuffer(vb);
            enc.draw(6, 0);
        });
        const Rgb seen = toRgb(k.seen);
        // World columns (8, -24) and (28, -4), both inside the covered area. The black of the
        // clear must show through, so the terrain leaves those pixels undrawn in the fog case too.
        for (auto [x, y] : {std::pair{40, 8}, std::pair{60, 28}})
            EXPECT_EQ(at(px, x, y), kNone) << x << "," << y; // covered: the chunks draw there
        // Samples in the other three quarters, two of them close to the border of the covered one,
        // so a mask that is mirrored or has its axes swapped fails.
        const std::pair<int, int> open[] = {{8, 8}, {28, 28}, {8, 40}, {40, 40}, {60, 60}};
        for (auto [x, y] : open) {
            Rgb c = at(px, x, y);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(c[i], seen[i], 2) << x << "," << y;
        }
    }
    device->destroyBuffer(vb);
    device->destroyTexture(maskTex);
}

TEST_F(GlDeviceTest, BlobShadowDarkensTowardsItsCentreByStrength)
{
    rhi::PipelineHandle pipe = device->createPipeline(sceneDescNamed("blobshadow"));
    ASSERT_NE(pipe.id, 0u);
    // Six corners of six floats, 24 bytes each.
    rhi::BufferHandle vb = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 144, nullptr);
    // One mark over the whole screen; the quad coordinate equals the position.
    auto drawMark = [&](float strength) {
        std::vector<float> v;
        const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        // Each corner gives its x and y twice, as position and as quad coordinate, so the mark's
        // centre is the middle of the window and its rim touches the sides.
        for (const glm::vec2& c : corners)
            v.insert(v.end(), {c.x, c.y, 0.0f, c.x, c.y, strength});
        return frame(
            [&](rhi::CommandEncoder& enc) {
                device->updateBuffer(vb, v.data(), v.size() * 4);
                enc.bindPipeline(pipe);
                enc.setUniformMat4("uVP", glm::mat4(1.0f));
                enc.bindVertexBuffer(vb);
                enc.draw(6, 0);
            },
            kWhite);
    };
    const Rgb white{255, 255, 255};
    std::vector<uint8_t> weak = drawMark(1.0f);
    std::vector<uint8_t> strong = drawMark(2.0f);
    // Strength 0 must leave the surface exactly as it was.
    EXPECT_EQ(at(drawMark(0.0f), 32, 32), white);
    // A greater strength is darker at the centre.
    EXPECT_LT(at(strong, 32, 32)[0], at(weak, 32, 32)[0]);
    EXPECT_LT(at(weak, 32, 32)[0], 200);
    // The second sample lies about 0.64 of the way from the centre to the rim.
    EXPECT_LT(at(weak, 32, 32)[0], at(weak, 32, 52)[0]); // lighter towards the rim
    // The corner pixel is about 1.35 radii from the centre, and even the stronger mark must not
    // reach it.
    EXPECT_EQ(at(strong, 1, 1), white);                  // outside the disc
    device->destroyBuffer(vb);
}

TEST_F(GlDeviceTest, PortalSurfaceShowsItsViewInScreenSpace)
{
    rhi::PipelineHandle pipe = device->createPipeline(sceneDescNamed("portal"));
    ASSERT_NE(pipe.id, 0u);
    // The view is the size of the window, so each surface pixel should show the view's pixel at
    // the same place.
    rhi::RenderTargetHandle view = cornerTarget();
    rhi::BufferHandle vb = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 120, nullptr);
    // A screen-filling surface whose every point is the oval's centre.
    std::vector<float> v;
    const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& c : corners)
        v.insert(v.end(), {c.x, c.y, 0.5f, 0.0f, 0.0f});
    // The same surface with and without a view; the other settings stay the same.
    auto drawSurface = [&](float hasView) {
        return frame([&](rhi::CommandEncoder& enc) {
            device->updateBuffer(vb, v.data(), v.size() * 4);
            enc.bindPipeline(pipe);
            // Bound even when uHasView is 0, so the second picture also shows that the flag alone
            // decides.
            enc.bindTexture(0, device->renderTargetColor(view), {});
            enc.setUniformInt("uView", 0);
            enc.setUniformMat4("uVP", glm::mat4(1.0f));
            enc.setUniformVec3("uTint", {0.0f, 0.0f, 1.0f});
            enc.setUniformFloat("uHasView", hasView);
            enc.setUniformFloat("uGlowPass", 0.0f);
            enc.setUniformFloat("uTime", 1.0f);
            enc.setUniformFloat("uOpen", 1.0f);
            enc.setUniformFloat("uStyle", 0.0f);
            enc.setUniformFloat("uSeed", 0.0f);
            enc.bindVertexBuffer(vb);
            enc.draw(6, 0);
        });
    };
    std::vector<uint8_t> px = drawSurface(1.0f);
    for (auto [x, y] : {std::pair{6, 6}, std::pair{58, 6}, std::pair{6, 58}, std::pair{58, 58}}) {
        // Only the upper left quarter of the view has the corner tone, so a flipped view fails as
        // well.
        Rgb want = toRgb(glm::vec3(x < 32 && y < 32 ? kCornerTone : kRestTone));
        Rgb c = at(px, x, y);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c[i], want[i], 2) << x << "," << y;
    }
    // Without a view the surface is the tint's own swirl.
    Rgb closed = at(drawSurface(0.0f), 6, 6);
    // The tint is pure blue, so no red or green may appear, and neither may the view's tones,
    // which contain both.
    EXPECT_EQ(closed[0], 0);
    EXPECT_EQ(closed[1], 0);
    EXPECT_GT(closed[2], 0);
    device->destroyBuffer(vb);
}

TEST(GlDeviceTimers, SoftwareRasterizersAreNotTimed)
{
    // The answer rests on the renderer's name alone, so no context is needed.
    struct Case {
        const char* renderer;
        bool software;
    };
    // The word LLVM does not settle it: a hardware driver may name it as its shader compiler, as
    // the fourth string does. An empty name counts as hardware.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rhi::gl::softwareRenderer(c.renderer), c.software) << c.renderer;
}
