/*
 * Builds slots, frames, gauges and pictograms from flat rectangles, quads, disks and text, layered
 * so that later calls cover earlier ones. Text measures and line heights go through invTextSize,
 * so its lower limit applies to layout as well. Slot details scale from a slot 44 units wide, and
 * the gauges clamp their fractions, taking non-finite ones as empty. Moving glints come from the
 * caller's clock and a hash of the label, so nothing is remembered between frames. Stack counts
 * are separate from drawSlot: a caller draws them after the slots they belong to.
 */
#include "ui/InventoryDraw.h"

#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "inventory/Inventory.h"
#include "ui/MenuKit.h"
#include "ui/NoteBoard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace tevak2 {

namespace {

constexpr glm::vec4 kBadgeBack{0.03f, 0.05f, 0.08f, 1.0f};
constexpr glm::vec4 kSilhouette{1.0f, 1.0f, 1.0f, 0.22f};

// Flame row half widths as shares of the half width, top row first.
constexpr std::array<float, 12> kFlameProfile{0.1f, 0.2f, 0.32f, 0.46f, 0.6f,  0.74f,
                                              0.86f, 0.95f, 1.0f, 0.97f, 0.86f, 0.62f};

// Works on its own copy, so the caller's colour keeps its alpha.
glm::vec4 scaledAlpha(glm::vec4 c, float k)
{
    c.a *= k;
    return c;
}

// A stroke from p to q of thickness t.
void bar(HudRenderer& hud, glm::vec2 p, glm::vec2 q, float t, const glm::vec4& color)
{
    const glm::vec2 d = q - p;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A stroke without length has no direction, and the division by len below would fail.
    if (len < 0.001f)
        return;
    // The normal scaled to half the thickness. From (0, 0) to (10, 0) with t = 4 it is (0, 2),
    // which gives a strip from -2 to 2 across the line.
    const glm::vec2 n = glm::vec2(-d.y, d.x) * (0.5f * t / len);
    hud.quad(p + n, q + n, q - n, p - n, color);
}

// The last corner is passed twice, which folds the quad into a triangle.
void tri(HudRenderer& hud, glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& color)
{
    hud.quad(a, b, c, c, color);
}

// Tier 1 and tiers without a case share the amber; drawSlot asks for a colour only above tier 0.
glm::vec4 tierColor(int tier)
{
    switch (tier) {
    case 2:
        return {0.34f, 0.8f, 1.0f, 1.0f};
    case 3:
        return {0.82f, 0.96f, 1.0f, 1.0f};
    default:
        return kInvAmber;
    }
}

// The silhouette an empty equipment slot shows.
void placeholderShape(HudRenderer& hud, int kind, float cx, float cy, float w, float h, const glm::vec4& well)
{
    const float F = 0.82f * w;
    const float G = 0.82f * h;
    // Offsets and sizes are shares of F and G, measured from the slot's centre, so the shapes
    // stretch with the slot.
    auto box = [&](float ax, float ay, float bw, float bh, const glm::vec4& c) {
        hud.rect(cx + ax * F, cy + ay * G, bw * F, bh * G, c);
    };
    switch (kind) {
    case 1:
        box(-0.22f, -0.22f, 0.44f, 0.12f, kSilhouette);
        box(-0.28f, -0.1f, 0.12f, 0.24f, kSilhouette);
        box(0.16f, -0.1f, 0.12f, 0.24f, kSilhouette);
        box(-0.18f, 0.06f, 0.36f, 0.08f, kSilhouette);
        break;
    case 2:
        box(-0.24f, -0.24f, 0.48f, 0.16f, kSilhouette);
        box(-0.3f, -0.08f, 0.6f, 0.34f, kSilhouette);
        // Painted over the silhouette in the well's colour, this reads as a gap. The caller must
        // therefore pass the colour it filled the slot with.
        box(-0.1f, 0.02f, 0.2f, 0.28f, well);
        break;
    case 3:
        box(-0.24f, -0.18f, 0.48f, 0.14f, kSilhouette);
        box(-0.22f, -0.04f, 0.16f, 0.36f, kSilhouette);
        box(0.06f, -0.04f, 0.16f, 0.36f, kSilhouette);
        break;
    case 4:
        box(-0.28f, -0.02f, 0.2f, 0.26f, kSilhouette);
        box(0.08f, -0.02f, 0.2f, 0.26f, kSilhouette);
        box(-0.34f, 0.22f, 0.3f, 0.1f, kSilhouette);
        box(0.04f, 0.22f, 0.3f, 0.1f, kSilhouette);
        break;
    case 6: {
        const glm::vec4 c{0.8f, 0.93f, 1.0f, 0.38f};
        box(-0.2f, -0.26f, 0.4f, 0.12f, c);
        box(-0.26f, -0.14f, 0.52f, 0.24f, c);
        box(-0.18f, 0.1f, 0.36f, 0.18f, c);
        break;
    }
    case 7: {
        // A smaller disk in the well's colour turns the first one into a ring; the two hands go on
        // top.
        hud.disk(cx, cy, 0.28f * F, kSilhouette);
        hud.disk(cx, cy, 0.2f * F, well);
        box(-0.03f, -0.18f, 0.06f, 0.18f, {0.95f, 0.36f, 0.3f, 0.55f});
        box(-0.03f, 0.0f, 0.06f, 0.16f, kSilhouette);
        break;
    }
    default:
        break;
    }
}

// Arms are 5 units long at slot size 44 and grow with u, while their thickness stays at one HUD
// unit.
void cornerMarks(HudRenderer& hud, float x, float y, float w, float h, float u)
{
    const glm::vec4 c{1.0f, 1.0f, 1.0f, 0.3f};
    const float l = 5.0f * u;
    hud.rect(x, y, l, 1.0f, c);
    hud.rect(x, y, 1.0f, l, c);
    hud.rect(x + w - l, y, l, 1.0f, c);
    hud.rect(x + w - 1.0f, y, 1.0f, l, c);
    hud.rect(x, y + h - 1.0f, l, 1.0f, c);
    hud.rect(x, y + h - l, 1.0f, l, c);
    hud.rect(x + w - l, y + h - 1.0f, l, 1.0f, c);
    hud.rect(x + w - 1.0f, y + h - l, 1.0f, l, c);
}

void trashGlyph(HudRenderer& hud, float x, float y, float w, float h)
{
    const glm::vec4 c{1.0f, 0.82f, 0.74f, 0.9f};
    hud.rect(x + 0.34f * w, y + 0.38f * h, 0.32f * w, 0.34f * h, c);
    hud.rect(x + 0.3f * w, y + 0.3f * h, 0.4f * w, 0.06f * h, c);
    // Three slits in the trash well's colour, so the glyph fits only on a slot filled with
    // kSlotTrashWell.
    for (float sx : {0.385f, 0.478f, 0.57f})
        hud.rect(x + sx * w, y + 0.44f * h, 0.045f * w, 0.22f * h, kSlotTrashWell);
}

// A button of the scroll rail with its arrow.
void railButton(HudRenderer& hud, const glm::vec4& r, glm::vec2 p, bool up)
{
    const bool hot = p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w;
    // Ink goes under both translucent layers, so border and face are tinted over ink and not
    // directly over the pane.
    hud.rect(r.x - 1.5f, r.y - 1.5f, r.z + 3.0f, r.w + 3.0f, kInvInk);
    hud.rect(r.x - 1.5f, r.y - 1.5f, r.z + 3.0f, r.w + 3.0f, {1.0f, 1.0f, 1.0f, hot ? 1.0f : 0.5f});
    hud.rect(r.x, r.y, r.z, r.w, kInvInk);
    hud.rect(r.x, r.y, r.z, r.w,
             hot ? glm::vec4{0.16f, 0.22f, 0.32f, 0.92f} : glm::vec4{0.09f, 0.11f, 0.14f, 0.88f});
    const glm::vec4 arrow = hot ? kInvText : kInvSand;
    const float a = 0.28f * std::min(r.z, r.w);
    const float mx = r.x + 0.5f * r.z;
    const float my = r.y + 0.5f * r.w;
    // Eight strips form the arrow: the half width grows from 0 to a for up and shrinks for down.
    // With a = 7 the strips step by 2 and are 3 high, so neighbours overlap and leave no seams.
    for (int k = 0; k < 8; ++k) {
        const float f = static_cast<float>(k) / 7.0f;
        const float e = up ? a * f : a * (1.0f - f);
        hud.rect(mx - e, my - a + 2.0f * a * f, 2.0f * e + 1.0f, 2.0f * a / 7.0f + 1.0f, arrow);
    }
}

// 32-bit FNV-1a. The hash relies on the unsigned product wrapping, and the unsigned char keeps
// bytes above 127 from being sign-extended.
uint32_t fnv1a(const std::string& s)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

} // namespace

// At a text scale of 1.5, size 0.8 becomes 1.2, while size 0.4 gives 0.6 and is raised to 0.8.
float invTextSize(const HudRenderer& hud, float s)
{
    return std::max(0.8f, s * hud.textScale);
}

float invLineHeight(const HudRenderer& hud, float s)
{
    return 12.0f * invTextSize(hud, s);
}

float invMeasure(const HudRenderer& hud, const std::string& text, float s)
{
    return TextRenderer::measure(text, invTextSize(hud, s));
}

// Scales in proportion: a text measuring 120 at size 1 gets 0.75 for a width of 90. A negative
// width counts as 0, and texts measuring 1 or less keep their size, so the division never meets a
// zero measure.
float invFitSize(const HudRenderer& hud, const std::string& text, float s, float width)
{
    const float m = invMeasure(hud, text, s);
    if (m > width && m > 1.0f)
        return s * std::max(width, 0.0f) / m;
    return s;
}

// The side strips start below the top strip and end above the bottom one. The corners are thus
// painted once, and a translucent ring does not darken or brighten there.
void invRing(HudRenderer& hud, float x, float y, float w, float h, float t, const glm::vec4& color)
{
    hud.rect(x, y, w, t, color);
    hud.rect(x, y + h - t, w, t, color);
    hud.rect(x, y + t, t, h - 2.0f * t, color);
    hud.rect(x + w - t, y + t, t, h - 2.0f * t, color);
}

// Layers run from well and ring through trash glyph or placeholder to note, icon and badges. An
// empty slot stops before the note, so badges appear only on filled slots.
void drawSlot(HudRenderer& hud, const Texture& items, float x, float y, float w, float h, const ItemStack& stack,
              int favoriteTier, bool trash, bool marked, int placeholder, bool hovered, bool focused, bool framed)
{
    const float u = std::min(w, h) / 44.0f;
    const float cx = x + 0.5f * w;
    const float cy = y + 0.5f * h;
    // Both tests are needed: a stack with a count but no item, or an item with count 0, is drawn
    // as empty.
    const bool filled = stack.count >= 1 && stack.id != ITEM_NONE;
    const bool hot = hovered || focused;
    const glm::vec4 well = trash ? kSlotTrashWell : kSlotWell;
    const glm::vec4 ring = hot ? kInvHot : (trash ? kSlotTrashRing : kSlotRingEmpty);

    // Trash slots get a well even when unframed. Other unframed slots show a ring one unit outside
    // when hot, corner marks when empty, and nothing extra when filled and idle.
    if (trash || framed) {
        hud.rect(x, y, w, h, well);
        invRing(hud, x, y, w, h, hot ? 2.5f * u : u, ring);
    } else if (hot) {
        invRing(hud, x - 1.0f, y - 1.0f, w + 2.0f, h + 2.0f, 2.5f * u, kInvHot);
    } else if (!filled) {
        cornerMarks(hud, x, y, w, h, u);
    }
    if (trash)
        trashGlyph(hud, x, y, w, h);
    if (placeholder > 0 && !filled)
        placeholderShape(hud, placeholder, cx, cy, w, h, well);
    if (!filled)
        return;
    sticky::note(hud, x, y, w, h, stack.id, 1.0f, kInvPanel);
    hud.itemIcon(cx - 15.0f * u, cy - 15.0f * u, 30.0f * u, 30.0f * u, stack.id, items);
    // Badge centres lie 0.37 of the shorter side from the middle, about 16.3 units at size 44:
    // favourite at the upper left, mark at the upper right.
    const float r = 0.37f * std::min(w, h);
    if (favoriteTier > 0) {
        // The dark disk is 1.5 units larger in radius than the coloured one, which leaves a rim
        // that sets the badge off from the icon.
        hud.disk(cx - r, cy - r, 5.5f * u, kBadgeBack);
        hud.disk(cx - r, cy - r, 4.0f * u, tierColor(favoriteTier));
    }
    if (marked) {
        hud.disk(cx + r, cy - r, 5.5f * u, kBadgeBack);
        hud.disk(cx + r, cy - r, 4.0f * u, {1.0f, 0.24f, 0.2f, 1.0f});
        hud.rect(cx + r - 3.0f * u, cy - r - u, 6.0f * u, 2.0f * u, kInvText);
    }
}

void drawSlotCount(HudRenderer& hud, float x, float y, float w, float h, int count)
{
    // A single item needs no number, and zero or negative counts are skipped as well.
    if (count < 2)
        return;
    const float u = std::min(w, h) / 44.0f;
    const float s = 0.86f * u;
    const std::string text = std::to_string(count);
    const float m = invMeasure(hud, text, s);
    const float t = invLineHeight(hud, s);
    // Right and bottom aligned, so longer numbers grow to the left. In a 44-unit slot at text
    // scale 1 the line is 10.32 high and starts 31.68 below the slot's top.
    const float left = x + w - 3.0f * u - m;
    const float top = y + h - 2.0f * u - t;
    hud.rect(left - 2.0f, top, m + 4.0f, t + 1.0f, kInvInk);
    hud.text(left, top, s, kInvText, text);
}

// x and y are the centre and s is about half the pictogram's extent. cut must equal the
// background, since holes are painted and not left out.
void invCategoryIcon(HudRenderer& hud, int index, float x, float y, float s, const glm::vec4& color,
                     const glm::vec4& cut)
{
    using V = glm::vec2;
    switch (index) {
    case 1:
        // Three faces of a cube, shaded by lowering the alpha: full on top, 0.72 on the left and
        // 0.48 on the right.
        hud.quad({x, y - s}, {x + s, y - 0.5f * s}, {x, y}, {x - s, y - 0.5f * s}, color);
        hud.quad({x - s, y - 0.5f * s}, {x, y}, {x, y + s}, {x - s, y + 0.5f * s}, scaledAlpha(color, 0.72f));
        hud.quad({x, y}, {x + s, y - 0.5f * s}, {x + s, y + 0.5f * s}, {x, y + s}, scaledAlpha(color, 0.48f));
        return;
    case 2:
        bar(hud, {x - 0.9f * s, y + 0.9f * s}, {x + 0.35f * s, y - 0.35f * s}, 0.3f * s, color);
        hud.quad({x - 0.45f * s, y - 0.95f * s}, {x + 0.5f * s, y - 0.85f * s}, {x + 0.3f * s, y - 0.4f * s},
                 {x - 0.35f * s, y - 0.55f * s}, color);
        hud.quad({x + 0.5f * s, y - 0.85f * s}, {x + 0.95f * s, y + 0.35f * s}, {x + 0.55f * s, y + 0.3f * s},
                 {x + 0.3f * s, y - 0.4f * s}, color);
        return;
    case 3:
        bar(hud, {x + 0.95f * s, y - 0.95f * s}, {x - 0.3f * s, y + 0.3f * s}, 0.34f * s, color);
        bar(hud, {x - 0.75f * s, y - 0.1f * s}, {x + 0.1f * s, y + 0.75f * s}, 0.26f * s, color);
        bar(hud, {x - 0.45f * s, y + 0.45f * s}, {x - 0.95f * s, y + 0.95f * s}, 0.28f * s, color);
        return;
    case 4:
        hud.disk(x - 0.28f * s, y + 0.2f * s, 0.62f * s, color);
        hud.disk(x + 0.28f * s, y + 0.2f * s, 0.62f * s, color);
        hud.rect(x - 0.08f * s, y - 0.95f * s, 0.16f * s, 0.5f * s, color);
        hud.quad({x + 0.05f * s, y - 0.7f * s}, {x + 0.6f * s, y - s}, {x + 0.75f * s, y - 0.6f * s},
                 {x + 0.2f * s, y - 0.45f * s}, scaledAlpha(color, 0.75f));
        return;
    case 5:
        hud.quad({x - 0.55f * s, y - 0.5f * s}, {x + 0.9f * s, y - 0.5f * s}, {x + 0.65f * s, y}, {x - 0.85f * s, y},
                 color);
        hud.rect(x - 0.85f * s, y, 1.5f * s, 0.6f * s, scaledAlpha(color, 0.7f));
        hud.quad({x + 0.65f * s, y}, {x + 0.9f * s, y - 0.5f * s}, {x + 0.9f * s, y + 0.1f * s},
                 {x + 0.65f * s, y + 0.6f * s}, scaledAlpha(color, 0.46f));
        return;
    case 6:
        hud.rect(x - 0.85f * s, y - 0.85f * s, 1.7f * s, 1.7f * s, color);
        hud.rect(x - 0.55f * s, y - 0.35f * s, 0.38f * s, 0.38f * s, cut);
        hud.rect(x + 0.17f * s, y - 0.35f * s, 0.38f * s, 0.38f * s, cut);
        hud.rect(x - 0.35f * s, y + 0.3f * s, 0.7f * s, 0.22f * s, cut);
        return;
    case 7:
        // invBoltGlyph takes a full height, hence roughly twice the half extent.
        invBoltGlyph(hud, x, y, 2.1f * s, color);
        return;
    case 8:
        hud.ellipse(x, y, 0.72f * s, s, color);
        hud.ellipse(x, y, 0.4f * s, 0.66f * s, cut);
        return;
    case 9:
        hud.rect(x - 0.75f * s, y - 0.85f * s, 1.5f * s, s, color);
        tri(hud, V{x - 0.75f * s, y + 0.15f * s}, V{x + 0.75f * s, y + 0.15f * s}, V{x, y + s}, color);
        return;
    default:
        // Index 0 and numbers without a case draw four squares, each 0.76 s wide with a gap of
        // 0.24 s between them.
        for (const V& o : {V{-0.88f, -0.88f}, V{0.12f, -0.88f}, V{-0.88f, 0.12f}, V{0.12f, 0.12f}})
            hud.rect(x + o.x * s, y + o.y * s, 0.76f * s, 0.76f * s, color);
        return;
    }
}

// The hash gives a label a fixed speed of 18 to 28 units per second and a start offset of 0 to
// 112, so bars with different labels tend to move out of step.
glm::vec2 invGlint(const std::string& label, float time, float barX, float barW)
{
    const uint32_t h = fnv1a(label);
    const float speed = static_cast<float>(h % 11u + 18u);
    const float phase = static_cast<float>(h % 113u);
    // One sweep lasts barW + 96 units: 66 resting at the left edge, then across and 30 past the
    // right. For barW = 100, q = 150 gives offset 84 and width 16, and q = 180 gives width -14,
    // which callers skip.
    float q = std::fmod(time * speed + phase, barW + 96.0f);
    // Written as a negated test so that NaN is caught too; q < 0 would let it through.
    if (!(q >= 0.0f)) // a negative or non-finite clock
        q = 0.0f;
    const float gx = barX + std::max(q - 66.0f, 0.0f);
    return {gx, std::min(barX + barW - gx, 38.0f)};
}

void drawVerticalScrollRail(HudRenderer& hud, const VerticalScrollRail& rail, glm::vec2 pointer, float time,
                            const std::string& label)
{
    railButton(hud, rail.up, pointer, true);
    railButton(hud, rail.down, pointer, false);
    hud.rect(rail.track.x, rail.track.y, rail.track.z, rail.track.w, {0.02f, 0.03f, 0.05f, 0.86f});
    const glm::vec4& t = rail.thumb;
    hud.rect(t.x, t.y, t.z, t.w, kInvSand);
    // The glint sweeps across the thumb's width, not along the rail; g.y is a width, despite the
    // vector's name for it.
    const glm::vec2 g = invGlint(label, time, t.x, t.z);
    if (g.y > 0.0f)
        hud.rect(g.x, t.y + 4.0f, g.y, t.w - 8.0f, {1.0f, 1.0f, 1.0f, 0.0336f});
}

void invPaneFrame(HudRenderer& hud, float x, float y, float w, float h)
{
    // The shadow comes first, shifted 5 right and 7 down, so the panel covers all but its lower
    // right rim.
    hud.rect(x + 5.0f, y + 7.0f, w, h, {0.0f, 0.0f, 0.0f, 0.35f});
    if (w > 0.0f && h > 0.0f) {
        hud.rect(x, y, w, h, kInvPanel);
        const glm::vec4 grid{1.0f, 1.0f, 1.0f, 0.085f};
        // Lines stop more than one unit short of the far edge: a width of 50 gets them at 16, 32
        // and 48, a width of 49 only at 16 and 32.
        for (float gx = x + 16.0f; gx < x + w - 1.0f; gx += 16.0f)
            hud.rect(gx, y, 1.0f, h, grid);
        for (float gy = y + 16.0f; gy < y + h - 1.0f; gy += 16.0f)
            hud.rect(x, gy, w, 1.0f, grid);
    }
    // Starting 2 units outside with thickness 2.5, the ring reaches half a unit over the panel and
    // hides its edge.
    invRing(hud, x - 2.0f, y - 2.0f, w + 4.0f, h + 4.0f, 2.5f, kInvEdge);
    invRing(hud, x + 5.0f, y + 5.0f, w - 10.0f, h - 10.0f, 1.0f, {1.0f, 1.0f, 1.0f, 0.75f});
}

void invPanelHeader(HudRenderer& hud, float x, float y, float w, const std::string& title, float s,
                    const std::string& subtitle)
{
    // The subtitle's width plus a gap of 14 is kept free before the title is fitted. With w = 300,
    // s = 1 and a subtitle measuring 60, room is 74 and the title gets 190.
    const float room = subtitle.empty() ? 0.0f : invMeasure(hud, subtitle, 0.74f * s) + 14.0f * s;
    const float a = w - 36.0f * s - room;
    hud.textBox(x + 18.0f * s, y + 6.0f * s, a, 30.0f * s, invFitSize(hud, title, 1.12f * s, a), kInvText, title,
                false);
    if (!subtitle.empty())
        hud.text(x + w - 18.0f * s - invMeasure(hud, subtitle, 0.74f * s), y + 15.0f * s, 0.74f * s, kInvMuted,
                 subtitle);
    hud.rect(x + 5.0f, y + 38.0f * s, w - 10.0f, 1.0f, {1.0f, 1.0f, 1.0f, 0.75f});
}

// The border lies 1.5 units outside the given rectangle, so neighbours need at least 3 units
// between them to stay apart. Ink under border and fill keeps translucent colours from mixing
// directly with the pane.
void invDigitalFrame(HudRenderer& hud, float x, float y, float w, float h, const glm::vec4& border,
                     const glm::vec4& fill)
{
    hud.rect(x - 1.5f, y - 1.5f, w + 3.0f, h + 3.0f, kInvInk);
    hud.rect(x - 1.5f, y - 1.5f, w + 3.0f, h + 3.0f, border);
    hud.rect(x, y, w, h, kInvInk);
    hud.rect(x, y, w, h, fill);
}

// Draws the arrow from x up to endX, cut off straight there, so the same shape serves as outline,
// trough and partial fill. w must not be negative, as std::clamp needs ordered bounds.
void invArrowShape(HudRenderer& hud, float x, float cy, float w, float h, float endX, const glm::vec4& color)
{
    const float end = std::clamp(endX, x, x + w);
    if (!(end > x))
        return;
    // The head is at most half the arrow long, which leaves a shaft even on short arrows.
    const float L = std::min(0.95f * h, 0.5f * w);
    const float e = x + w - L;
    hud.rect(x, cy - 0.21f * h, std::min(e, end) - x, 0.42f * h, color);
    if (end > e && L > 0.0f) {
        // Half height of the head at the cut. With w = 40 and h = 20 the head is 19 long and
        // starts at 21; an end at 30.5 gives k = 5, and an end at 40 gives 0, the tip.
        const float k = 0.5f * h * (1.0f - (end - e) / L);
        hud.quad({e, cy - 0.5f * h}, {end, cy - k}, {end, cy + k}, {e, cy + 0.5f * h}, color);
    }
}

void invProgressArrow(HudRenderer& hud, float x, float cy, float w, float h, float fraction, const glm::vec4& color)
{
    // A non-finite fraction becomes 0 before the clamp; NaN would pass through std::clamp, and
    // infinity would show as full.
    const float f = std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f);
    invArrowShape(hud, x - 1.5f, cy, w + 3.5f, h + 4.0f, x + w + 2.0f, kInvEdgeDim);
    invArrowShape(hud, x, cy, w, h, x + w, {0.085f, 0.13f, 0.195f, 0.96f});
    invArrowShape(hud, x, cy, w, h, x + w * f, color);
}

void invSlotLabel(HudRenderer& hud, float x, float y, float w, float scale, const glm::vec4& color,
                  const std::string& text)
{
    // The scale is kept at 0.01 or more, so zero or negative values cannot flip the label or its
    // offset above y.
    const float s = std::max(scale, 0.01f) * 0.82f;
    // A text wider than w gives a negative offset and sticks out equally on both sides.
    const float m = invMeasure(hud, text, s);
    hud.text(x + 0.5f * (w - m), y - 15.0f * std::max(scale, 0.01f), s, color, text);
}

void invLevelBar(HudRenderer& hud, float x, float y, float w, float h, float fraction, const glm::vec4& color)
{
    const float f = std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f);
    menukit::roundRect(hud, x - 1.0f, y - 1.0f, w + 2.0f, h + 2.0f, 0.5f * h + 1.0f, kInvEdgeDim);
    menukit::roundRect(hud, x, y, w, h, 0.5f * h, {0.085f, 0.13f, 0.195f, 0.96f});
    // The fill is never narrower than its height, so its round ends keep their shape: 3% of a bar
    // 100 by 10 is drawn 10 wide, not 3. Exactly 0 draws no fill.
    if (f > 0.0f)
        menukit::roundRect(hud, x, y, std::max(f * w, h), h, 0.5f * h, color);
}

void invProgressBar(HudRenderer& hud, float x, float y, float w, float h, float fraction, const glm::vec4& fill,
                    float time, const std::string& label)
{
    const float f = std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f);
    hud.rect(x - 1.5f, y - 1.5f, w + 3.0f, h + 3.0f, kInvInk);
    hud.rect(x - 1.5f, y - 1.5f, w + 3.0f, h + 3.0f, {1.0f, 1.0f, 1.0f, 0.5f});
    hud.rect(x, y, w, h, kInvInk);
    hud.rect(x, y, w, h, {0.08f, 0.09f, 0.11f, 0.88f});
    // The fill keeps 4 units clear on all sides: at w = 108 and f = 0.5 it is 50 wide.
    if (f > 0.0f)
        hud.rect(x + 4.0f, y + 4.0f, (w - 8.0f) * f, h - 8.0f, fill);
    // The glint covers the whole bar, not just the filled part, so it moves even at fraction 0.
    const glm::vec2 g = invGlint(label, time, x, w);
    if (g.y > 0.0f)
        hud.rect(g.x, y + 4.0f, g.y, h - 8.0f, {1.0f, 1.0f, 1.0f, 0.0224f});
}

void invPocket(HudRenderer& hud, float x, float y, float w, float h, const glm::vec4& ring, const glm::vec4& fill,
               bool thick)
{
    hud.rect(x, y, w, h, fill);
    // The same proportions as in drawSlot: 1 or 2.5 units at size 44, scaled by the shorter side.
    const float t = std::min(w, h) * (thick ? 2.5f : 1.0f) / 44.0f;
    invRing(hud, x, y, w, h, t, ring);
}

// s is the full height and 0.62 s the width. The upper quad ends at 0.06 s below the centre and
// the lower triangle starts 0.08 s above it, so the halves overlap without a gap.
void invBoltGlyph(HudRenderer& hud, float cx, float cy, float s, const glm::vec4& color)
{
    const float g = 0.62f * s;
    hud.quad({cx + 0.2f * g, cy - 0.5f * s}, {cx + 0.02f * g, cy + 0.06f * s}, {cx - 0.5f * g, cy + 0.06f * s},
             {cx - 0.1f * g, cy - 0.5f * s}, color);
    tri(hud, {cx + 0.5f * g, cy - 0.08f * s}, {cx - 0.2f * g, cy + 0.5f * s}, {cx - 0.02f * g, cy - 0.08f * s},
        color);
}

void invFlameGauge(HudRenderer& hud, float cx, float top, float w, float h, float level)
{
    const float lv = std::clamp(std::isfinite(level) ? level : 0.0f, 0.0f, 1.0f);
    const float H = 0.5f * w;
    const float r = h / 12.0f;
    const glm::vec4 unlit{0.2f, 0.17f, 0.16f, 0.92f};
    const glm::vec4 flame{1.0f, 0.56f, 0.12f, 0.96f};
    const glm::vec4 core{1.0f, 0.86f, 0.38f, 0.96f};
    // A positive level counts as at least one row, so a nearly spent flame still shows its bottom
    // row.
    const float n = lv > 0.0f ? std::max(12.0f * lv, 1.0f) : 0.0f;
    for (int i = 0; i < 12; ++i) {
        const float q = H * kFlameProfile[static_cast<size_t>(i)];
        const float rowTop = top + static_cast<float>(i) * r;
        // Rows light from the bottom, rounded to the nearest row. Level 0.5 gives n = 6 and lights
        // rows 6 to 11; the bottom row, 11, needs only n >= 0.5.
        const bool lit = lv > 0.0f && n >= 11.5f - static_cast<float>(i);
        hud.rect(cx - q, rowTop, 2.0f * q, r + 0.5f, lit ? flame : unlit);
        // The brighter core starts at the fifth row, which leaves the narrow tip in the plain
        // flame colour.
        if (lit && i >= 4)
            hud.rect(cx - 0.45f * q, rowTop, 0.9f * q, r + 0.5f, core);
    }
}

// Up to 20 points each adds 4%, after that 1%, capped at 90%: 10 points give 40, 20 give 80, 25
// give 85 and 30 or more give 90. Both formulas meet at 80, and negative points count as 0.
int armorBlockedPercent(int points)
{
    const float d = static_cast<float>(std::max(points, 0));
    const float f = d <= 20.0f ? d / 25.0f : std::min(0.8f + 0.01f * (d - 20.0f), 0.9f);
    // Rounding comes before the cast, which alone would turn a float result just under a whole
    // percent into one less.
    return static_cast<int>(std::lround(100.0f - (1.0f - f) * 100.0f));
}

} // namespace tevak2
