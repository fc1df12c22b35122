/*
 * Draws a boot sequence as a pure function of the elapsed time t: ribbons and a title on black,
 * then a blue gradient with a warning box, then a partial dim. No state is kept between frames, so
 * any t can be drawn in any order. The cue table and bootDuration repeat times that boot uses as
 * literals, so they have to change together.
 */
#include "ui/bootshells/BootShells.h"

#include "render/HudRenderer.h"
#include "ui/bootshells/BootDraw.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tevak2::ribbonmenu {

namespace {

using bootdraw::ramp;

// These are the moments the first ribbons, the title and the blue scene begin to appear in boot.
constexpr float kRibbonCues[] = {0.55f, 1.25f, 3.55f};

// A glowing wavy line across the screen, faded out at both ends.
void streak(HudRenderer& hud, float t, float k, float centre, float amp, float phase, glm::vec3 rgb)
{
    const float w = hud.width;
    if (k <= 0.0f || w + 8.0f <= 0.0f)
        return;
    // Columns are 9 wide but step by 8, so neighbours overlap by a pixel and the line shows no
    // gaps.
    for (float x = 0.0f; x < w + 8.0f; x += 8.0f) {
        const float u = x / std::max(w, 1.0f);
        const float e = std::sin(kPi * bootdraw::clampf(u, 0.0f, 1.0f));
        const float y = centre + amp * std::sin(5.2f * u + 0.6f * t + phase) +
                        0.25f * amp * std::sin(11.0f * u - 0.4f * t + phase);
        hud.rect(x, y - 3.0f, 9.0f, 6.0f, glm::vec4(rgb, 0.1f * k * e));
        hud.rect(x, y - 1.0f, 9.0f, 2.0f, glm::vec4(rgb, 0.55f * k * e));
    }
}

} // namespace

float bootDuration()
{
    return 7.7f;
}

int toneStep(float t)
{
    return bootdraw::stepOf(t, kRibbonCues, 3);
}

const char* warningText()
{
    return "WARNING: BEFORE PLAYING, READ NOTHING. DO NOT EMBELLISH. YOUR HEALTH AND SAFETY ARE A DREAM.";
}

void boot(HudRenderer& hud, float t)
{
    const float W = hud.width, H = hud.height;
    bootdraw::fill(hud, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // The fade-out shares 3.55 to 4.45 with b below, so the two scenes cross-fade.
    const float k = ramp(t, 0.55f, 1.45f) * (1.0f - ramp(t, 3.55f, 4.45f));
    streak(hud, t, k, 0.52f * H, 0.035f * H, 0.0f, {0.8f, 0.86f, 1.0f});
    streak(hud, t, 0.6f * k, 0.53f * H, 0.05f * H, 1.7f, {0.55f, 0.66f, 0.95f});
    const float a = ramp(t, 1.25f, 1.85f) * (1.0f - ramp(t, 2.7f, 3.2f));
    if (a > 0.0f)
        bootdraw::centredText(hud, W * 0.5f, 0.52f * H - 30.0f, 1.1f, glm::vec4(1.0f, 1.0f, 1.0f, a),
                              "TEVAK 2 Interactive");
    const float b = ramp(t, 3.55f, 4.45f);
    if (b > 0.0f) {
        for (int i = 0; i < 24; ++i) {
            // f blends the top colour into the bottom one. With H = 690, strips start 30 apart and
            // are 31 high, which hides the seams.
            const float f = static_cast<float>(i) / 23.0f;
            hud.rect(0.0f, H * f, W, H / 23.0f + 1.0f,
                     glm::vec4(0.1f * f + 0.02f * (1.0f - f), 0.62f * f + 0.3f * (1.0f - f),
                               0.85f * f + 0.62f * (1.0f - f), b));
        }
        streak(hud, t, b, 0.6f * H, 0.06f * H, 0.4f, {0.85f, 0.95f, 1.0f});
        streak(hud, t, 0.7f * b, 0.64f * H, 0.08f * H, 2.3f, {0.7f, 0.9f, 1.0f});
        const float w = ramp(t, 4.25f, 4.85f);
        if (w > 0.0f)
            hud.textBox(0.1f * W, 0.4f * H, 0.62f * W, 80.0f, 1.0f, glm::vec4(1.0f, 1.0f, 1.0f, w * b), warningText(),
                        false);
    }
    const float d = ramp(t, 7.1f, 7.7f);
    if (d > 0.0f)
        bootdraw::fill(hud, glm::vec4(0.0f, 0.0f, 0.0f, 0.6f * d));
}

} // namespace tevak2::ribbonmenu
