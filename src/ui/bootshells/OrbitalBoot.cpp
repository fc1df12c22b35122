/*
 * Plays a boot animation in which a tapering spiral is painted on a pale field, followed by a
 * title and a fade to black. boot maps t to ramps and swirl draws the spiral from its progress
 * alone, rebuilding the stroke on each call.
 */
#include "ui/bootshells/BootShells.h"

#include "render/HudRenderer.h"
#include "ui/bootshells/BootDraw.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tevak2::orbital {

namespace {

using bootdraw::ramp;

// The third cue falls on the single-precision value just below 2.72.
constexpr float kOrbitalCues[] = {0.55f, 0.7f, 2.7199998f, 3.06f, 3.48f};
const glm::vec4 kSwirlOrange(0.949f, 0.404f, 0.055f, 1.0f);

} // namespace

float bootDuration()
{
    return 6.1f;
}

int toneStep(float t)
{
    return bootdraw::stepOf(t, kOrbitalCues, 5);
}

void swirl(HudRenderer& hud, float cx, float cy, float R, float p, const glm::vec4& c, float a)
{
    if (p <= 0.0f || a <= 0.0f)
        return;
    // Progress sets how many of 240 dabs are laid: p = 0.5 gives 120. Spacing is fixed, so earlier
    // dabs never move as the stroke grows.
    const int n = std::clamp(static_cast<int>(std::ceil(240.0f * p)), 1, 240);
    for (int i = 0; i < n; ++i) {
        const float l = static_cast<float>(i) / 239.0f;
        // Starts at the top and sweeps 1.32 turns while rr shrinks towards 0.12 R.
        const float th = 2.64f * kPi * l - kPi * 0.5f;
        const float s = 0.36f * R * std::pow(std::max(1.0f - l, 0.0f), 1.05f);
        // Ends the tail before the dabs become specks, at l of about 0.89.
        if (s < 0.035f * R)
            break;
        const float rr = R * (1.0f - 0.88f * l);
        hud.disk(cx + std::cos(th) * rr, cy + std::sin(th) * rr, s * 0.5f, glm::vec4(c.r, c.g, c.b, c.a * a));
    }
    // The glowing head exists only while the stroke is being painted, and keeps travelling past
    // the point where the tail stops.
    if (p < 1.0f) {
        const float th = 2.64f * kPi * p - kPi * 0.5f;
        const float rr = R * (1.0f - 0.88f * p);
        const float m = 0.36f * R * std::pow(std::max(1.0f - p, 0.0f), 1.05f);
        const float hx = cx + std::cos(th) * rr, hy = cy + std::sin(th) * rr;
        hud.disk(hx, hy, 0.95f * m + 0.05f * R, glm::vec4(1.0f, 0.612f, 0.243f, 0.32f * a));
        hud.disk(hx, hy, std::max(0.3f * m, 2.0f), glm::vec4(1.0f, 0.95f, 0.88f, a));
    }
}

void boot(HudRenderer& hud, float t)
{
    const float W = hud.width, H = hud.height;
    bootdraw::fill(hud, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const float w = ramp(t, 0.15f, 0.55f);
    if (w <= 0.0f)
        return;
    bootdraw::fill(hud, glm::vec4(0.965f, 0.973f, 0.988f, w));
    const float R = 0.175f * std::min(W, H);
    swirl(hud, W * 0.5f, 0.395f * H, R, ramp(t, 0.7f, 2.6f), kSwirlOrange, w);
    // Starts just after the spiral completes at 2.6.
    const float a = ramp(t, 2.62f, 3.37f) * w;
    if (a > 0.0f)
        bootdraw::centredText(hud, W * 0.5f, 0.395f * H + 1.62f * R, 4.0f, glm::vec4(0.129f, 0.169f, 0.239f, a),
                              "TEVAK 2");
    const float f = ramp(t, 5.3f, 6.1f);
    if (f > 0.0f)
        bootdraw::fill(hud, glm::vec4(0.0f, 0.0f, 0.0f, f));
}

} // namespace tevak2::orbital
