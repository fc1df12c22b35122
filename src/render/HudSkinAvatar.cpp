/*
 * Draws a flat front or back view of a 64 x 64 player skin as rectangles 8 * s + 2 * a wide and 32
 * * s high. Each body part is drawn twice over one rectangle, base layer first, so the second
 * layer's opaque pixels cover it.
 */
#include "render/HudRenderer.h"

namespace tevak2 {

void HudRenderer::skinAvatar(const Texture& skin, bool slim, float x, float y, float s, bool back)
{
    const float aw = slim ? 3.0f : 4.0f;
    const float a = aw * s;
    const glm::vec4 white{1.0f};
    // One layer of one part: the skin pixels u0..u0+w x v0..v1 over the rectangle.
    auto part = [&](float px, float py, float pw, float ph, float u0, float uw, float v0, float v1) {
        imageSub(px, py, pw, ph, skin, {u0 / 64.0f, v0 / 64.0f}, {(u0 + uw) / 64.0f, v1 / 64.0f}, white);
    };
    // Back-view u of the arms, which follows arm width: front start, plus aw, plus a 4-pixel side.
    // For the first arm that is 44 + 3 + 4 = 51 when slim and 44 + 4 + 4 = 52 otherwise.
    const float b = slim ? 51.0f : 52.0f;
    const float c = slim ? 43.0f : 44.0f;
    const float d = slim ? 59.0f : 60.0f;
    // Head.
    part(x + a, y, 8 * s, 8 * s, back ? 24.0f : 8.0f, 8.0f, 8.0f, 16.0f);
    part(x + a, y, 8 * s, 8 * s, back ? 56.0f : 40.0f, 8.0f, 8.0f, 16.0f);
    // Body.
    part(x + a, y + 8 * s, 8 * s, 12 * s, back ? 32.0f : 20.0f, 8.0f, 20.0f, 32.0f);
    part(x + a, y + 8 * s, 8 * s, 12 * s, back ? 32.0f : 20.0f, 8.0f, 36.0f, 48.0f);
    // Arms.
    part(x, y + 8 * s, a, 12 * s, back ? b : 44.0f, aw, 20.0f, 32.0f);
    part(x, y + 8 * s, a, 12 * s, back ? b : 44.0f, aw, 36.0f, 48.0f);
    part(x + a + 8 * s, y + 8 * s, a, 12 * s, back ? c : 36.0f, aw, 52.0f, 64.0f);
    part(x + a + 8 * s, y + 8 * s, a, 12 * s, back ? d : 52.0f, aw, 52.0f, 64.0f);
    // Legs.
    part(x + a, y + 20 * s, 4 * s, 12 * s, back ? 12.0f : 4.0f, 4.0f, 20.0f, 32.0f);
    part(x + a, y + 20 * s, 4 * s, 12 * s, back ? 12.0f : 4.0f, 4.0f, 36.0f, 48.0f);
    part(x + a + 4 * s, y + 20 * s, 4 * s, 12 * s, back ? 28.0f : 20.0f, 4.0f, 52.0f, 64.0f);
    part(x + a + 4 * s, y + 20 * s, 4 * s, 12 * s, back ? 12.0f : 4.0f, 4.0f, 52.0f, 64.0f);
}

} // namespace tevak2
