/*
 * Paints the full-screen background, with backdrop() choosing one painter by skin. Ribbonmenu and
 * Tonal 3 show the dreamscape picture when there is one and fall back to painted ribbons or blobs.
 * The painters keep nothing between frames: positions are worked out again from time, loop index
 * and hash01, so the same time and screen size give the same image. Layers go from back to front,
 * and the caller's alpha is multiplied into them so that the whole scene fades together.
 */
#include "ui/MenuKit.h"

#include "render/HudRenderer.h"
#include "render/Texture.h"
#include "ui/MenuKitState.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace tevak2::menukit {

namespace {

// Stable pseudo-random placement: the same n always gives the same 0..1 value.
float hash01(uint32_t n)
{
    // Keeps the low 24 bits, which a float holds exactly, and divides by their largest value, so
    // both 0 and 1 can come out.
    return static_cast<float>(lowbias32(n) & 0xFFFFFFu) / 16777215.0f;
}

glm::vec3 lerp3(const glm::vec3& a, const glm::vec3& b, float t)
{
    return a + (b - a) * t;
}

// Three colours over 0..0.5..1, linear in each half.
glm::vec3 gradient3(const glm::vec3& top, const glm::vec3& mid, const glm::vec3& bottom, float t)
{
    // Both halves give mid at t = 0.5, so there is no step at the join; t = 0.25 is halfway from
    // top to mid.
    return t <= 0.5f ? lerp3(top, mid, t * 2.0f) : lerp3(mid, bottom, (t - 0.5f) * 2.0f);
}

glm::vec4 withA(const glm::vec3& c, float a)
{
    return {c.r, c.g, c.b, a};
}

void pictureBackdrop(HudRenderer& hud, const Texture& tex, float time, float alpha)
{
    const float W = hud.width, H = hud.height;
    float d = reducedMotion() ? 0.04f : 0.04f + 0.015f * std::sin(0.075f * time);
    // The window into the picture is 0.92 wide, so a left edge of at most 0.08 keeps its right
    // edge within 1.0. The sway itself stays between 0.025 and 0.055.
    d = std::clamp(d, 0.0f, 0.08f);
    hud.imageSub(0, 0, W, H, tex, {d, 0.03f}, {d + 0.92f, 0.95f}, {1.0f, 1.0f, 1.0f, alpha});
    // The veil lets about a quarter of the picture through so that menu text stays readable.
    // Orbital has its own painter, so the light veil appears here only for Tonal 3 with the light
    // scheme.
    if (lightBackground())
        hud.rect(0, 0, W, H, {0.91f, 0.94f, 0.96f, 0.78f * alpha});
    else
        hud.rect(0, 0, W, H, {0.025f, 0.045f, 0.075f, 0.75f * alpha});
}

struct Ribbon {
    // Fraction of the screen height at which the ribbon rests; amplitude and thickness are in
    // screen units and do not scale with it.
    float baseFrac;
    float amplitude;
    // Radians per second. The sign sets the direction: positive values carry the main wave to the
    // left, negative ones to the right.
    float speed;
    float phase;
    glm::vec3 colour;
    float alpha;
    float thickness;
};

// clang-format off
const Ribbon kRibbons[] = {
    {0.585f, 44.0f,  0.4f,  0.0f, {0.14f, 0.42f, 0.94f}, 0.115f, 42.0f},
    {0.645f, 32.0f, -0.31f, 2.1f, {0.38f, 0.68f, 1.0f},  0.095f, 28.0f},
    {0.705f, 23.0f,  0.52f, 4.2f, {0.62f, 0.84f, 1.0f},  0.08f,  18.0f},
};
static_assert(std::size(kRibbons) == 3);
// clang-format on

void wave(HudRenderer& hud, const Ribbon& rb, float time, float alpha)
{
    const float W = hud.width, H = hud.height;
    const float base = rb.baseFrac * H, A = rb.amplitude, s = rb.speed, p = rb.phase, T = rb.thickness;
    const glm::vec3 core = 0.45f * rb.colour + 0.55f * glm::vec3(0.93f, 0.98f, 1.0f);
    // Columns are 10 wide but 9 apart, so neighbours overlap by one unit and no gaps show. The
    // loop runs even at zero width, hence the floor of 1 in the division below.
    for (float x = -9.0f; x < W + 9.0f; x += 9.0f) {
        const float u = x / std::max(W, 1.0f);
        // The second, shorter wave runs against the first, so the ribbon changes shape instead of
        // just sliding. The two together move it at most 1.35 * A from its base, about 59 units
        // for the first ribbon.
        const float y = base + A * std::sin(6.8f * u + s * time + p) + 0.35f * A * std::sin(13.7f * u - 0.63f * s * time + 1.7f * p);
        hud.rect(x, y - T / 2, 10, T / 2, withA(rb.colour, 0.26f * rb.alpha * alpha));
        hud.rect(x, y, 10, 2.6f * T, withA(rb.colour, 0.42f * rb.alpha * alpha));
        hud.rect(x, y, 10, 0.85f * T, withA(rb.colour, 0.5f * rb.alpha * alpha));
        hud.rect(x, y - 1.2f, 10, 2.4f, withA(core, 1.9f * rb.alpha * alpha));
    }
}

void ribbonmenu(HudRenderer& hud, float time, float alpha)
{
    const float W = hud.width, H = hud.height;
    hud.rect(0, 0, W, H, {0.004f, 0.01f, 0.05f, alpha});
    for (int i = 0; i <= 29; ++i) {
        const float t = static_cast<float>(i) / 29.0f;
        const glm::vec3 c = gradient3({0.01f, 0.028f, 0.13f}, {0.03f, 0.085f, 0.3f}, {0.006f, 0.02f, 0.1f}, t);
        hud.rect(0, H * t, W, H / 29.0f + 1.0f, withA(c, 0.92f * alpha));
    }
    for (const Ribbon& rb : kRibbons)
        wave(hud, rb, time, alpha);
    for (int i = 0; i <= 35; ++i) {
        const float fi = static_cast<float>(i);
        // Speeds are 4..8 units per second. The wrap runs from W + 40 back to -40, both off
        // screen, so a speck is not seen to jump.
        const float x = std::fmod(97.0f * fi + static_cast<float>(i % 5 + 4) * time, W + 80.0f) - 40.0f;
        // The lower bound of 60 keeps the fmod divisor positive in a very short window.
        const float y = std::fmod(61.0f * fi + 20.0f * std::sin(0.22f * time + fi), std::max(H - 60.0f, 60.0f)) + 30.0f;
        const float size = static_cast<float>(i % 3 + 1);
        // The twinkle factor swings between 0.1 and 1, so a speck dims but does not vanish.
        const float a = (0.05f + 0.035f * static_cast<float>(i % 4)) * (0.55f + 0.45f * std::sin(1.7f * time + 2.4f * fi));
        hud.rect(x, y, size, size, {0.75f, 0.9f, 1.0f, a * alpha});
    }
}

void orbital(HudRenderer& hud, float time, float alpha)
{
    const float W = hud.width, H = hud.height;
    hud.rect(0, 0, W, H, {0.62f, 0.74f, 0.92f, alpha});
    for (int i = 1; i <= 30; ++i) {
        const float t = static_cast<float>(i - 1) / 29.0f;
        const glm::vec3 c = gradient3({0.8f, 0.88f, 0.95f}, {0.62f, 0.74f, 0.92f}, {0.4f, 0.5f, 0.86f}, t);
        // Top and height come from the same fractions, so the bands meet without overlapping and
        // do not show doubled lines while alpha is below 1.
        const float top = H * static_cast<float>(i - 1) / 30.0f;
        hud.rect(0, top, W, H * static_cast<float>(i) / 30.0f - top, withA(c, alpha));
    }
    // Reduced motion pins the clouds to their positions at time 0; the hashed layout stays the
    // same.
    const float T = reducedMotion() ? 0.0f : time;
    for (uint32_t k = 0; k <= 8; ++k) {
        const uint32_t n = 13 * k;
        const float w = W * (0.22f + 0.25f * hash01(n + 1));
        // The cloud's centre travels from 0.8 of its width left of the screen to 0.8 right of it
        // before wrapping. hash01(n + 3) gives it a speed of 4..10 units per second.
        const float x = std::fmod(hash01(n + 2) * (W + w) + T * (4.0f + 6.0f * hash01(n + 3)), W + 1.6f * w) - 0.8f * w;
        const float y = H * (0.14f + 0.62f * hash01(n + 4));
        const float r = H * (0.035f + 0.05f * hash01(n + 5));
        for (uint32_t j = 0; j <= 5; ++j)
            hud.ellipse(x + w * (hash01(n + j + 6) - 0.5f), y + 1.4f * r * (hash01(n + j + 20) - 0.5f),
                        w * (0.18f + 0.16f * hash01(7 * k + j)), r, {1.0f, 1.0f, 1.0f, 0.11f * alpha});
    }
    for (int j = -2; j <= 2; ++j)
        hud.ellipse(0.5f * W + 0.12f * W * static_cast<float>(j), 0.7f * H, 0.2f * W, 0.06f * H,
                    {1.0f, 1.0f, 1.0f, 0.1f * alpha});
}

void portalverse(HudRenderer& hud, float time, float alpha)
{
    const float W = hud.width, H = hud.height;
    hud.rect(0, 0, W, H, {0.003f, 0.018f, 0.015f, alpha});
    for (int i = 0; i <= 23; ++i) {
        const float t = static_cast<float>(i) / 23.0f;
        const glm::vec3 c = lerp3({0.008f, 0.055f, 0.05f}, {0.025f, 0.105f, 0.055f}, t);
        hud.rect(0, H * t, W, H / 24.0f + 1.0f, withA(c, 0.94f * alpha));
    }
    const glm::vec2 C{0.73f * W, 0.47f * H};
    const float R = 0.3f * std::min(W, H);
    const float fs[8] = {0.915f, 0.82f, 0.725f, 0.63f, 0.535f, 0.44f, 0.345f, 0.25f};
    for (int j = 0; j < 8; ++j) {
        const float fj = static_cast<float>(j);
        // The ellipses are nested from large to small, so their faint alphas add up towards the
        // middle and make the portal brighter there.
        hud.ellipse(C.x, C.y, 1.18f * R * fs[j], R * fs[j], {0.475f - 0.025f * fj, 0.96f, 0.1f, (0.018f + 0.01f * fj) * alpha});
    }
    for (int k = 0; k <= 4; ++k) {
        const float fk = static_cast<float>(k);
        // Five arms start 1.2566 radians apart, a fifth of a turn. Each later arm spins 0.018
        // rad/s faster, so the spacing slowly drifts.
        const float q = time * (0.3f + 0.018f * fk) + 1.2566f * fk;
        for (int i = 0; i <= 53; ++i) {
            const float o = static_cast<float>(i) / 53.0f;
            const float angle = 5.4f * o + q;
            // Dots run from 0.1 R out to R, shrinking from 7 to 2 units and fading from 0.58 to
            // 0.2 on the way. The 1.18 stretch matches the ellipses above.
            const float dist = R * (0.1f + 0.9f * o);
            const float size = 2.0f + 5.0f * (1.0f - o);
            const float cx = C.x + 1.18f * dist * std::cos(angle), cy = C.y + dist * std::sin(angle);
            hud.rect(cx - size / 2, cy - size / 2, size, size, {0.56f, 1.0f, 0.18f, (0.2f + 0.38f * (1.0f - o)) * alpha});
        }
    }
    for (float x = 0; x < W; x += 64.0f)
        hud.rect(x, 0.82f * H, 1, 0.18f * H, {0.3f, 0.85f, 0.48f, 0.07f * alpha});
    for (uint32_t k = 0; k <= 29; ++k) {
        const uint32_t n = 13 * k;
        const float size = 1.5f + 4.0f * hash01(n + 4);
        const float x = std::fmod(hash01(n + 2) * W + static_cast<float>(k % 5 + 5) * time, W + 30.0f) - 15.0f;
        const float y = H * hash01(n + 3);
        hud.rect(x - size / 2, y - size / 2, size, size, {0.48f, 1.0f, 0.24f, 0.18f * alpha});
    }
}

void cubeBoot(HudRenderer& hud, float time, float alpha)
{
    const float W = hud.width, H = hud.height;
    hud.rect(0, 0, W, H, {0.001f, 0.001f, 0.006f, alpha});
    for (int i = 0; i <= 27; ++i) {
        const float fi = static_cast<float>(i);
        // A triangle curve: 0 at the top and bottom strips and close to 1 in the middle, where the
        // violet is strongest.
        const float m = 1.0f - std::fabs(2.0f * fi / 27.0f - 1.0f);
        const glm::vec3 c{0.004f * (1 - m) + 0.018f * m, 0.003f * (1 - m) + 0.009f * m, 0.014f * (1 - m) + 0.05f * m};
        hud.rect(0, H * fi / 27.0f, W, H / 28.0f + 1.0f, withA(c, 0.9f * alpha));
    }
    for (uint32_t k = 0; k <= 25; ++k) {
        const uint32_t n = 17 * k;
        const float S = reducedMotion() ? 0.0f : (static_cast<float>(k % 4) + 1.5f) * time;
        const float x = std::fmod(hash01(n + 2) * W + S, W + 20.0f) - 10.0f;
        const float y = H * hash01(n + 3);
        const float size = 1.0f + 2.5f * hash01(n + 4);
        hud.rect(x - size / 2, y - size / 2, size, size, {0.44f, 0.38f, 1.0f, (0.07f + 0.13f * hash01(n + 5)) * alpha});
    }
}

void corvanel(HudRenderer& hud, float alpha)
{
    const float W = hud.width, H = hud.height;
    if (W <= 0 || H <= 0)
        return;
    const Texture* dirt = availableTexture(KitTexture::Dirt);
    for (float y = 0; y < H; y += 64.0f)
        for (float x = 0; x < W; x += 64.0f) {
            // The fallback is the flat dirt colour of corvanelTile times the same 0.25 tint: 0.5,
            // 0.36, 0.25 becomes 0.125, 0.09, 0.0625. Change them together.
            if (dirt != nullptr)
                hud.imageSub(x, y, 64, 64, *dirt, {0, 0}, {1, 1}, {0.25f, 0.25f, 0.25f, alpha});
            else
                hud.rect(x, y, 64, 64, {0.125f, 0.09f, 0.0625f, alpha});
        }
}

void whitespace(HudRenderer& hud, float time, float alpha)
{
    const float W = hud.width, H = hud.height;
    hud.rect(0, 0, W, H, {0.0f, 0.0f, 0.0f, alpha});
    // T also drives the twinkle below, so reduced motion freezes brightness as well as position.
    const float T = reducedMotion() ? 0.0f : time;
    for (int i = 0; i <= 17; ++i) {
        const float fi = static_cast<float>(i);
        const float x = std::fmod(211.0f * fi + static_cast<float>(i % 4 + 3) * T, W + 40.0f) - 20.0f;
        const float y = std::fmod(127.0f * fi + (static_cast<float>(i % 3) + 1.5f) * T, H + 40.0f) - 20.0f;
        const float size = static_cast<float>(i % 2 + 1);
        hud.rect(x, y, size, size, {1.0f, 1.0f, 1.0f, (0.1f + 0.2f * (0.5f + 0.5f * std::sin(0.9f * T + 1.7f * fi))) * alpha});
    }
}

// A soft blob of horizontal stripes 4 units tall.
void blob(HudRenderer& hud, float R, float cx, float cy, float k, const glm::vec4& colour)
{
    for (float d = 2.0f - R; d < R; d += 4.0f) {
        // Half-width of a circle of radius R at height d, stretched by k. With R = 100 and k =
        // 1.18 the top stripe, d = -98, reaches about 23 units to each side and the middle ones
        // about 118. The max guards the square root against rounding below zero.
        const float v = k * std::sqrt(std::max(R * R - d * d, 0.0f));
        hud.rect(cx - v, cy + d - 2, 2 * v, 4, colour);
    }
}

void tonal(HudRenderer& hud, float time, float alpha)
{
    const float W = hud.width, H = hud.height;
    hud.rect(0, 0, W, H, mdColor(MaterialRole::Surface, alpha));
    // The two blobs sway in opposite directions, the second by half as much.
    const float s = reducedMotion() ? 0.0f : 12.0f * std::sin(0.12f * time);
    const float m = std::min(W, H);
    blob(hud, 0.34f * m, 0.88f * W + s, 0.18f * H, 1.18f, mdColor(MaterialRole::PrimaryContainer, 0.12f * alpha));
    blob(hud, 0.43f * m, 0.72f * W - s / 2, 0.92f * H, 1.35f, mdColor(MaterialRole::TertiaryContainer, 0.08f * alpha));
}

} // namespace

void backdrop(HudRenderer& hud, float time, float alpha)
{
    switch (static_cast<int>(skin())) {
    case 1: orbital(hud, time, alpha); return;
    case 2: portalverse(hud, time, alpha); return;
    case 4: cubeBoot(hud, time, alpha); return;
    case 5: corvanel(hud, alpha); return;
    case 6: whitespace(hud, time, alpha); return;
    default: break;
    }
    // Reached by Ribbonmenu, Tonal 3 and unknown skin values. The lookup is repeated each frame,
    // so the painted fallback gives way as soon as the picture is available.
    if (const Texture* picture = availableTexture(KitTexture::Dreamscape)) {
        pictureBackdrop(hud, *picture, time, alpha);
        return;
    }
    if (skin() == Skin::Tonal3)
        tonal(hud, time, alpha);
    else
        ribbonmenu(hud, time, alpha);
}

} // namespace tevak2::menukit
