/*
 * Draws a portal opening as an oval with a shallow cup behind it, then a translucent halo around
 * the rim. init prepares two pipelines and a view target per slot, and ensureSize gives a target
 * its real size before a view can be shown through it. drawOpening and drawJorvOpening choose the
 * look and hand over to draw, which builds each layer in a shared vertex list and sends it through
 * drawLayer. The list has to be cleared between layers, because drawLayer uploads and draws its
 * whole contents.
 */
#include "render/PortalRenderer.h"

#include "collision/PortalOpening.h"
#include "util/Log.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr int kRim = 64;
constexpr glm::vec3 kDefaultTint[2] = {{0.04f, 0.55f, 1.0f}, {1.0f, 0.42f, 0.035f}};

// Angle of rim point i, a quarter turn at i = 16. Texture coordinates come from here and rim
// positions from portalOvalRing, so both have to step round the oval in the same way.
float angleOf(int i)
{
    return kTwoPi * static_cast<float>(i) / static_cast<float>(kRim);
}

} // namespace

bool PortalRenderer::init(rhi::Device& dev)
{
    device = &dev;
    rhi::PipelineDesc d;
    d.name = "portal";
    d.stride = 20;
    d.attributes = {{0, 3, rhi::AttribFormat::Float, 0, false}, {1, 2, rhi::AttribFormat::Float, 12, false}};
    d.primitive = rhi::Primitive::Triangles;
    d.blend = rhi::BlendMode::Opaque;
    d.depth = rhi::DepthMode::TestWrite;
    d.cull = rhi::CullMode::None;
    portalPipeline = dev.createPipeline(d);
    if (portalPipeline.id == 0) {
        logError("portal pipeline failed");
        return false;
    }
    // The halo reuses the vertex layout and differs in blending and in not writing depth.
    d.blend = rhi::BlendMode::Alpha;
    d.depth = rhi::DepthMode::TestNoWrite;
    haloPipeline = dev.createPipeline(d);
    if (haloPipeline.id == 0) {
        logError("portal halo pipeline failed");
        return false;
    }
    // One opaque black pixel, bound when an opening has no view so that the shader still has a
    // texture to sample.
    const uint8_t black[4] = {0, 0, 0, 255};
    rhi::TextureDesc t;
    t.kind = rhi::TextureKind::Texture2D;
    t.format = rhi::TextureFormat::RGBA8;
    t.width = 1;
    t.height = 1;
    t.filter = rhi::Filter::Nearest;
    t.wrap = rhi::Wrap::Repeat;
    t.mipmaps = false;
    t.data = black;
    blackTexture = dev.createTexture(t);
    if (blackTexture.id == 0)
        return false;
    // Made without a size; ensureSize sets it later.
    for (rhi::RenderTargetHandle& target : viewTargets)
        target = dev.createRenderTarget({0, 0, rhi::TextureFormat::RGB8, true});
    // Set last, so after a failed init the drawing and sizing calls return without doing anything.
    ready = true;
    return true;
}

void PortalRenderer::ensureSize(int slot, int width, int height)
{
    if (width < 1 || height < 1 || slot < 0 || slot >= kSlots || !ready)
        return;
    // Views are rendered at 0.6 of the given size: 1920 x 1080 becomes 1152 x 648. A width or
    // height of 1 would round down to 0, so the result is held at 1 or more.
    int w = static_cast<int>(static_cast<float>(width) * 0.6f);
    int h = static_cast<int>(static_cast<float>(height) * 0.6f);
    if (w < 2)
        w = 1;
    if (h < 2)
        h = 1;
    const size_t s = static_cast<size_t>(slot);
    // An unchanged size returns early, so calling this each frame does not resize the target each
    // time.
    if (w == viewWidths[s] && h == viewHeights[s])
        return;
    device->resizeRenderTarget(viewTargets[s], w, h);
    viewWidths[s] = w;
    viewHeights[s] = h;
}

void PortalRenderer::drawOpening(const glm::mat4& viewProj, const PortalOpening& opening, PortalColor colour, int slot,
                                 bool hasView, float time, const glm::vec3& tint)
{
    // A negative red value asks for the default colour of this portal; zero counts as a real tint.
    const glm::vec3 t = tint.x < 0.0f ? kDefaultTint[colour == PortalColor::Orange ? 1 : 0] : tint;
    draw(viewProj, opening, Style::Standard, t, slot, hasView, time, static_cast<float>(slot) * 1.618f);
}

void PortalRenderer::drawJorvOpening(const glm::mat4& viewProj, const PortalOpening& opening, float time)
{
    // Has no view, so slot 0 just passes the range check in draw and its target is not read.
    draw(viewProj, opening, Style::Jorv, glm::vec3(0.24f, 1.0f, 0.025f), 0, false, time, 0.0f);
}

void PortalRenderer::draw(const glm::mat4& viewProj, const PortalOpening& opening, Style style,
                          const glm::vec3& tint, int slot, bool hasView, float time, float seed)
{
    if (!ready || device == nullptr || slot < 0 || slot >= kSlots || !opening.open)
        return;
    const float open = std::clamp(opening.openT, 0.0f, 1.0f);
    const bool jorv = style == Style::Jorv;
    // The geometry never shrinks below 0.02, because appendHalo divides by this value. The shader
    // still gets the true openness, down to 0.
    const float g = std::max(open, 0.02f);

    vertices.clear();
    appendOval(opening, g, jorv ? 1.14f : 1.0f);
    appendCup(opening, g, 0.35f);
    drawLayer(portalPipeline, 0.0f, slot, hasView, tint, viewProj, time, open, jorv, seed);

    vertices.clear();
    // The halo starts inside the rim, at 0.95 or 0.78 of it, so it overlaps the oval. It is drawn
    // second to blend over the opaque layer.
    appendHalo(opening, g, jorv ? 0.78f : 0.95f, jorv ? 0.6f : 0.26f);
    drawLayer(haloPipeline, 1.0f, slot, hasView, tint, viewProj, time, open, jorv, seed);
}

void PortalRenderer::upload()
{
    const uint64_t bytes = vertices.size() * sizeof(float);
    // Grows to twice the need. The opaque layer has 64 * (3 + 9) = 768 vertices of 20 bytes, 15360
    // in all, so a first upload reserves 30720; the halo's 7680 then fits in the same buffer.
    if (vertexBuffer.id == 0 || capacity < bytes) {
        if (vertexBuffer.id != 0)
            device->destroyBuffer(vertexBuffer);
        vertexBuffer = device->createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, bytes * 2, nullptr);
        capacity = bytes * 2;
    }
    device->updateBuffer(vertexBuffer, vertices.data(), bytes);
}

void PortalRenderer::drawLayer(rhi::PipelineHandle pipeline, float glowPass, int slot, bool hasView,
                               const glm::vec3& tint, const glm::mat4& viewProj, float time, float open, bool jorv,
                               float seed)
{
    // Runs before the buffer is bound below, since it may replace the buffer with a larger one.
    upload();
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(pipeline);
    const rhi::TextureHandle view =
        hasView ? device->renderTargetColor(viewTargets[static_cast<size_t>(slot)]) : blackTexture;
    enc.bindTexture(0, view, {});
    enc.setUniformInt("uView", 0);
    enc.setUniformMat4("uVP", viewProj);
    enc.setUniformVec3("uTint", tint);
    enc.setUniformFloat("uHasView", hasView ? 1.0f : 0.0f);
    enc.setUniformFloat("uGlowPass", glowPass);
    enc.setUniformFloat("uTime", time);
    enc.setUniformFloat("uOpen", open);
    enc.setUniformFloat("uStyle", jorv ? 1.0f : 0.0f);
    enc.setUniformFloat("uSeed", seed);
    enc.bindVertexBuffer(vertexBuffer);
    enc.draw(static_cast<uint32_t>(vertices.size() / 5), 0);
}

void PortalRenderer::vertex(const glm::vec3& p, float u, float v)
{
    vertices.insert(vertices.end(), {p.x, p.y, p.z, u, v});
}

// A fan from the centre to the rim. The coordinates grow with scale too, so length 1 still marks
// the unscaled rim when the oval is drawn at 1.14.
void PortalRenderer::appendOval(const PortalOpening& o, float open, float scale)
{
    glm::vec3 rim[kRim];
    portalOvalRing(o, kRim, rim, open * scale);
    const glm::vec3 c = o.center + o.normal * 0.014f;
    for (int i = 0; i < kRim; ++i) {
        const int j = (i + 1) % kRim;
        vertex(c, 0.0f, 0.0f);
        vertex(rim[i], scale * std::cos(angleOf(i)), scale * std::sin(angleOf(i)));
        vertex(rim[j], scale * std::cos(angleOf(j)), scale * std::sin(angleOf(j)));
    }
}

// Each rim segment adds two wall triangles and one back triangle. The wall keeps a coordinate
// radius of 0.6 along its depth, and the back falls from there to 0 at its centre.
void PortalRenderer::appendCup(const PortalOpening& o, float open, float depth)
{
    glm::vec3 outer[kRim];
    portalOvalRing(o, kRim, outer, open);
    const glm::vec3 back = o.center - o.normal * depth;
    // The extra 0.014 equals the lift appendOval gives its centre, and takes it off again before
    // going back by depth.
    const glm::vec3 sink = o.normal * (depth + 0.014f);
    for (int i = 0; i < kRim; ++i) {
        const int j = (i + 1) % kRim;
        const float ui = 0.6f * std::cos(angleOf(i)), vi = 0.6f * std::sin(angleOf(i));
        const float uj = 0.6f * std::cos(angleOf(j)), vj = 0.6f * std::sin(angleOf(j));
        const glm::vec3 ii = outer[i] - sink;
        const glm::vec3 ij = outer[j] - sink;
        vertex(outer[i], ui, vi);
        vertex(ii, ui, vi);
        vertex(ij, uj, vj);
        vertex(outer[i], ui, vi);
        vertex(ij, uj, vj);
        vertex(outer[j], uj, vj);
        vertex(back, 0.0f, 0.0f);
        vertex(ij, uj, vj);
        vertex(ii, ui, vi);
    }
}

void PortalRenderer::appendHalo(const PortalOpening& o, float open, float inner, float width)
{
    const glm::vec3 base = o.center + o.normal * 0.014f;
    auto place = [&](float s, float l) { return base + o.right * s + o.up * l; };
    struct Ring {
        glm::vec3 p;
        float u;
        float v;
    };
    Ring in[kRim];
    Ring out[kRim];
    const float g = open;
    for (int i = 0; i < kRim; ++i) {
        const float a = angleOf(i);
        const float c = std::cos(a);
        const float s = std::sin(a);
        in[i] = {place(0.5f * g * inner * c, g * inner * s), inner * c, inner * s};
        // The oval is half as wide as it is high, so its outward normal at this angle is (2c, s)
        // divided by this length, which is never below 1. Moving along the normal keeps the halo
        // equally thick all round. With g = 1 and width 0.26, the side reaches 0.5 + 0.26 = 0.76
        // and the top 1.26.
        const float nl = std::sqrt(4.0f * c * c + s * s);
        const float qx = 0.5f * g * c + (2.0f * c / nl) * (g * width);
        const float qy = g * s + (s / nl) * (g * width);
        // Dividing by the half-width and half-height puts the rim at length 1 again; the side
        // point at 0.76 gets u = 1.52.
        out[i] = {place(qx, qy), qx / (0.5f * g), qy / g};
    }
    // Joins the two rings with a quad per segment; the last one wraps round to point 0 and closes
    // the halo.
    for (int i = 0; i < kRim; ++i) {
        const int j = (i + 1) % kRim;
        vertex(in[i].p, in[i].u, in[i].v);
        vertex(out[i].p, out[i].u, out[i].v);
        vertex(out[j].p, out[j].u, out[j].v);
        vertex(in[i].p, in[i].u, in[i].v);
        vertex(out[j].p, out[j].u, out[j].v);
        vertex(in[j].p, in[j].u, in[j].v);
    }
}

} // namespace tevak2
