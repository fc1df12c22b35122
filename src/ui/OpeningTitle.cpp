/*
 * Draws the opening animation as a function of the time t alone, so a frame can be drawn for any
 * moment without stored state. openingFrame turns t into fade and reveal fractions, and opening
 * paints from them: background, name, spiral, then the moving dot on top. The dot hops in, runs
 * along the name while it is revealed, and from 5.05 on sits at the growing tip of the spiral.
 */
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "ui/MenuRowPaint.h"
#include "ui/Menus.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tevak2 {

namespace {

constexpr float kDuration = 10.65f;
// Goes with the literals 230.0f and 229.0f in opening(): lowering this alone cuts the spiral
// short, and raising it alone changes nothing.
constexpr int kSpiralPoints = 230;
constexpr const char* kName = "TEVAK 2";

constexpr glm::vec4 kDotBody{0.82f, 0.2f, 0.105f, 1.0f};
constexpr glm::vec4 kDotCore{0.93f, 0.3f, 0.17f, 1.0f};
constexpr glm::vec4 kNameColour{0.045f, 0.045f, 0.055f, 1.0f};

float S(float x)
{
    return menurows::smoothstep01(x);
}

glm::vec4 withAlpha(const glm::vec4& c, float a)
{
    return {c.r, c.g, c.b, a};
}

void square(HudRenderer& hud, glm::vec2 c, float size, const glm::vec4& colour)
{
    hud.rect(c.x - size / 2, c.y - size / 2, size, size, colour);
}

// Where the hopping dot is before the spiral takes it over.
glm::vec2 hopPosition(float t, float W, float H, float x0, float width)
{
    const float v = 0.43f * H + 127;
    if (t < 1.55f) {
        // b drives the arc linearly while s eases the path. The dot starts at y = -14, just above
        // the screen, and ends at height v beside the name.
        const float b = std::clamp((t - 0.48f) / 1.07f, 0.0f, 1.0f);
        const float s = S((t - 0.48f) / 1.07f);
        return {(W / 2 + 16) * (1 - s) + s * (x0 - 10), s * v - 14 * (1 - s) - 38 * std::sin(kPi * b)};
    }
    if (t < 4.72f) {
        const float u = std::clamp((t - 1.55f) / 3.17f, 0.0f, 1.0f);
        // Runs level along the name with two full ripples of 2 units; u is 0 and 1 at its ends, so
        // the height there is v again.
        return {(x0 - 9) * (1 - u) + u * (x0 + width + 9), v + 2 * std::sin(-4 * kPi * u)};
    }
    if (t < 5.22f) {
        const float b = 2 * (t - 4.72f);
        return {(x0 + width + 9) * (1 - b) + b * W / 2, v * (1 - b) + 0.43f * H * b - 52 * std::sin(kPi * b)};
    }
    return {W / 2, -14};
}

glm::vec2 spiralPoint(float W, float H, float angle, float radius)
{
    return {W / 2 + radius * std::cos(angle), 0.43f * H + radius * std::sin(angle)};
}

} // namespace

Menus::OpeningFrame Menus::openingFrame(float t)
{
    // NaN counts as the start; otherwise it would spread into the fractions and from there into
    // the float-to-int conversions.
    if (std::isnan(t))
        t = 0.0f;
    OpeningFrame f;
    f.whiteMix = S((t - 0.12f) / 0.62f);
    f.titleReveal = S((t - 1.55f) / 3.05f);
    f.spiralReveal = S((t - 5.05f) / 2.05f);
    f.logoAlpha = 1.0f - S((t - 9.55f) / 1.05f);
    f.complete = t >= kDuration;
    return f;
}

float Menus::openingDuration()
{
    return kDuration;
}

void Menus::opening(HudRenderer& hud, float t)
{
    if (std::isnan(t))
        t = 0.0f;
    const OpeningFrame f = openingFrame(t);
    const float W = hud.width, H = hud.height, a = f.logoAlpha;
    hud.rect(0, 0, W, H, {f.whiteMix, f.whiteMix, f.whiteMix, 1.0f});

    const std::string name = kName;
    // The full name is measured, not the revealed part, so x0 stays put while letters are added.
    const float width = TextRenderer::measure(name, std::max(3.15f * hud.textScale, 0.8f));
    const float x0 = W / 2 - width / 2;
    if (f.titleReveal > 0.0f) {
        const int len = static_cast<int>(name.size());
        // Rounded up, so a letter shows as soon as its share begins: at 0.5 of 7 characters,
        // ceil(3.5) = 4 gives "TEVA".
        const int k = std::clamp(static_cast<int>(std::ceil(f.titleReveal * static_cast<float>(len))), 1, len);
        hud.text(x0, 0.43f * H + 112, 3.15f, withAlpha(kNameColour, a), name.substr(0, static_cast<size_t>(k)));
    }

    if (f.spiralReveal > 0.0f) {
        const int n = std::clamp(static_cast<int>(std::ceil(230.0f * f.spiralReveal)), 1, kSpiralPoints);
        for (int i = 0; i < n; ++i) {
            // Divided by one less than the point count, so the last point reaches s = 1 and radius
            // 81.
            const float s = static_cast<float>(i) / 229.0f;
            const glm::vec2 p = spiralPoint(W, H, 4.5f * kPi * s - 2.02f, 3 + 78 * s);
            square(hud, p, 10.8f, withAlpha(kDotBody, 0.1f * a));
            square(hud, p, 6.6f, withAlpha(kDotBody, a));
            square(hud, p, 2.8f, withAlpha(kDotCore, a));
        }
    }

    if (t >= 0.48f && t < 7.18f) {
        glm::vec2 dot = hopPosition(t, W, H, x0, width);
        // The same formula as the spiral's points, with the reveal as s, keeps the dot at the tip.
        if (t >= 5.05f)
            dot = spiralPoint(W, H, 4.5f * kPi * f.spiralReveal - 2.02f, 3 + 78 * f.spiralReveal);
        square(hud, dot, 14.0f, withAlpha(kDotBody, 0.12f * a));
        square(hud, dot, 8.4f, withAlpha(kDotBody, a));
        square(hud, dot, 3.6f, withAlpha(kDotCore, a));
    }
}

} // namespace tevak2
