/*
 * Turns HUD shapes, images, item icons and text into immediate draws on the device's current
 * encoder. After init has made the pipelines and buffers, begin sets the virtual screen and its
 * projection for the draws that follow. Shape methods build triangles on the stack and pass them
 * to drawSolid, drawIcon or drawImage, which refill a shared dynamic buffer before drawing. Call
 * order is therefore paint order, and the global alpha must be applied exactly once on the way.
 * The hotbar animation and the dissolve curves at the end are plain arithmetic and draw nothing.
 */
#include "render/HudRenderer.h"

#include "block/BlockId.h"
#include "block/ItemRegistry.h"
#include "render/ItemMeshes.h"
#include "render/Texture.h"
#include "util/Numeric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace tevak2 {

namespace {

constexpr float kHudHeight = 720.0f;
constexpr int kFanTriangles = 32;
// Ellipses and rounded rectangles both use this count, which also fixes the size of fanBuffer; the
// three must change together.
constexpr uint32_t kFanVertices = kFanTriangles * 3;
constexpr float kMinTextSize = 0.8f;
// Height of a text line at size 1, used to convert between sizes and HUD units.
constexpr float kLineUnits = 12.0f;
constexpr int kItemAtlasLayers = 979;
constexpr uint16_t kNoItem = 0xFFFF;

rhi::PipelineDesc hudPipeline(const char* name, bool textured)
{
    rhi::PipelineDesc d;
    d.name = name;
    // Bytes per vertex: two position floats, plus two texture floats starting at byte 8 when
    // textured. The vertex arrays built below must match this layout.
    d.stride = textured ? 16 : 8;
    d.attributes.push_back({0, 2, rhi::AttribFormat::Float, 0, false});
    if (textured)
        d.attributes.push_back({1, 2, rhi::AttribFormat::Float, 8, false});
    d.primitive = rhi::Primitive::Triangles;
    d.blend = rhi::BlendMode::Alpha;
    // With depth off, whatever is drawn later lies on top.
    d.depth = rhi::DepthMode::Off;
    // Without culling, quads may wind either way, and the y flip in the projection does not
    // matter.
    d.cull = rhi::CullMode::None;
    d.depthBias = false;
    return d;
}

// Box corners with texture coordinates, triangles (tl, tr, br) and (tl, br, bl).
void boxVertices(float* out, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
{
    const float v[24] = {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1,
                         x0, y0, u0, v0, x1, y1, u1, v1, x0, y1, u0, v1};
    std::copy(v, v + 24, out);
}

glm::vec4 withAlpha(const glm::vec4& c, float a)
{
    // Scales the existing alpha instead of replacing it, so a half-transparent colour at global
    // alpha 0.5 ends up at 0.25.
    return {c.r, c.g, c.b, c.a * a};
}

struct Direction {
    float c;
    float s;
};

// cos and sin of i * 2pi / 32 for i = 0..32: the ellipse fan's outline.
const Direction* fanDirections()
{
    // Built on the first call and shared afterwards. Entry 32 closes the circle, so the fan can
    // read k + 1 at k = 31 without wrapping.
    static const auto table = [] {
        std::array<Direction, kFanTriangles + 1> t{};
        for (int i = 0; i <= kFanTriangles; ++i) {
            const float a = static_cast<float>(i) * kTwoPi / kFanTriangles;
            t[i] = {std::cos(a), std::sin(a)};
        }
        return t;
    }();
    return table.data();
}

// cos and sin of (c + j / 7) * 90 degrees: 8 points on each of the 4 rounded corners.
const Direction* cornerDirections()
{
    // Dividing by 7 puts points at both ends of a corner's arc. Entries 7 and 8 both point at 90
    // degrees but belong to different corners, and the line between them becomes a straight edge.
    static const auto table = [] {
        std::array<Direction, kFanTriangles> t{};
        for (int c = 0; c < 4; ++c)
            for (int j = 0; j < 8; ++j) {
                const float a = (static_cast<float>(c) + static_cast<float>(j) / 7.0f) * (kTwoPi / 4.0f);
                t[c * 8 + j] = {std::cos(a), std::sin(a)};
            }
        return t;
    }();
    return table.data();
}

float smoothFade(float v)
{
    // One minus the smoothstep curve: 1 at or below 0, 0.84 at 0.25, 0.5 at 0.5, and 0 from 1
    // upwards, flat at both ends.
    float c = std::clamp(v, 0.0f, 1.0f);
    return 1.0f - c * c * (3.0f - 2.0f * c);
}

} // namespace

// A block's icon faces are worked out once, the first time it is drawn.
struct HudIsoIcons {
    struct Icon {
        int count = -1; // -1 not yet worked out; 0 flat icon
        itemmodel::IsoQuad quads[6];
    };
    std::array<Icon, kBlockCount> byBlock;

    const Icon& of(BlockId block)
    {
        // Unchecked index: the caller must have made sure that the block id is below kBlockCount.
        Icon& icon = byBlock[static_cast<size_t>(block)];
        // A result of 0 is cached as well, so a block with a flat icon is not worked out again.
        if (icon.count < 0)
            icon.count = itemmodel::isoBlockIcon(block, icon.quads);
        return icon;
    }
};

HudRenderer::HudRenderer() = default;

// Defined here, where HudIsoIcons is complete, because the unique_ptr member cannot delete a type
// that is only forward declared in the header.
HudRenderer::~HudRenderer() = default;

bool HudRenderer::init(rhi::Device& dev)
{
    device = &dev;
    solidPipeline = dev.createPipeline(hudPipeline("hud_solid", false));
    iconPipeline = dev.createPipeline(hudPipeline("hud_icon", true));
    imagePipeline = dev.createPipeline(hudPipeline("hud_image", true));
    // An id of 0 marks a pipeline that could not be made; the draw helpers test for the same
    // value.
    if (solidPipeline.id == 0 || iconPipeline.id == 0 || imagePipeline.id == 0)
        return false;
    if (!textRenderer.init(dev))
        return false;
    // Sized for the largest upload each will take: 6 positions, 6 textured vertices and 96
    // positions, or 48, 96 and 768 bytes.
    rectBuffer = dev.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 6 * 2 * sizeof(float), nullptr);
    iconBuffer = dev.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 6 * 4 * sizeof(float), nullptr);
    fanBuffer = dev.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, kFanVertices * 2 * sizeof(float),
                                 nullptr);
    return true;
}

void HudRenderer::begin(int fbWidth, int fbHeight, int layoutW, int layoutH)
{
    height = kHudHeight;
    // A 1920 x 1080 framebuffer gives a width of 1280. With a height of 0 a 16:9 shape is assumed,
    // which avoids dividing by zero.
    width = fbHeight > 0 ? static_cast<float>(fbWidth) / static_cast<float>(fbHeight) * kHudHeight
                         : kHudHeight * 1.7778f;
    textRenderer.setViewport(fbWidth, fbHeight);
    layoutWidth = layoutW > 0 ? static_cast<float>(layoutW) : width;
    layoutHeight = layoutH > 0 ? static_cast<float>(layoutH) : kHudHeight;
    // Orthographic: left 0, right width, top 0, bottom 720, near -1, far 1.
    projection = glm::mat4(0.0f);
    // Matrices are indexed by column, so column 3 holds the translation: x = 0 lands on -1 and x =
    // width on 1, while the negative y scale puts y = 0 at the top and 720 at the bottom.
    projection[0][0] = 2.0f / width;
    projection[1][1] = -2.0f / kHudHeight;
    projection[2][2] = -1.0f;
    projection[3][0] = -1.0f;
    projection[3][1] = 1.0f;
    projection[3][2] = 0.0f;
    projection[3][3] = 1.0f;
}

void HudRenderer::drawSolid(const float* xy, uint32_t vertexCount, const glm::vec4& color)
{
    if (device == nullptr || solidPipeline.id == 0)
        return;
    // The vertex count alone picks the buffer, so a shape must have at most 6 vertices or at most
    // 96.
    const rhi::BufferHandle buffer = vertexCount <= 6 ? rectBuffer : fanBuffer;
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(solidPipeline);
    enc.setUniformMat4("uProj", projection);
    enc.setUniformVec4("uColor", color);
    // The same buffer serves one shape after another, so its contents must be replaced before each
    // draw.
    device->updateBuffer(buffer, xy, vertexCount * 2 * sizeof(float));
    enc.bindVertexBuffer(buffer);
    enc.draw(vertexCount, 0);
}

void HudRenderer::drawIcon(const float* verts, int layer, const Texture& atlas, float shade, const glm::vec4& tint)
{
    // Drawing before init does nothing.
    if (device == nullptr || iconPipeline.id == 0)
        return;
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(iconPipeline);
    enc.setUniformMat4("uProj", projection);
    enc.setUniformFloat("uLayer", static_cast<float>(layer));
    enc.setUniformFloat("uShade", shade);
    // The tint goes through unchanged: callers multiply in the global alpha themselves, unlike
    // with drawImage.
    enc.setUniformVec4("uTint", tint);
    enc.bindTexture(0, atlas.handle, {});
    enc.setUniformInt("uAtlas", 0);
    device->updateBuffer(iconBuffer, verts, 24 * sizeof(float));
    enc.bindVertexBuffer(iconBuffer);
    enc.draw(6, 0);
}

void HudRenderer::drawImage(const float* verts, const Texture& texture, const glm::vec4& tint)
{
    if (device == nullptr || imagePipeline.id == 0)
        return;
    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(imagePipeline);
    enc.setUniformMat4("uProj", projection);
    // The global alpha is applied here, so callers pass their tint as it is; multiplying it
    // beforehand would fade the image twice.
    enc.setUniformVec4("uTint", withAlpha(tint, alpha));
    enc.bindTexture(0, texture.handle, {});
    enc.setUniformInt("uTex", 0);
    // Shares the buffer with drawIcon, which works because both pipelines use the same 16-byte
    // vertex.
    device->updateBuffer(iconBuffer, verts, 24 * sizeof(float));
    enc.bindVertexBuffer(iconBuffer);
    enc.draw(6, 0);
}

void HudRenderer::rect(float x, float y, float w, float h, const glm::vec4& color)
{
    const float v[12] = {x, y, x + w, y, x + w, y + h, x, y, x + w, y + h, x, y + h};
    drawSolid(v, 6, withAlpha(color, alpha));
}

void HudRenderer::quad(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d,
                       const glm::vec4& color)
{
    // Split along the diagonal from a to c, so the corners must follow the outline; crossing b and
    // c would fold the shape.
    const float v[12] = {a.x, a.y, b.x, b.y, c.x, c.y, a.x, a.y, c.x, c.y, d.x, d.y};
    drawSolid(v, 6, withAlpha(color, alpha));
}

void HudRenderer::ellipse(float cx, float cy, float rx, float ry, const glm::vec4& color)
{
    const Direction* dir = fanDirections();
    // Two floats for each of the 96 vertices, filled one centre-to-rim triangle at a time.
    float v[kFanVertices * 2];
    float* o = v;
    for (int k = 0; k < kFanTriangles; ++k) {
        const float tri[6] = {cx, cy, cx + rx * dir[k].c, cy + ry * dir[k].s, cx + rx * dir[k + 1].c,
                              cy + ry * dir[k + 1].s};
        o = std::copy(tri, tri + 6, o);
    }
    drawSolid(v, kFanVertices, withAlpha(color, alpha));
}

void HudRenderer::disk(float cx, float cy, float r, const glm::vec4& color)
{
    ellipse(cx, cy, r, r, color);
}

void HudRenderer::roundedRect(float x, float y, float w, float h, float radius, const glm::vec4& color)
{
    // Besides skipping empty boxes, this keeps the upper limit of the clamp below from going under
    // its lower one.
    if (w <= 0.0f || h <= 0.0f)
        return;
    // At most half the shorter side, so opposite corners cannot overlap: a 40 x 10 box with radius
    // 8 gets 5 and rounded ends.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    // Ordered bottom right, bottom left, top left, top right to match the quadrants of
    // cornerDirections, where y points down. Another order would turn the arcs inwards.
    const glm::vec2 centres[4] = {{x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}, {x + w - r, y + r}};
    const Direction* dir = cornerDirections();
    glm::vec2 outline[kFanTriangles];
    for (int i = 0; i < kFanTriangles; ++i)
        outline[i] = centres[i / 8] + r * glm::vec2(dir[i].c, dir[i].s);
    const glm::vec2 mid{x + w * 0.5f, y + h * 0.5f};
    float v[kFanVertices * 2];
    float* o = v;
    for (int i = 0; i < kFanTriangles; ++i) {
        const glm::vec2& p = outline[i];
        // The modulo joins the last outline point back to the first and closes the shape.
        const glm::vec2& q = outline[(i + 1) % kFanTriangles];
        const float tri[6] = {mid.x, mid.y, p.x, p.y, q.x, q.y};
        o = std::copy(tri, tri + 6, o);
    }
    drawSolid(v, kFanVertices, withAlpha(color, alpha));
}

void HudRenderer::icon(float x, float y, float w, float h, int layer, const Texture& atlas, float shade)
{
    float v[24];
    boxVertices(v, x, y, x + w, y + h, 0.0f, 0.0f, 1.0f, 1.0f);
    drawIcon(v, layer, atlas, shade, {1.0f, 1.0f, 1.0f, alpha});
}

void HudRenderer::iconEx(float x, float y, float w, float h, int layer, const Texture& atlas, const glm::vec4& tint,
                         float u0, float u1)
{
    float v[24];
    // The box shrinks with the slice, so the picture is cropped and not squeezed: u0 = 0, u1 = 0.5
    // and w = 20 draw the left half 10 units wide. The left edge stays at x even when u0 is above
    // 0.
    boxVertices(v, x, y, x + (u1 - u0) * w, y + h, u0, 0.0f, u1, 1.0f);
    drawIcon(v, layer, atlas, 1.0f, withAlpha(tint, alpha));
}

void HudRenderer::iconQuad(float x, float y, float w, float h, const glm::vec2 (&corners)[4],
                           const glm::vec2 (&uvs)[4], int layer, const Texture& atlas, float shade)
{
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static constexpr int kOrder[] = {0, 1, 2, 0, 2, 3};
    static_assert(std::size(kOrder) == 6);
    float v[24];
    for (int i = 0; i < 6; ++i) {
        const int k = kOrder[i];
        v[i * 4 + 0] = x + corners[k].x * w;
        v[i * 4 + 1] = y + corners[k].y * h;
        v[i * 4 + 2] = uvs[k].x;
        v[i * 4 + 3] = uvs[k].y;
    }
    drawIcon(v, layer, atlas, shade, {1.0f, 1.0f, 1.0f, alpha});
}

void HudRenderer::image(float x, float y, float w, float h, const Texture& texture, const glm::vec4& tint)
{
    float v[24];
    boxVertices(v, x, y, x + w, y + h, 0.0f, 0.0f, 1.0f, 1.0f);
    drawImage(v, texture, tint);
}

void HudRenderer::imageSub(float x, float y, float w, float h, const Texture& texture, const glm::vec2& uv0,
                           const glm::vec2& uv1, const glm::vec4& tint)
{
    float v[24];
    boxVertices(v, x, y, x + w, y + h, uv0.x, uv0.y, uv1.x, uv1.y);
    drawImage(v, texture, tint);
}

void HudRenderer::imageContain(float x, float y, float w, float h, const Texture& texture, const glm::vec4& tint)
{
    const float tw = static_cast<float>(texture.width);
    const float th = static_cast<float>(texture.height);
    // A texture without a usable size would divide by zero below, so it is stretched over the box
    // instead.
    if (tw < 1.0f || th < 1.0f) {
        image(x, y, w, h, texture, tint);
        return;
    }
    // The tighter side decides: a 200 x 100 texture in a 100 x 100 box gets s = 0.5 and is drawn
    // 100 x 50, starting 25 units down.
    const float s = std::min(h / th, w / tw);
    image(x + (w - s * tw) * 0.5f, y + (h - s * th) * 0.5f, s * tw, s * th, texture, tint);
}

void HudRenderer::itemIcon(float x, float y, float w, float h, uint16_t item, const Texture& blockAtlas)
{
    if (item == kNoItem)
        return;
    const ItemDef& def = ItemRegistry::get(item);
    // The last test guards the array index inside HudIsoIcons::of.
    if (def.isBlock && blockAtlas.handle.id != 0 && static_cast<size_t>(def.blockId) < kBlockCount) {
        // The cache is allocated only when the first block icon is needed.
        if (!isoIcons_)
            isoIcons_ = std::make_unique<HudIsoIcons>();
        const HudIsoIcons::Icon& iso = isoIcons_->of(def.blockId);
        // With no depth test, the faces overlap in the order in which they are stored.
        for (int i = 0; i < iso.count; ++i) {
            const itemmodel::IsoQuad& q = iso.quads[i];
            iconQuad(x, y, w, h, q.pos, q.uv, static_cast<int>(q.layer), blockAtlas, q.shade);
        }
        // No faces means a flat icon, so control falls through to the atlases below.
        if (iso.count > 0)
            return;
    }
    // Here the item id is itself the layer number. Items past the last layer, or without a loaded
    // item atlas, use the icon layer of their definition in the block atlas.
    if (itemAtlas != nullptr && item < kItemAtlasLayers && itemAtlas->handle.id != 0) {
        icon(x, y, w, h, item, *itemAtlas, 1.0f);
        return;
    }
    icon(x, y, w, h, def.icon, blockAtlas, 1.0f);
}

void HudRenderer::roundSlot(float cx, float cy, float r, const glm::vec4& ringColor, bool selected,
                            const glm::vec4& wellColor)
{
    const float s = r / 26.0f;
    // Painted back to front: a shadow slightly larger than the ring and 3 units lower, the ring
    // disk, then the well that leaves only the rim showing. At r = 26 the rim is 4 units wide, or
    // 5 when selected.
    ellipse(cx, cy + 3.0f * s, 27.0f * s, 27.0f * s, {0.025f, 0.035f, 0.06f, 0.5f});
    disk(cx, cy, r, ringColor);
    disk(cx, cy, (selected ? 21.0f : 22.0f) * s, wellColor);
}

void HudRenderer::roundSlotIcon(float cx, float cy, float r, uint16_t item, const Texture& blockAtlas)
{
    const float s = r / 26.0f;
    // The 34-unit box is centred sideways, but its middle lies 2 units above the slot's centre.
    itemIcon(cx - 17.0f * s, cy - 19.0f * s, 34.0f * s, 34.0f * s, item, blockAtlas);
}

void HudRenderer::roundSlotBadge(float cx, float cy, float r, float scale, const glm::vec4& textColor,
                                 const std::string& label, bool tall)
{
    const float s = r / 26.0f;
    const float k = s * scale;
    // Includes the text scale and the floor already, so the label goes straight to textRenderer
    // below; text would scale it a second time.
    const float t = std::max(kMinTextSize, k * textScale);
    const float lw = TextRenderer::measure(label, t);
    float ph = 13.0f * s;
    if (tall)
        ph = std::max(13.0f * s, t * kLineUnits + 1.0f);
    // The bottom edge is fixed and the badge grows upwards. With r = 26, scale 1 and text scale
    // 1.6, a tall badge is 1.6 * 12 + 1 = 20.2 units high instead of 13.
    const float top = cy + 32.0f * s - ph;
    const float tx = cx - lw * 0.5f;
    const float x0 = tx - 3.0f;
    const float x1 = tx + lw + 3.0f;
    const float v[12] = {x0, top, x1, top, x1, top + ph, x0, top, x1, top + ph, x0, top + ph};
    // drawSolid uses the colour as given, so the global alpha is multiplied in here.
    drawSolid(v, 6, {0.08f, 0.13f, 0.2f, 0.95f * alpha});
    textRenderer.draw(projection, tx, top, t, withAlpha(textColor, alpha), label);
}

void HudRenderer::text(float x, float y, float size, const glm::vec4& color, const std::string& s)
{
    textRenderer.draw(projection, x, y, std::max(kMinTextSize, size * textScale), withAlpha(color, alpha), s);
}

void HudRenderer::textBox(float x, float y, float w, float h, float maxSize, const glm::vec4& color,
                          const std::string& s, bool centred)
{
    if (w <= 0.0f || h <= 0.0f)
        return;
    // The largest size, before text scaling, at which one line still fits the box height, limited
    // by maxSize.
    const float m = std::min(h / (textScale * kLineUnits), maxSize);
    // The floor wins over the box: at h = 6 the line is still 9.6 units high and sticks out 1.8
    // above and below.
    const float t = std::max(kMinTextSize, textScale * m);
    const float lineH = t * kLineUnits;
    size_t count = TextRenderer::wrapInto(s, w, t, boxLines_);
    // The small addend keeps an exact fit from rounding down: 24 / 12 may come out just under 2.
    // One line is kept however low the box is.
    const size_t fit = std::max<size_t>(1, static_cast<size_t>(h / lineH + 0.001f));
    if (count > fit) {
        count = fit;
        // The elided copy goes into the first dropped entry, then swaps in: no new string.
        std::string& last = boxLines_[count - 1];
        // Added before eliding so that a last line which fits the width still shows that text was
        // cut.
        last.append("...");
        TextRenderer::elideInto(last, w, t, boxLines_[count]);
        last.swap(boxLines_[count]);
    }
    const glm::vec4 c = withAlpha(color, alpha);
    // Uses the count after the cut, so two 12-unit lines in a box 40 high start 8 units down.
    float lineTop = y + (h - static_cast<float>(count) * lineH) * 0.5f;
    for (size_t i = 0; i < count; ++i) {
        float lx = x;
        if (centred)
            lx = x + (w - TextRenderer::measure(boxLines_[i], t)) * 0.5f;
        textRenderer.draw(projection, lx, lineTop, t, c, boxLines_[i]);
        lineTop += lineH;
    }
}

void HudRenderer::updateHotbar(bool classic, int selectedSlot, float dt, bool snap)
{
    classicHotbar = classic;
    const float target = static_cast<float>(std::clamp(selectedSlot, 0, 8));
    // The first call jumps to the target, so the highlight does not slide in from slot 0.
    if (hotbarAnimStarted && !snap) {
        float k = 1.0f;
        // A negative or NaN dt leaves k at 1, and the slot stays where it is.
        if (dt >= 0.0f)
            k = std::exp(-18.0f * std::min(dt, 0.25f));
        // Exponential easing, so two half steps move as far as one whole step and the speed does
        // not depend on the frame rate. At dt = 1/60, k is about 0.74 and 26 percent of the gap
        // closes; the slot never passes its target.
        animatedHotbarSlot += (target - animatedHotbarSlot) * (1.0f - k);
    } else {
        animatedHotbarSlot = target;
    }
    hotbarAnimStarted = true;
}

float HudRenderer::hotbarLift(float selected, float slot)
{
    // A bell curve around the animated slot: 28 units at the centre, about 23.9 one slot away and
    // 10.3 at 2.5 slots. Fractional positions make the wave glide between slots.
    const float d = (selected - slot) / 2.5f;
    return 28.0f * std::exp(-d * d);
}

HudVisibility HudRenderer::whitespaceVisibility(float p)
{
    HudVisibility v;
    // The fades start one after another and overlap slightly: hunger begins at 0.18, before the
    // hearts are gone at 0.22. At p = 0.2 the hearts are at about 0.02 and hunger still at 0.98;
    // the crosshair goes last, from 0.76 to 1.
    v.hearts = smoothFade(p / 0.22f);
    v.hunger = smoothFade((p - 0.18f) / 0.22f);
    v.status = smoothFade((p - 0.34f) / 0.24f);
    v.hotbar = smoothFade((p - 0.52f) / 0.28f);
    v.crosshair = smoothFade((p - 0.76f) / 0.24f);
    return v;
}

} // namespace tevak2
