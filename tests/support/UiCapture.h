#pragma once

// A device without a GPU that keeps every 2D draw a HudRenderer makes: which
// pipeline, which colour, and where its vertices lie. The widget and menu-kit
// tests read back what was drawn from it.

#include "render/HudRenderer.h"
#include "render/rhi/Rhi.h"
#include "ui/MenuKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tevak2::uitest {

struct Shape {
    std::string pipeline; // "hud_solid", "hud_image", "hud_icon" or "hud_text"
    glm::vec4 colour{0.0f};
    std::vector<float> verts; // x, y pairs
    std::vector<float> uvs;   // u, v pairs of a textured draw (empty for solid shapes)
    std::string section;      // the HUD section drawing it, "" outside the in-game HUD
    float layer = -1.0f;      // atlas layer of an icon
    float shade = 1.0f;       // shade of an icon
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // bounding box
    bool is(const char* p) const { return pipeline == p; }
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
    // Glyph quads of a text draw.
    int glyphs() const { return static_cast<int>(verts.size() / 12); }
};

class CaptureDevice;

class CaptureEncoder final : public rhi::CommandEncoder {
public:
    explicit CaptureEncoder(CaptureDevice& d) : dev(d) {}
    void bindPipeline(rhi::PipelineHandle p) override { pipeline = p.id; }
    void bindVertexBuffer(rhi::BufferHandle b) override { bound = b.id; }
    void bindIndexBuffer(rhi::BufferHandle, rhi::IndexType) override {}
    void bindTexture(uint32_t, rhi::TextureHandle, rhi::SamplerHandle) override {}
    void setUniformInt(const char*, int32_t) override {}
    void setUniformFloat(const char* n, float v) override
    {
        if (std::strcmp(n, "uLayer") == 0)
            layer = v;
        else if (std::strcmp(n, "uShade") == 0)
            shade = v;
    }
    void setUniformVec2(const char*, const glm::vec2&) override {}
    void setUniformVec3(const char*, const glm::vec3&) override {}
    void setUniformVec4(const char* n, const glm::vec4& v) override
    {
        if (std::strcmp(n, "uColor") == 0 || std::strcmp(n, "uTint") == 0)
            colour = v;
    }
    void setUniformMat4(const char*, const glm::mat4&) override {}
    void draw(uint32_t count, uint32_t first) override;
    void drawIndexed(uint32_t, uint32_t) override {}
    void drawIndexedBaseVertex(uint32_t, uint32_t, int32_t) override {}

    CaptureDevice& dev;
    uint32_t pipeline = 0;
    uint32_t bound = 0;
    glm::vec4 colour{0.0f};
    float layer = -1.0f;
    float shade = 1.0f;
};

class CaptureDevice final : public rhi::Device {
public:
    rhi::BufferHandle createBuffer(rhi::BufferKind, rhi::BufferUsage, size_t, const void*) override
    {
        buffers.emplace_back();
        return {static_cast<uint32_t>(buffers.size())};
    }
    void updateBuffer(rhi::BufferHandle b, const void* data, size_t size) override
    {
        if (b.id == 0)
            return;
        std::vector<float>& v = buffers[b.id - 1];
        v.resize(size / sizeof(float));
        std::memcpy(v.data(), data, size);
    }
    void updateBufferRange(rhi::BufferHandle, const void*, size_t, size_t) override {}
    void destroyBuffer(rhi::BufferHandle) override {}
    rhi::TextureHandle createTexture(const rhi::TextureDesc&) override { return {++textures}; }
    void updateTexture(rhi::TextureHandle, const void*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void destroyTexture(rhi::TextureHandle) override {}
    rhi::SamplerHandle createSampler(rhi::Filter, rhi::Wrap, bool) override { return {}; }
    rhi::PipelineHandle createPipeline(const rhi::PipelineDesc& d) override
    {
        pipelines.push_back(d.name);
        strides.push_back(d.stride / 4);
        return {static_cast<uint32_t>(pipelines.size())};
    }
    void destroyPipeline(rhi::PipelineHandle) override {}
    rhi::RenderTargetHandle createRenderTarget(const rhi::RenderTargetDesc&) override { return {}; }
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
    const char* backendName() const override { return "capture"; }

    CaptureEncoder enc{*this};
    std::vector<std::string> pipelines;
    std::vector<int> strides; // floats per vertex
    std::vector<std::vector<float>> buffers;
    std::vector<Shape> shapes;
    uint32_t textures = 0;
    const HudRenderer* hud = nullptr; // whose section names each shape, when set
};

inline void CaptureEncoder::draw(uint32_t count, uint32_t first)
{
    if (pipeline == 0 || bound == 0)
        return;
    Shape s;
    s.pipeline = dev.pipelines[pipeline - 1];
    s.colour = colour;
    if (s.pipeline == "hud_icon") {
        s.layer = layer;
        s.shade = shade;
    }
    if (dev.hud != nullptr)
        s.section = dev.hud->drawingSection;
    const int stride = dev.strides[pipeline - 1];
    const std::vector<float>& src = dev.buffers[bound - 1];
    bool any = false;
    for (uint32_t i = first; i < first + count && (i + 1) * stride <= src.size(); ++i) {
        const float x = src[i * stride], y = src[i * stride + 1];
        s.verts.push_back(x);
        s.verts.push_back(y);
        if (s.pipeline != "hud_solid" && stride >= 4) {
            s.uvs.push_back(src[i * stride + 2]);
            s.uvs.push_back(src[i * stride + 3]);
        }
        if (!any) {
            s.x0 = s.x1 = x;
            s.y0 = s.y1 = y;
            any = true;
        }
        s.x0 = std::min(s.x0, x);
        s.x1 = std::max(s.x1, x);
        s.y0 = std::min(s.y0, y);
        s.y1 = std::max(s.y1, y);
    }
    dev.shapes.push_back(std::move(s));
}

// A HudRenderer on a capture device, begun at 1280 x 720.
struct CaptureHud {
    CaptureHud()
    {
        testing::internal::CaptureStderr();
        const bool ok = hud.init(dev);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ok);
        dev.hud = &hud;
        hud.begin(1280, 720, 1280, 720);
        dev.shapes.clear();
    }
    std::vector<Shape> take()
    {
        std::vector<Shape> out;
        out.swap(dev.shapes);
        return out;
    }

    CaptureDevice dev;
    HudRenderer hud;
};

// Whether the icon alone, drawn the same size at the same place, is a run of the
// drawn shapes (compared by pipeline and vertices; the colour is not compared).
inline bool drawsIcon(const std::vector<Shape>& drawn, menukit::Icon icon, float cx, float cy, float r)
{
    CaptureHud ref;
    menukit::icon(ref.hud, icon, cx, cy, r, {1, 1, 1, 1}, 0.0f);
    const std::vector<Shape> want = ref.take();
    if (want.empty() || drawn.size() < want.size())
        return false;
    for (size_t at = 0; at + want.size() <= drawn.size(); ++at) {
        bool same = true;
        for (size_t k = 0; k < want.size() && same; ++k) {
            const std::vector<float>& a = drawn[at + k].verts;
            const std::vector<float>& b = want[k].verts;
            same = a.size() == b.size() && drawn[at + k].pipeline == want[k].pipeline;
            for (size_t v = 0; v < a.size() && same; ++v)
                same = std::fabs(a[v] - b[v]) < 1e-3f;
        }
        if (same)
            return true;
    }
    return false;
}

inline std::vector<Shape> only(const std::vector<Shape>& shapes, const char* pipeline)
{
    std::vector<Shape> out;
    for (const Shape& s : shapes)
        if (s.is(pipeline))
            out.push_back(s);
    return out;
}

// One line a shape for records: pipeline, colour, box, vertex count and a
// weighted sum of its texture coordinates.
inline std::string shapeRow(const Shape& s)
{
    double uv = 0.0;
    for (size_t i = 0; i < s.uvs.size(); ++i)
        uv += static_cast<double>(s.uvs[i]) * static_cast<double>(i % 7 + 1);
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s %.2f,%.2f,%.2f,%.2f box %.1f,%.1f,%.1f,%.1f n %zu uv %.3f\n",
                  s.pipeline.c_str() + 4, static_cast<double>(s.colour.r), static_cast<double>(s.colour.g),
                  static_cast<double>(s.colour.b), static_cast<double>(s.colour.a), static_cast<double>(s.x0),
                  static_cast<double>(s.y0), static_cast<double>(s.x1), static_cast<double>(s.y1), s.verts.size() / 2,
                  uv);
    return buf;
}

// A shape as a record row: pipeline, colour, box and a weighted sum of its
// vertices, so a moved or reshaped shape changes its row.
inline std::string shapeSumRow(const Shape& s)
{
    double sum = 0;
    for (size_t i = 0; i < s.verts.size(); ++i)
        sum += s.verts[i] * (i % 2 ? 0.7 : 1.3);
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s %.2f,%.2f,%.2f,%.2f %.1f,%.1f %.1fx%.1f n%zu s%.1f\n", s.pipeline.c_str() + 4,
                  static_cast<double>(s.colour.r), static_cast<double>(s.colour.g), static_cast<double>(s.colour.b),
                  static_cast<double>(s.colour.a), static_cast<double>(s.x0), static_cast<double>(s.y0),
                  static_cast<double>(s.w()), static_cast<double>(s.h()), s.verts.size() / 2, sum);
    return buf;
}

inline std::string shapesSumText(const std::vector<Shape>& shapes)
{
    std::string out;
    for (const Shape& s : shapes)
        out += shapeSumRow(s);
    return out;
}

// The words of a text draw, read back from its glyphs' places in the active
// face's atlas; a gap wider than half a space between two glyphs reads as spaces.
inline std::string textOf(const Shape& s)
{
    const TextFace id = TextRenderer::face();
    const Face& f = id == TextFace::Tevak        ? tevakFace()
                    : id == TextFace::TevakTitle ? tevakTitleFace()
                    : id == TextFace::Pixel      ? pixelFace()
                                                 : sansFace();
    const float spaceAdvance = f.glyphs[0].advance;
    std::string out;
    float nextPen = 0.0f;
    for (size_t q = 0; q + 12 <= s.verts.size() && q + 12 <= s.uvs.size(); q += 12) {
        const int gx = static_cast<int>(std::lround(s.uvs[q] * static_cast<float>(f.atlasWidth)));
        const int gy = static_cast<int>(std::lround(s.uvs[q + 1] * static_cast<float>(f.atlasHeight)));
        int c = -1;
        for (int i = 0; i < kGlyphCount && c < 0; ++i)
            if (f.glyphs[i].w != 0 && f.glyphs[i].x == gx && f.glyphs[i].y == gy)
                c = i;
        if (c < 0) {
            out += '?';
            continue;
        }
        const Glyph& g = f.glyphs[c];
        const float l = (s.verts[q + 2] - s.verts[q]) / g.quadW; // units per em of this draw
        const float pen = s.verts[q] - g.bearingX * l;
        if (!out.empty() && spaceAdvance > 0.0f && l > 0.0f) {
            const int spaces = static_cast<int>(std::lround((pen - nextPen) / (spaceAdvance * l)));
            out.append(static_cast<size_t>(std::clamp(spaces, 0, 8)), ' ');
        }
        out += static_cast<char>(32 + c);
        nextPen = pen + g.advance * l;
    }
    return out;
}

// A shape as a row a reader can follow: the section drawing it, what it is
// (a rectangle, another solid shape, an icon's layer, an image, a text's
// words), its colour and its box; shapes drawn outside the in-game HUD take
// the name given.
inline std::string namedRow(const Shape& s, const char* outside = "-")
{
    char box[160];
    std::snprintf(box, sizeof box, " %.2f,%.2f,%.2f,%.2f at %.1f,%.1f %.1fx%.1f", static_cast<double>(s.colour.r),
                  static_cast<double>(s.colour.g), static_cast<double>(s.colour.b), static_cast<double>(s.colour.a),
                  static_cast<double>(s.x0), static_cast<double>(s.y0), static_cast<double>(s.w()),
                  static_cast<double>(s.h()));
    std::string what;
    if (s.is("hud_solid")) {
        bool rect = s.verts.size() == 12;
        for (size_t i = 0; rect && i < s.verts.size(); i += 2)
            rect = (s.verts[i] == s.x0 || s.verts[i] == s.x1) && (s.verts[i + 1] == s.y0 || s.verts[i + 1] == s.y1);
        if (rect) {
            what = "rect";
        } else {
            double sum = 0;
            for (size_t i = 0; i < s.verts.size(); ++i)
                sum += s.verts[i] * (i % 2 ? 0.7 : 1.3);
            char buf[64];
            std::snprintf(buf, sizeof buf, "shape n%zu s%.1f", s.verts.size() / 2, sum);
            what = buf;
        }
    } else if (s.is("hud_icon")) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "icon %d shade %.2f", static_cast<int>(s.layer), static_cast<double>(s.shade));
        what = buf;
    } else if (s.is("hud_image")) {
        what = "image";
    } else if (s.pipeline.rfind("hud_text", 0) == 0) {
        what = "text \"" + textOf(s) + "\"";
    } else {
        what = s.pipeline;
    }
    return (s.section.empty() ? std::string(outside) : s.section) + " " + what + box + "\n";
}

} // namespace tevak2::uitest
